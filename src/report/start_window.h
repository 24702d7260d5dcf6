// The manual-start window frmStart: an operator picks a ticket (from the exam client's client.mdb),
// checks the proposed student folder and grading-database folder, and starts grading that student
// without the exam client. The window fills the run state as the command line would have and
// hands the opened analysis.mdb to the caller, which grades and shows the report.
#pragma once
#include "platform/database.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;

namespace nv {

class RunContext;
class WindowDialogs;

class StartWindow : public QWidget {
    Q_OBJECT
public:
    using DatabaseOpener =
        std::function<std::unique_ptr<Database>(const QString& path, const OpenOptions& options)>;
    // Called after "Yes" with the opened analysis.mdb of PfPath; the window is hidden by then. A
    // RunError it throws refuses the start: its text is shown and the window comes back.
    using StartGrading = std::function<void(std::unique_ptr<Database> analysisDb)>;

    // baseFolder: the exam system's root (the parent of the program folder), holding the student
    // folders and sysdata\client.mdb. openDatabase defaults to Database::open.
    StartWindow(const QString& baseFolder, RunContext& runState, WindowDialogs& dialogs,
                StartGrading startGrading, DatabaseOpener openDatabase = {},
                QWidget* parent = nullptr);

    // What loading the window does (the constructor runs it; call it again before showing the
    // window anew): hidden folders under the root become ordinary folders, the ticket list is
    // read from client.mdb and its first ticket selected. Errors end it quietly.
    void load();

    QString baseFolder() const { return baseFolder_; }

public slots:
    // Proposes the folders of the ticket: the entry starting with it and containing ".bak" is the
    // student folder, the one without "." the grading-database folder.
    void selectTicket(const QString& ticket);
    void browseKsPath();
    void browsePfPath();
    void confirmAndStart(); // cmdOk

private:
    void unhideFolders();
    void readTickets();
    void fitPathFields();
    void centreOnScreen();
    QString entryPath(const QString& name) const;

    QString baseFolder_;
    RunContext& runState_;
    WindowDialogs& dialogs_;
    StartGrading startGrading_;
    DatabaseOpener openDatabase_;

    QComboBox* cmdID_;
    QComboBox* txtKsPath_;
    QComboBox* txtPfPath_;
    QToolButton* cmdKsPath_;
    QToolButton* cmdPfPath_;
    QCheckBox* check1_;
    QCheckBox* check2_;
    QPushButton* cmdOk_;
};

} // namespace nv

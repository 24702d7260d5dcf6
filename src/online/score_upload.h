// The decisions of the upload window frmLogin: the remembered card number and password, the
// checks of the three fields, the upload call with its WsHeader and scrambled fields, the reply
// table and the steps after a successful upload (the student's folders emptied, the exam client
// ended). The window only shows what this returns and forwards the buttons.
#pragma once
#include "online/service_run.h"
#include "online/service_settings.h"
#include <QDateTime>

namespace nv {

class PasswordStore;
class ServiceDialogs;

// The machine around the run: the exam client's window "NCRE" and the wait after ending it.
class UploadDesktop {
public:
    virtual ~UploadDesktop() = default;
    // Ends the program of the window titled "NCRE"; true when there was one.
    virtual bool endExamClient() = 0;
    // Waits while the window keeps painting.
    virtual void waitResponsive(int milliseconds) = 0;
};

class X11UploadDesktop : public UploadDesktop {
public:
    bool endExamClient() override;
    void waitResponsive(int milliseconds) override;
};

struct UploadForm {
    QString card;     // txtname
    QString password; // txtpassword
    QString identity; // txtID
};

enum class UploadField { None, Card, Password, Identity };

struct UploadStep {
    UploadField focus = UploadField::None; // the field to give the focus (an empty one)
    bool programEnds = false;              // the upload finished: the program ends
};

class ScoreUpload {
public:
    ScoreUpload(ServiceRun run, ServiceSettings settings, ServiceDialogs& dialogs,
                PasswordStore& passwords, UploadDesktop& desktop, ConfigReader config,
                std::function<QDateTime()> now = &QDateTime::currentDateTime);

    // The remembered card number and password, both or neither.
    UploadForm remembered();
    // cmdLoad.
    UploadStep upload(const UploadForm& form);
    // The window closes: with a total of exactly 100 the student's folder is emptied (and the
    // grading-database folder, when the exam client was ended).
    void closing();

private:
    void remember(const UploadForm& form);
    void finish(const QString& reply);

    ServiceRun run_;
    ServiceSettings settings_;
    ServiceDialogs& dialogs_;
    PasswordStore& passwords_;
    UploadDesktop& desktop_;
    ConfigReader config_;
    std::function<QDateTime()> now_;
    bool examClientEnded_ = false;
};

// Deletes the files (not folders, not through links) of a folder; with normalFirst every file
// gets the normal attribute first, so read-only, hidden and system files go too.
void DeleteFolderFiles(const QString& folder, bool normalFirst);

} // namespace nv

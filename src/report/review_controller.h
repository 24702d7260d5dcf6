// The theory review window (frmLiLun) without its widgets: one question of the report's list in
// depth (its text, its grading convention through MakeStandardAnswer, a copy of what the report's
// lower area shows, its analysis), the four moves on the report's list, saving the convention,
// the panel switch, the "修改" rule and the multimedia runner. The window follows the report
// list's current row: a move moves that row. The documents are the window's contents; its rich
// text boxes show them.
#pragma once
#include "report/demo_hooks.h"
#include <QString>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <memory>

namespace nv {

class Database;
class QuestionListModel;
class RunLogs;

// What the review window reads of the report window and does to it.
class ReviewReport {
public:
    virtual ~ReviewReport() = default;
    virtual const QuestionListModel& list() const = 0; // FlexGridQuestions
    virtual int currentRow() const = 0;
    // The row becomes current and selected and the report's viewer shows it (no force).
    virtual void moveTo(int row) = 0;
    // RtfChoice with its formatting, and the caption LblChoiceTitle over it.
    virtual QTextDocumentFragment lowerArea() const = 0;
    virtual QString lowerAreaCaption() const = 0;
    virtual void showReport() = 0;
    // The program ends from deep inside (a log that cannot be written).
    virtual void endRun(int exitCode) = 0;
};

// Where the review window finds the paper and the student.
struct ReviewSetup {
    QString ksPath; // the student's exam folder
    QString pfPath; // the grading-database folder (pbase.mdb)
    Database* analysisDb = nullptr;
    RunLogs* logs = nullptr;
    DemoHooks demos;
};

enum class ReviewMove { Previous = 0, Next = 1, First = 2, Last = 3 };
enum class ReviewPanel { Convention, Analysis };

class ReviewController {
public:
    ReviewController(ReviewReport& report, ReviewSetup setup);
    ~ReviewController();

    // Load: the question of the report's current row. The question bank is opened on the first
    // load and kept until close. Errors are logged ("错误来自frmlilun"); the window keeps what it
    // has.
    void load();
    // Command1 and cmdP: the move on the report's list, then load again.
    void move(ReviewMove move);
    // cmdOk: the convention's plain text into m_topicans (enciphered when the field is); an
    // empty text, or the text as it was shown, stores nothing. True when stored.
    bool save();
    // menuC: the other panel.
    void switchPanel();
    // Timer1: "修改" is visible exactly when the question names a media file.
    bool mediaButtonVisible() const { return !mediaName_.trimmed().isEmpty(); }
    // "修改" and cmdMedi: the multimedia explanation of the question.
    void runMedia();
    // exit, cmdExit, the close box: the areas emptied, the bank closed, the report shown again.
    void close();

    QString position() const { return position_; }         // txtRecno: "5/40"
    QString recNo() const { return recNo_; }               // Text1: i_recno of tbl_account
    QString errorCaption() const { return errorCaption_; } // Laltitle
    QString mediaName() const { return mediaName_; }
    int questionNo() const { return questionNo_; }
    ReviewPanel panel() const { return panel_; }
    QTextDocument& face() { return face_; }             // rtfFace
    QTextDocument& error() { return error_; }           // rtfError
    QTextDocument& convention() { return convention_; } // rtfAnalysis, editable
    QTextDocument& analysis() { return analysis_; }     // txtPingXi

private:
    void loadQuestion();
    void loadGradingRecord();
    QString studentFile(const QString& name) const;
    bool conventionEnciphered() const;

    ReviewReport& report_;
    ReviewSetup setup_;
    std::unique_ptr<Database> bank_;
    int questionNo_ = -1;
    QString position_, recNo_, errorCaption_, mediaName_, shownConvention_;
    ReviewPanel panel_ = ReviewPanel::Convention;
    QTextDocument face_, error_, convention_, analysis_;
};

} // namespace nv

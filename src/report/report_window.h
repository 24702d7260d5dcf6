// The score report window (frmgrade): the view the grading pass talks to through ReportView, and
// after the pass the student's report: the question list, the question viewer (ShowTestTi), the
// score summary and bar, the buttons and keys that regrade, generate answers, hand in or return.
// Controls carry their system names as object names ("FlexGridQuestions", "HandUp", ...).
#pragma once
#include "grading/grading_pass.h"
#include "grading/report_view.h"
#include "platform/carried_errors.h"
#include "platform/run_error.h"
#include "report/report_controller.h"
#include "report/report_setup.h"
#include "report/review_controller.h"
#include "report/review_window.h"
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTextBrowser;
class QTimer;

namespace nv {

class GradingPass;
class QuestionGrid;
class ScoreBar;

class ReportWindow : public QMainWindow,
                     public ReportView,
                     private ReportScreen,
                     private ReviewReport {
    Q_OBJECT
public:
    // autoClose drives tmrShow; a QTimer when not given.
    ReportWindow(ReportSetup setup, ReportActions& actions,
                 std::unique_ptr<ReportTimer> autoClose = {}, QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The pass this window shows (its question list and database connections).
    void setPass(GradingPass* pass);
    // Form_Load: runs the grading pass, which shows this window (or hands in at once).
    void load();

    // The question viewer: shows the selected question; force reloads its text.
    void ShowTestTi(bool force);
    void HandUp_Click();
    // The pass's own hand-in (a run that hands in without showing the report): the result it
    // graded, then the hand-in as the button does it.
    void handUpWith(const PassResult& result);
    void RetrunTest_Click();

    // Set once the window has left the run (hand-in or return); the code is the program's.
    bool isFinished() const { return controller_.isFinished(); }
    int exitCode() const { return controller_.exitCode(); }
    // The decisions behind the window.
    ReportController& controller() { return controller_; }

    // What the viewer last showed: the media name of the question and the view-menu items.
    QString mediaName() const { return mediaName_; }
    QAction* viewAction(int index) const { return viewActions_[index]; }
    QMenu* popupMenu() const { return mnufile_; }
    bool clickMode() const { return clickMode_; }
    QuestionGrid* grid() const { return grid_; }
    // The theory review window while it is open.
    ReviewWindow* reviewWindow() const { return review_; }

    // ReportView
    void setLabelCaption(ReportLabel label, const QString& text) override;
    void setLabelVisible(ReportLabel label, bool visible) override;
    void setButtonVisible(ReportButton button, bool visible) override;
    void widenForScreen() override;
    void centreOnScreen() override;
    void setCaption(const QString& text) override;
    void showWindow() override;
    void hideWindow() override;
    void showScoreBar(float fullScore, float obtainedScore) override;
    void resetViewer() override;
    void startAutoClose(int intervalMs) override;
    void enableTimer1() override;

signals:
    void finished(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildList();
    void buildRightPane();
    void buildBottomBar();
    void buildMenus();
    void arrangeButtons();
    void connectSignals();

    void viewItemTriggered(int index);
    void setClickMode(bool on);
    template <typename F>
    void guarded(F&& handler, SourcePlace where = SourcePlace::current())
    {
        controller_.guarded(std::forward<F>(handler), where);
    }

    // ReportScreen
    void setStatus(const QString& text) override;
    void hideReport() override { hide(); }
    void clearViewer() override;
    void layOutList() override;
    int currentRow() const override;
    void setCurrentRow(int row) override;
    void showQuestion(bool force) override;
    QString shownTitle() const override;
    QString shownChoices() const override;
    void openReview(int questionNo) override;

    // ReviewReport
    const QuestionListModel& list() const override;
    void moveTo(int row) override;
    QTextDocumentFragment lowerArea() const override;
    QString lowerAreaCaption() const override;
    void showReport() override;
    void endRun(int exitCode) override { controller_.finish(exitCode); }

    // ShowTestTi's steps
    void showSelected(bool force);
    void loadTitle(int questionNo);
    void showComparison(bool verdict);
    void showGradingRecord(int questionNo, int type, bool fullMarks, bool fullMode);
    void showChoices(int questionNo);
    void setChoiceCaption(const QString& caption, const QString& menuText);
    void setLoadingMask(bool lock, bool mask);
    void setChoiceText(const QString& stored);
    void setChoicePlainText(const QString& text);
    void setChoicePointSize(double size);

    std::unique_ptr<ReportTimer> autoClose_;
    ReportController controller_;
    const ReportSetup& setup_ = controller_.setup();
    QTimer* timer1_ = nullptr;

    QSplitter* mainSplitter_ = nullptr; // PicLeftRight between FrameLeft and PicRight
    QWidget* frameLeft_ = nullptr;
    QuestionGrid* grid_ = nullptr;
    QSplitter* picRight_ = nullptr; // PicTopBottom between PicTitle and PicChoice
    QWidget* picTitle_ = nullptr;
    QTextBrowser* rtfTitle_ = nullptr;
    QWidget* picChoice_ = nullptr;
    QLabel* lblChoiceTitle_ = nullptr;
    QTextBrowser* rtfChoice_ = nullptr;
    QWidget* picMaskUnion_ = nullptr;
    QProgressBar* pbUnion_ = nullptr;
    QWidget* picBottom_ = nullptr;
    ScoreBar* scoreBar_ = nullptr;
    QLabel* lblScore_ = nullptr;
    QLabel* lblGrade1_ = nullptr;
    QLabel* lblGrade2_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* splMsg_ = nullptr;
    QPushButton* ssCommand1_ = nullptr;
    QPushButton* cmdDemo_ = nullptr;
    QPushButton* cmdCreateAnswer_ = nullptr;
    QPushButton* cmdPing_ = nullptr;
    QPushButton* retrunTest_ = nullptr;
    QPushButton* handUp_ = nullptr;
    QPushButton* cmdShow_ = nullptr;
    std::array<QAction*, 3> viewActions_{};
    QMenu* mnufile_ = nullptr;
    QAction* menuMove_ = nullptr;
    QAction* menuClick_ = nullptr;
    QAction* mnufileshow_ = nullptr;

    bool clickMode_ = true;
    int hoverRow_ = 1;
    int lastShown_ = -1;
    int shownType_ = 0;
    QString mediaName_;
    QList<int> storedRightSizes_; // the tag of item 0: pane widths before the right pane hid
    QList<int>
        storedChoiceSizes_; // the tag of item 2: title and choice heights before the choices hid
    bool selectionConnected_ = false;
    QPointer<ReviewWindow> review_;
};

} // namespace nv

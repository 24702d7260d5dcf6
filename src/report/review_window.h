// The theory review window (frmLiLun, caption "题面和评分约定"): full screen, the panel picTotal
// centred in it, showing what ReviewController loads. Widgets only show and forward; they carry
// their system names as object names and their captions as accessible names.
#pragma once
#include "report/review_controller.h"
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTextEdit;
class QTimer;

namespace nv {

class ReviewWindow : public QWidget {
    Q_OBJECT
public:
    ReviewWindow(ReviewReport& report, ReviewSetup setup, QWidget* parent = nullptr);
    ~ReviewWindow() override;

    ReviewController& controller() { return controller_; }
    // Load, then full screen with picTotal centred.
    void open();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void reload();
    void showPanel();
    void centrePanel();
    // A handler as window events run it: an end of the program from deep inside closes the
    // window and ends the report's run.
    template <typename F>
    void guarded(F&& handler);

    ReviewReport& report_;
    ReviewController controller_;
    QWidget* picTotal_ = nullptr;
    QLineEdit* txtRecno_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QTextBrowser* rtfFace_ = nullptr;
    QLabel* laltitle_ = nullptr;
    QTextBrowser* rtfError_ = nullptr;
    QWidget* picAns_ = nullptr;
    QTextEdit* rtfAnalysis_ = nullptr;
    QWidget* picPing_ = nullptr;
    QTextBrowser* txtPingXi_ = nullptr;
    std::array<QPushButton*, 4> command1_{};
    std::array<QPushButton*, 4> cmdP_{};
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdMedi_ = nullptr;
    QPushButton* modif_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QTimer* timer1_ = nullptr;
    bool closed_ = false;
};

} // namespace nv

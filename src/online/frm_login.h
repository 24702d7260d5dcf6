// The upload window frmLogin ("上传成绩"): card number, password and identity-card number, the
// upload button and "退  出". It shows the remembered card number and password and forwards the
// buttons to the ScoreUpload; the window ends the program after a finished upload, on "退  出"
// and when closed. Controls carry their system names as object names and their captions as
// accessible names.
#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nv {

class ScoreUpload;

class FrmLogin : public QWidget {
    Q_OBJECT
public:
    explicit FrmLogin(ScoreUpload& upload, QWidget* parent = nullptr);

    QLineEdit* txtname() const { return txtname_; }
    QLineEdit* txtpassword() const { return txtpassword_; }
    QLineEdit* txtID() const { return txtID_; }
    QPushButton* cmdLoad() const { return cmdLoad_; }
    QPushButton* cmdback() const { return cmdback_; }

signals:
    // The program ends with this code.
    void programEnds(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdLoadClicked();
    void end();

    ScoreUpload& upload_;
    QLineEdit* txtname_ = nullptr;
    QLineEdit* txtpassword_ = nullptr;
    QLineEdit* txtID_ = nullptr;
    QPushButton* cmdLoad_ = nullptr;
    QPushButton* cmdback_ = nullptr;
    bool ended_ = false;
};

} // namespace nv

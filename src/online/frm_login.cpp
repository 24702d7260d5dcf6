/*
 * Builds the upload window: three captioned fields in a grid above a centred row of two buttons,
 * with card and password filled from ScoreUpload::remembered. Each button press is passed on to
 * the ScoreUpload. The window itself decides only the focus and the end, and programEnds is
 * emitted once, whether the end comes from a finished upload, the exit button or a close.
 */
#include "online/frm_login.h"

#include "online/score_upload.h"
#include "ui/window_placement.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nv {

namespace {

// The caption text doubles as the accessible name, as in Field and Button, so each control can be
// found by its system name or by its visible caption.
QLabel* Caption(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(text);
    return label;
}

QLineEdit* Field(const QString& name, const QString& caption, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    edit->setMinimumWidth(200);
    return edit;
}

QPushButton* Button(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    return button;
}

} // namespace

FrmLogin::FrmLogin(ScoreUpload& upload, QWidget* parent) : QWidget(parent), upload_(upload)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("上传成绩"));
    // Closing hides the window without deleting it, so the owner still holds a live object after
    // programEnds.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* grid = new QGridLayout;
    const QString cardCaption = QStringLiteral("卡    号：");
    const QString passwordCaption = QStringLiteral("密    码：");
    const QString idCaption = QStringLiteral("证 件 号：");
    txtname_ = Field(QStringLiteral("txtname"), cardCaption, this);
    txtpassword_ = Field(QStringLiteral("txtpassword"), passwordCaption, this);
    txtpassword_->setEchoMode(QLineEdit::Password);
    txtID_ = Field(QStringLiteral("txtID"), idCaption, this);
    grid->addWidget(Caption(QStringLiteral("Label1"), cardCaption, this), 0, 0);
    grid->addWidget(txtname_, 0, 1);
    grid->addWidget(Caption(QStringLiteral("Label2"), passwordCaption, this), 1, 0);
    grid->addWidget(txtpassword_, 1, 1);
    grid->addWidget(Caption(QStringLiteral("Label3"), idCaption, this), 2, 0);
    grid->addWidget(txtID_, 2, 1);

    cmdLoad_ = Button(QStringLiteral("cmdLoad"), QStringLiteral("上传成绩"), this);
    cmdback_ = Button(QStringLiteral("cmdback"), QStringLiteral("退  出"), this);
    // As the default button, cmdLoad is pressed by Enter in any of the fields.
    cmdLoad_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdLoad_);
    buttons->addWidget(cmdback_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // remembered gives both values or neither; the identity field always starts empty.
    const UploadForm remembered = upload_.remembered();
    txtname_->setText(remembered.card);
    txtpassword_->setText(remembered.password);

    adjustSize();
    CentreOnScreen(this);
    connect(cmdLoad_, &QPushButton::clicked, this, &FrmLogin::cmdLoadClicked);
    connect(cmdback_, &QPushButton::clicked, this, &FrmLogin::end);
}

void FrmLogin::cmdLoadClicked()
{
    const UploadStep step =
        upload_.upload({txtname_->text(), txtpassword_->text(), txtID_->text()});
    // The step names at most one field, the first empty one in card, password, identity order;
    // None leaves the focus where it was.
    switch (step.focus) {
    case UploadField::Card:
        txtname_->setFocus();
        break;
    case UploadField::Password:
        txtpassword_->setFocus();
        break;
    case UploadField::Identity:
        txtID_->setFocus();
        break;
    case UploadField::None:
        break;
    }
    if (step.programEnds)
        end();
}

void FrmLogin::end()
{
    // ended_ limits programEnds to one emission, since end is reached from the exit button, a
    // finished upload and closeEvent.
    if (ended_)
        return;
    ended_ = true;
    hide();
    emit programEnds(0);
}

void FrmLogin::closeEvent(QCloseEvent* event)
{
    // ScoreUpload::closing runs only for a close that comes before any other end. It must run
    // before end, which sets ended_; after an upload or exit, ended_ is already set and the window
    // is hidden.
    if (!ended_)
        upload_.closing();
    event->accept();
    end();
}

} // namespace nv

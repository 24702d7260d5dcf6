/*
 * Start window of the grading module. On construction it turns hidden exam folders under the base
 * folder back into ordinary folders and lists the student tickets found in the client database.
 * Choosing a ticket proposes an exam folder and a grading folder from the folders whose names
 * start with that ticket. Confirming stores the run inputs in the RunContext, asks the operator to
 * confirm both paths, opens analysis.mdb in the grading folder and hands it to startGrading.
 * Databases are opened through openDatabase_, which defaults to Database::open.
 */
#include "report/start_window.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "report/window_dialogs.h"
#include "run/run_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace nv {

namespace {

const QString WindowTitle = QStringLiteral("系统评分模块");
// Room in a folder field beside its text: the drop-down arrow, frame and text margins.
constexpr int PathFieldExtra = 48;

// NoInsert keeps typed paths out of the drop-down list. The minimum of 40 characters is only a
// floor: fitPathFields widens the path fields further, and the ticket field lowers it to 20.
QComboBox* folderBox(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(40);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// The small ".." button beside a folder field.
QToolButton* browseButton(QWidget* parent, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral(".."));
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return b;
}

bool isDotEntry(const QString& name) { return name == u"." || name == u".."; }

} // namespace

StartWindow::StartWindow(const QString& baseFolder, RunContext& runState, WindowDialogs& dialogs,
                         StartGrading startGrading, DatabaseOpener openDatabase, QWidget* parent)
    : QWidget(parent, Qt::Window), baseFolder_(baseFolder), runState_(runState), dialogs_(dialogs),
      startGrading_(std::move(startGrading)), openDatabase_(std::move(openDatabase))
{
    // Without an injected opener, the window opens databases with Database::open.
    if (!openDatabase_)
        openDatabase_ = [](const QString& path, const OpenOptions& options) {
            return Database::open(path, options);
        };
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(WindowTitle);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    cmdID_ = folderBox(frame, QStringLiteral("cmdID"));
    cmdID_->setMinimumContentsLength(20);
    txtKsPath_ = folderBox(frame, QStringLiteral("txtKsPath"));
    txtPfPath_ = folderBox(frame, QStringLiteral("txtPfPath"));
    cmdKsPath_ = browseButton(frame, QStringLiteral("cmdKsPath"));
    cmdPfPath_ = browseButton(frame, QStringLiteral("cmdPfPath"));
    check1_ = new QCheckBox(QStringLiteral("是主观题"), frame);
    check1_->setObjectName(QStringLiteral("Check1"));
    check2_ = new QCheckBox(QStringLiteral("只显示主观题"), frame);
    check2_->setObjectName(QStringLiteral("Check2"));
    cmdOk_ = button(frame, QStringLiteral("cmdOk"), QStringLiteral("确         定"));
    cmdOk_->setDefault(true);

    auto* label3 = new QLabel(QStringLiteral("考生考号:"), frame);
    label3->setObjectName(QStringLiteral("Label3"));
    auto* label1 = new QLabel(QStringLiteral("考试路径"), frame);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("评分库路径"), frame);
    label2->setObjectName(QStringLiteral("Label2"));

    auto* grid = new QGridLayout(frame);
    grid->addWidget(label3, 0, 0);
    grid->addWidget(cmdID_, 0, 1);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(txtKsPath_, 1, 1);
    grid->addWidget(cmdKsPath_, 1, 2);
    grid->addWidget(label2, 2, 0);
    grid->addWidget(txtPfPath_, 2, 1);
    grid->addWidget(cmdPfPath_, 2, 2);
    auto* checks = new QHBoxLayout;
    checks->addWidget(check1_);
    checks->addWidget(check2_);
    checks->addStretch();
    grid->addLayout(checks, 3, 1, 1, 2);
    grid->addWidget(cmdOk_, 4, 1, 1, 2, Qt::AlignHCenter);
    grid->setColumnStretch(1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);

    // activated fires only on the operator's choice, not on setCurrentIndex, which is why
    // readTickets calls selectTicket itself for the first ticket.
    connect(cmdID_, &QComboBox::activated, this,
            [this](int index) { selectTicket(cmdID_->itemText(index)); });
    connect(cmdKsPath_, &QToolButton::clicked, this, &StartWindow::browseKsPath);
    connect(cmdPfPath_, &QToolButton::clicked, this, &StartWindow::browsePfPath);
    connect(cmdOk_, &QPushButton::clicked, this, &StartWindow::confirmAndStart);

    load();
}

void StartWindow::load()
{
    // A RunError while unhiding folders also skips reading the tickets, but the window still sizes
    // and centres itself.
    try {
        unhideFolders();
        readTickets();
    } catch (const RunError&) {
        // The window shows with what was read so far; the operator types or browses the rest.
    }
    fitPathFields();
    centreOnScreen();
}

// Hidden exam folders under the root become ordinary folders again.
void StartWindow::unhideFolders()
{
    const QStringList names =
        findEntries(baseFolder_ + QStringLiteral("\\*.*"), SearchClass::FolderHidden);
    for (const QString& name : names) {
        if (isDotEntry(name))
            continue;
        const QString path = entryPath(name);
        const uint32_t attributes = getAttributes(path);
        const uint32_t hiddenFolder = attr::Hidden | attr::Directory;
        // Only entries carrying both bits are changed, and all their other attribute bits are
        // written back as they were read.
        if ((attributes & hiddenFolder) == hiddenFolder)
            setAttributes(path, attributes & ~hiddenFolder);
    }
}

// The tickets of the students on this machine, in table order, from the exam client's database.
void StartWindow::readTickets()
{
    cmdID_->clear();
    const QString clientPath = baseFolder_ + QStringLiteral("\\sysdata\\client.mdb");
    // With no client database the ticket list simply stays empty, and no error is raised.
    if (!fileExists(clientPath))
        return;
    const auto db = openDatabase_(clientPath, OpenOptions{});
    const auto rows = db->openRecordset(QStringLiteral("select * from tbl_restore"));
    for (; !rows->eof(); rows->moveNext()) {
        // Rows with a null ticket are skipped; repeated tickets each get their own item.
        if (!rows->isNull(QStringLiteral("c_studentid")))
            cmdID_->addItem(rows->text(QStringLiteral("c_studentid")));
    }
    // The first ticket is proposed at once, so its folders fill in without the operator having to
    // choose.
    if (cmdID_->count() > 0) {
        cmdID_->setCurrentIndex(0);
        selectTicket(cmdID_->itemText(0));
    }
}

// Each folder starting with the ticket is offered in both lists. A name containing ".bak" becomes
// the exam folder, a name with no dot becomes the grading folder, and for each the last match
// wins. Example: ticket A01 with folders A01 and A01.bak proposes A01.bak as the exam folder and
// A01 as the grading folder. With no match, both texts stay empty.
void StartWindow::selectTicket(const QString& ticket)
{
    txtKsPath_->clear();
    txtPfPath_->clear();
    QString ksPath;
    QString pfPath;
    QStringList paths;
    const QStringList names = findEntries(
        baseFolder_ + QStringLiteral("\\") + ticket + QStringLiteral("*"), SearchClass::Folder);
    for (const QString& name : names) {
        if (isDotEntry(name))
            continue;
        const QString path = entryPath(name);
        if (name.contains(QStringLiteral(".bak"), Qt::CaseInsensitive))
            ksPath = path;
        else if (!name.contains(QLatin1Char('.')))
            pfPath = path;
        paths << path;
    }
    txtKsPath_->addItems(paths);
    txtPfPath_->addItems(paths);
    // Adding to an editable list puts its first item in the text; the proposals decide the text.
    txtKsPath_->setEditText(ksPath);
    txtPfPath_->setEditText(pfPath);
    fitPathFields();
}

void StartWindow::browseKsPath()
{
    const QString folder = dialogs_.chooseFolder(this, QStringLiteral("请选择考生考试路径"));
    // A cancelled dialog returns an empty folder, so the text already in the field stays.
    if (!folder.isEmpty())
        txtKsPath_->setEditText(folder);
    fitPathFields();
}

void StartWindow::browsePfPath()
{
    const QString folder = dialogs_.chooseFolder(this, QStringLiteral("请选择考生评分库的路径"));
    if (!folder.isEmpty())
        txtPfPath_->setEditText(folder);
    fitPathFields();
}

void StartWindow::confirmAndStart()
{
    // The inputs of the run this start begins: the manual start's, with this student's folders.
    RunInputs rs = runState_.inputs();
    try {
        rs.ShowReport = true;
        rs.QuestionList.clear();
        // The check reads the combo's text, so a ticket the operator typed counts as well as one
        // picked from the list.
        if (cmdID_->currentText().isEmpty()) {
            dialogs_.inform(this, WindowTitle, QStringLiteral("请输入考生的考号"));
            show();
            return;
        }
        rs.StudentID = cmdID_->currentText();
        rs.KsPath = txtKsPath_->currentText();
        rs.PfPath = txtPfPath_->currentText();
        rs.HandUpMode = true;
        rs.AllowCreateAnswer = true;
        rs.AllowRegrade = true;
        if (check1_->isChecked())
            rs.SubjectiveMode = true; // once chosen it stays for the run
        rs.SubjectiveOnly = check2_->isChecked();
        runState_.setInputs(rs);

        // The window is hidden while the paths are asked about, and shown again when the operator
        // answers no.
        hide();
        const QString question = QStringLiteral("考试路径:\r") + rs.KsPath
            + QStringLiteral("\r\n评分库路径:\r") + rs.PfPath;
        if (!dialogs_.askYesNo(this, QStringLiteral("路径是否正确"), question)) {
            show();
            return;
        }
        // If opening throws, the message is shown and the window comes back; the inputs already
        // stored by setInputs are kept.
        auto analysisDb =
            openDatabase_(rs.PfPath + QStringLiteral("\\analysis.mdb"), OpenOptions{});
        // Without a startGrading callback, the opened database is released when this scope ends
        // and the window stays hidden.
        if (startGrading_)
            startGrading_(std::move(analysisDb));
    } catch (const RunError& e) {
        dialogs_.inform(this, QStringLiteral("评分"), e.description());
        // The operator corrects the folders here instead of being left without any window.
        show();
    }
}

// The folder fields grow to show their longest path whole (up to most of the screen's width), so
// the operator reads the full folder before saying the paths are right.
void StartWindow::fitPathFields()
{
    // Both the current texts and every list item are measured. Example: a widest text of 600
    // pixels asks for 648; on a screen 1920 pixels wide the limit is 1440, so the fields get 648.
    // Without a screen the limit is 1200.
    int widest = 0;
    for (QComboBox* box : {txtKsPath_, txtPfPath_}) {
        const QFontMetrics metrics = box->fontMetrics();
        widest = std::max(widest, metrics.horizontalAdvance(box->currentText()));
        for (int i = 0; i < box->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    }
    int limit = 1200;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        limit = screen->availableGeometry().width() * 3 / 4;
    const int wanted = std::min(widest + PathFieldExtra, limit);
    for (QComboBox* box : {txtKsPath_, txtPfPath_})
        box->setMinimumWidth(wanted);
    adjustSize();
}

void StartWindow::centreOnScreen()
{
    // This uses the size adjustSize has just set, so the window is centred at its fitted size on
    // the primary screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Names from findEntries are bare folder names under the base folder, which is why they are joined
// back onto baseFolder_.
QString StartWindow::entryPath(const QString& name) const
{
    return nativePath(baseFolder_ + QStringLiteral("\\") + name);
}

} // namespace nv

// Pictures of the manual-start and wait windows as a user sees them, saved as PNG files in the
// build folder (tests/screenshots) for a look by eye; the checks make sure no text is cut off.
#include "e2e/grading_sample.h"
#include "report/start_window.h"
#include "report/wait_window.h"
#include "report/window_fakes.h"
#include "run/run_context.h"
#include "support/run_inputs_change.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

QString screenshotPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + "/" + name;
}

// Every label and button shows its whole text and lies inside the window.
void expectNothingCut(QWidget& window)
{
    const QRect inside = window.rect();
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&window))
            continue;
        const QRect r(child->mapTo(&window, QPoint(0, 0)), child->size());
        EXPECT_TRUE(inside.contains(r)) << child->objectName().toStdString();
        if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child)) {
            EXPECT_GE(child->width(), child->minimumSizeHint().width())
                << child->objectName().toStdString();
            EXPECT_GE(child->height(), child->minimumSizeHint().height())
                << child->objectName().toStdString();
        }
        if (auto* edit = qobject_cast<QLineEdit*>(child)) {
            const int textWidth = edit->fontMetrics().horizontalAdvance(edit->text());
            EXPECT_GE(edit->width(), textWidth + 2 * edit->textMargins().left() + 8)
                << edit->parent()->objectName().toStdString() << ": " << edit->text().toStdString();
        }
    }
}

TEST(StartWindowsScreenshot, ManualStartWindow)
{
    SampleExam exam;
    RunContext rs;
    ScriptedDialogs dialogs;
    StartWindow w(exam.root, rs, dialogs, {});
    w.show();
    QCoreApplication::processEvents();
    expectNothingCut(w);
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(screenshotPath(QStringLiteral("frmStart.png"))));
}

TEST(StartWindowsScreenshot, WaitWindow)
{
    RunContext rs;
    changeInputs(rs, [&](RunInputs& in) { in.StudentID = QStringLiteral("4112999999010001"); });
    WaitWindow w(rs);
    w.showWait();
    for (int i = 0; i < 4; ++i)
        w.tick();
    w.setMessage(QStringLiteral("正在评分: Word 操作题 第 3 题"));
    QCoreApplication::processEvents();
    expectNothingCut(w);
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(screenshotPath(QStringLiteral("frmWait.png"))));
    w.hideWait();
}

} // namespace
} // namespace nv::test

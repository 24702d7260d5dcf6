// Pictures of the report on the sample for a person to look at: the first question, choice
// questions (question 4 with rich-text options), a fill-in question with its comparison and the
// Windows-operation question 23 graded by winping with its error text, saved as PNG files into the
// test's build folder (screenshots/) at the window's default and its minimum size; the score bar
// as painted shows the obtained share.
#include "operation_grading/office_operation_grader.h"
#include "report/score_bar.h"
#include "report_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

namespace nv::test {
namespace {

struct ScreenCase {
    const char* name;
    int questionNo; // 0: the question shown after grading
    bool minimumSize = false;
};

const ScreenCase kScreens[] = {
    {"report_first_question", 0},
    {"report_choice_question", 5},
    {"report_fill_in_question", 12},
    {"report_rich_text_choice_question", 4},
    {"report_operation_question", 23},
    {"report_operation_question_minimum_size", 23, true},
    {"report_rich_text_choice_question_minimum_size", 4, true},
};

class ReportScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ReportScreens, SavesAPictureOfTheWindow)
{
    const ScreenCase& c = GetParam();
    ReportOnSample report;
    OfficeOperationGrader programs; // winping of the sample's program folder grades question 23
    report.grader = &programs;
    report.load();
    if (c.minimumSize)
        report.window->resize(report.window->minimumSize());
    if (c.questionNo)
        report.select(c.questionNo);
    QApplication::processEvents();
    const QImage picture = report.window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 9600 / 15);
    // The red share of the score bar as painted: obtained over full marks of the bar's width.
    auto* bar = report.window->findChild<ScoreBar*>("FrameScore");
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->rate(), 72.6f / 112.0);
    const QPoint barOrigin = bar->mapTo(report.window.get(), QPoint(0, 0));
    const int y = barOrigin.y() + bar->height() - 6 - 8 / 2;
    int red = 0;
    for (int x = barOrigin.x(); x < barOrigin.x() + bar->width(); ++x) {
        const QColor pixel = picture.pixelColor(x, y);
        red += pixel.red() > 180 && pixel.green() < 80 && pixel.blue() < 80;
    }
    EXPECT_NEAR(red, (bar->width() - 2 * 6) * bar->rate(), 1.5);

    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    const QString file = folder + "/" + QString::fromLatin1(c.name) + ".png";
    ASSERT_TRUE(picture.save(file)) << file.toStdString();
    EXPECT_TRUE(QImage(file).size() == picture.size());
}

INSTANTIATE_TEST_SUITE_P(Sample, ReportScreens, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test

// Pictures of the report on the sample for a person to look at: the first question, a choice
// question and a fill-in question, saved as PNG files into the test's build folder.
#include "report_fixture.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

namespace nv::test {
namespace {

struct ScreenCase {
    const char* name;
    int questionNo; // 0: the question shown after grading
};

const ScreenCase kScreens[] = {
    {"report_first_question", 0},
    {"report_choice_question", 5},
    {"report_fill_in_question", 12},
};

class ReportScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ReportScreens, SavesAPictureOfTheWindow)
{
    const ScreenCase& c = GetParam();
    ReportOnSample report;
    report.load();
    if (c.questionNo)
        report.select(c.questionNo);
    QApplication::processEvents();
    const QImage picture = report.window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 9600 / 15);
    const QString file = QDir::current().absoluteFilePath(QString::fromLatin1(c.name) + ".png");
    ASSERT_TRUE(picture.save(file)) << file.toStdString();
    EXPECT_TRUE(QImage(file).size() == picture.size());
}

INSTANTIATE_TEST_SUITE_P(Sample, ReportScreens, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test

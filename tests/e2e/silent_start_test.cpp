// A silent run (field 1 "0") builds no widget application: it loads no platform plug-in and needs
// no desktop, so it grades even where DISPLAY names a display that does not answer.
#include "grading_sample.h"

#include <gtest/gtest.h>

namespace nv::test {
namespace {

struct SilentCase {
    const char* name;
    const char* display; // empty: no DISPLAY at all
};

const SilentCase kSilentRuns[] = {{"no_display", ""}, {"display_that_does_not_answer", ":254"}};

class SilentStart : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SilentStart, GradesWithoutLoadingAPlatformPlugin)
{
    SampleExam exam;
    const QString ticket = QStringLiteral("4112999999010001");
    ProgramOptions options;
    options.set.insert(QStringLiteral("NVSCORE_PROGRAM_DIR"), exam.root + "/bin");
    options.set.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    options.unset << QStringLiteral("QT_QPA_PLATFORM") << QStringLiteral("WAYLAND_DISPLAY");
    if (*GetParam().display)
        options.set.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(GetParam().display));
    else
        options.unset << QStringLiteral("DISPLAY");

    const ProgramRun run =
        runProgram(QStringLiteral(NVSCORE_BIN), {exam.commandLine(ticket, "0")}, options);

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errText().toStdString();
    EXPECT_FALSE(run.errText().contains(QStringLiteral("platforms")))
        << run.errText().toStdString();
    auto sheet = exam.analysis(ticket)->openRecordset(
        QStringLiteral("select count(*) from tbl_account where c_studentid=?"), {ticket});
    EXPECT_GT(sheet->value(0).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, SilentStart, ::testing::ValuesIn(kSilentRuns),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test

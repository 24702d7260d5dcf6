// A silent run (field 1 "0") builds no widget application: it loads no platform plug-in and needs
// no desktop, so it grades even where DISPLAY names a display that does not answer. Nor does it
// load the window module or the windows' libraries (Qt Gui among them): the dynamic loader's own
// account of the files it opened for nvscore (LD_DEBUG=files) names none of them.
#include "grading_sample.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

struct SilentCase {
    const char* name;
    const char* display; // empty: no DISPLAY at all
};

const SilentCase kSilentRuns[] = {{"no_display", ""}, {"display_that_does_not_answer", ":254"}};

class SilentStart : public ::testing::TestWithParam<SilentCase> {};

// The libraries only the windows need, as the loader names the files it opens.
const char* const kWindowLibraries[] = {
    "nvscore-windows.so",  "libQt6Gui.so",     "libQt6Widgets.so",  "libQt6WebEngineCore.so",
    "libQt6Multimedia.so", "libQt6Network.so", "libqt6keychain.so", "libQt6Charts.so"};

// The loader's account of the nvscore process among those LD_DEBUG_OUTPUT wrote (one file per
// process: the graders nvscore starts write their own).
QByteArray loaderAccountOfNvscore(const QString& folder)
{
    const QByteArray neededByNvscore = QByteArrayLiteral("needed by " NVSCORE_BIN " ");
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        if (text.contains(neededByNvscore))
            return text;
    }
    return {};
}

TEST_P(SilentStart, GradesWithoutLoadingAPlatformPlugin)
{
    SampleExam exam;
    const QString ticket = QStringLiteral("4112999999010001");
    ProgramOptions options;
    options.set.insert(QStringLiteral("NVSCORE_PROGRAM_DIR"), exam.root + "/bin");
    options.set.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    options.unset << QStringLiteral("QT_QPA_PLATFORM") << QStringLiteral("WAYLAND_DISPLAY");
    QTemporaryDir loaderLog;
    ASSERT_TRUE(loaderLog.isValid());
    options.set.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    options.set.insert(QStringLiteral("LD_DEBUG_OUTPUT"), loaderLog.path() + "/ld");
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

    const QByteArray loaded = loaderAccountOfNvscore(loaderLog.path());
    ASSERT_TRUE(loaded.contains("libQt6Core.so")) << "no loader account of nvscore";
    for (const char* library : kWindowLibraries)
        EXPECT_FALSE(loaded.contains(library)) << library << " loaded by a silent run";
}

INSTANTIATE_TEST_SUITE_P(Desktops, SilentStart, ::testing::ValuesIn(kSilentRuns),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test

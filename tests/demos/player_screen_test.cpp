// The player on an X server of its own, with real movies: a small ".swf" made here shown by the
// Ruffle backend, a short video made with ffmpeg shown by Qt Multimedia. The screen shows the
// movie's colour, the frame counts match the files, pause, continue and stop behave. The web
// engine starts once for both movies (one program run); the pictures stay in the build folder
// (tests/screenshots) for a look by eye.
#include "demos/swf_builder.h"
#include "platform/address_sanitizer.h"
#include "support/private_xvfb.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

QMap<QString, QString> parse(const QByteArray& output)
{
    QMap<QString, QString> values;
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)),
                          QString::fromUtf8(line.mid(eq + 1)).trimmed());
    }
    return values;
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(PlayerScreen, SwfAndVideoShowTheirColours)
{
    ASSERT_TRUE(PrivateXvfb::available()) << "Xvfb is needed (scripts/setup.sh installs it)";
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ASSERT_FALSE(ffmpeg.isEmpty()) << "ffmpeg is needed (scripts/setup.sh installs it)";
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(NV_RUFFLE_DIR "/ruffle.js")))
        << "Ruffle is not installed: run scripts/setup.sh";

    QTemporaryDir dir;
    const QString swf = dir.filePath(QStringLiteral("1702.Swf"));
    SwfRecipe recipe;
    recipe.background = QColor(0, 160, 255);
    recipe.frameRate = 12;
    recipe.frames = 240; // 20 s: still playing while the test looks
    recipe.compression = 'C';
    WriteSwf(swf, recipe);
    const QString video = dir.filePath(QStringLiteral("1703.webm"));
    QProcess make;
    make.start(ffmpeg,
               {"-v", "error", "-f", "lavfi", "-i", "color=c=0xff8000:s=320x240:r=25:d=8", "-c:v",
                "libvpx", "-b:v", "200k", video});
    ASSERT_TRUE(make.waitForFinished(60000) && make.exitCode() == 0)
        << make.readAllStandardError().toStdString();

    PrivateXvfb x;
    ASSERT_FALSE(x.display().isEmpty());
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    QTemporaryDir program;
    QFile ini(program.filePath(QStringLiteral("nvscore.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Demo]\nRuffleFolder=" NV_RUFFLE_DIR "\n");
    ini.close();

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("NVSCORE_PROGRAM_DIR"), program.path());
    env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
#if NV_ADDRESS_SANITIZER
    // The probe is mostly Chromium and GStreamer, which leave allocations at exit, some of them
    // from plug-ins already unloaded that no suppression can name. The player's own code is
    // leak-checked by the in-process window tests; here only memory errors fail the run.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
#endif
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(NV_DEMO_PLAYER_PROBE),
                {shots + QStringLiteral("/player"), swf, video});
    QDir().mkpath(shots + QStringLiteral("/player"));
    ASSERT_TRUE(probe.waitForFinished(180000));
    const QByteArray output = probe.readAllStandardOutput();
    const auto v = parse(output);
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    std::cout << output.toStdString();

    // 1: the Ruffle backend.
    EXPECT_EQ(v.value("1.ready"), QStringLiteral("1"))
        << probe.readAllStandardError().toStdString();
    EXPECT_EQ(v.value("1.TotalFrames"), QStringLiteral("240"));
    // 2: Qt Multimedia, 8 s at 25 frames per second.
    EXPECT_EQ(v.value("2.TotalFrames"), QStringLiteral("200"));
    for (const char* tag : {"1", "2"}) {
        const QString t = QString::fromLatin1(tag);
        EXPECT_EQ(v.value(t + ".playing"), QStringLiteral("1")) << tag;
        EXPECT_EQ(v.value(t + ".pausedFrameKept"), QStringLiteral("1")) << tag;
        EXPECT_EQ(v.value(t + ".advancedAfterContinue"), QStringLiteral("1")) << tag;
        EXPECT_EQ(v.value(t + ".frameAfterStop"), QStringLiteral("0")) << tag;
        EXPECT_EQ(v.value(t + ".onlyPlayEnabled"), QStringLiteral("1")) << tag;
    }

    const struct {
        const char* file;
        QColor colour;
    } pictures[] = {{"1", QColor(0, 160, 255)}, {"2", QColor(255, 128, 0)}};
    for (const auto& p : pictures) {
        const QImage screen(shots + QStringLiteral("/player/") + p.file + QStringLiteral(".png"));
        ASSERT_FALSE(screen.isNull()) << p.file;
        const QColor centre = screen.pixelColor(screen.width() / 2, screen.height() / 2 - 20);
        EXPECT_TRUE(near(centre, p.colour, 40)) << p.file << ": " << centre.name().toStdString()
                                                << " instead of " << p.colour.name().toStdString();
        // With the question panel shown, its light face covers the lower left of the movie.
        const QImage panel(shots + QStringLiteral("/player/") + p.file
                           + QStringLiteral("-panel.png"));
        ASSERT_FALSE(panel.isNull());
        const QColor face = panel.pixelColor(300, panel.height() - 120);
        EXPECT_GT(face.lightness(), 200) << p.file << ": " << face.name().toStdString();
        EXPECT_FALSE(near(screen.pixelColor(300, screen.height() - 120), face, 10)) << p.file;
    }
}

} // namespace
} // namespace nv::test

// The examples of the README and docs/authoring.md, followed as a newcomer follows them: the files
// a page writes out ("<!-- file: PATH -->" before a block) go into a fresh home folder, the
// commands of its example block ("<!-- example: NAME -->") run in a folder that holds the build as
// "build" and the clone's "samples", and what the run prints must end with the page's output
// block ("<!-- output: NAME -->"). A silent run prints its summary only at a terminal, so the
// nvscore command is given --summary when the page leaves it out.
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

QString readPage(const QString& relativePath)
{
    QFile f(QStringLiteral(NVSCORE_SOURCE_DIR "/") + relativePath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relativePath.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The fenced block after the marker comment, without its fence lines.
QString blockAfter(const QString& page, const QString& marker)
{
    const QRegularExpression re(QRegularExpression::escape("<!-- " + marker + " -->")
                                    + QStringLiteral("\\n```[a-z]*\\n(.*?)```"),
                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(page);
    EXPECT_TRUE(m.hasMatch()) << marker.toStdString();
    return m.captured(1);
}

struct PageCase {
    const char* name;
    const char* page;
    const char* example;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPages[] = {
    {"ReadmeGradesTheSample", "README.md", "readme-sample"},
    {"AuthoringGradesItsSmallExam", "docs/authoring.md", "authoring"},
};

class DocumentedExample : public ::testing::TestWithParam<PageCase> {};

TEST_P(DocumentedExample, PrintsTheDocumentedScores)
{
    const QString page = readPage(QString::fromUtf8(GetParam().page));
    QTemporaryDir home, clone;
    ASSERT_TRUE(QFile::link(QStringLiteral(NVSCORE_BINARY_DIR), clone.path() + "/build"));
    ASSERT_TRUE(
        QFile::link(QStringLiteral(NVSCORE_SOURCE_DIR "/samples"), clone.path() + "/samples"));

    const QRegularExpression fileMarker(QStringLiteral("<!-- file: ([^ ]+) -->"));
    for (auto it = fileMarker.globalMatch(page); it.hasNext();) {
        const QString path = it.next().captured(1);
        const QString target = home.path() + "/" + path;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(blockAfter(page, "file: " + path).toUtf8());
    }

    const QString name = QString::fromUtf8(GetParam().example);
    QString commands = blockAfter(page, "example: " + name);
    ASSERT_TRUE(commands.contains(QStringLiteral("build/bin/nvscore "))) << commands.toStdString();
    if (!commands.contains(QStringLiteral("--summary")))
        commands.replace(QStringLiteral("build/bin/nvscore "),
                         QStringLiteral("build/bin/nvscore --summary "));

    ProgramOptions options;
    options.set.insert(QStringLiteral("HOME"), home.path());
    options.unset << QStringLiteral("DISPLAY") << QStringLiteral("NVSCORE_PROGRAM_DIR");
    options.workingDirectory = clone.path();
    options.timeoutMs = 180000;
    const ProgramRun r = runProgram(
        QStringLiteral("/bin/bash"),
        {QStringLiteral("-euo"), QStringLiteral("pipefail"), QStringLiteral("-c"), commands},
        options);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const QString expected = blockAfter(page, "output: " + name);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(r.outText().endsWith(expected)) << "printed:\n"
                                                << r.outText().toStdString() << "\ndocumented:\n"
                                                << expected.toStdString() << "\nstderr:\n"
                                                << r.errText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, DocumentedExample, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

// What `make demo` prints after the build, without a desktop: at most 60 lines that say what was
// graded, the scores out of the full mark, whether the hand-in text is the expected one, and
// where the logs are.
TEST(Demo, PrintsAShortAccountOfTheRun)
{
    QTemporaryDir work;
    ProgramOptions options;
    options.unset << QStringLiteral("DISPLAY") << QStringLiteral("WAYLAND_DISPLAY")
                  << QStringLiteral("NVSCORE_PROGRAM_DIR");
    options.timeoutMs = 180000;
    const ProgramRun r = runProgram(QStringLiteral("/bin/bash"),
                                    {QStringLiteral(NVSCORE_SOURCE_DIR "/scripts/demo.sh"),
                                     QStringLiteral(NVSCORE_BINARY_DIR), work.path() + "/demo"},
                                    options);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const QString out = r.outText();
    EXPECT_LE(out.count(u'\n'), 60) << out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.errText().toStdString();
    for (const QString& said :
         {QStringLiteral("Grading ticket 4112999999010001"),
          QStringLiteral("一级 30.6/52  二级 42/60  总分 72.6/112"),
          QStringLiteral("Hand-in text (level 1 | level 2 | total, out of 52 | 60 | 112): "
                         "30.6|42.|72.6, the expected result (samples/EXPECTED.md)"),
          QStringLiteral("Error log:     ") + work.path()
              + "/demo/exam/4112999999010001.bak/NVScore.log"})
        EXPECT_TRUE(out.contains(said)) << said.toStdString() << "\n" << out.toStdString();
}

} // namespace
} // namespace nv::test

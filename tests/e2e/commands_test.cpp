// Every command the system ships answers alike: --help prints its usage on standard output and
// exits 0, --version prints its name and version, a wrong command line exits with its documented
// code and the usage on standard error. None of them grades, imports or writes anything then.
#include "support/program_run.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

// One row per command line tried; a program may appear in several rows with different wrong
// arguments, and every test runs for each row.
struct CommandCase {
    const char* name;
    // "app" selects NVSCORE_BIN; any other value means the tools folder joined with name.
    const char* folder; // NVSCORE_TOOLS_DIR or the program's own folder
    std::vector<const char*> wrong;
    // Expected exit code for the wrong arguments: 64 for nvscore, 2 for the tools.
    int wrongExit;
};
// Makes gtest print the row by its command name rather than its raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

const CommandCase kCommands[] = {
    {"nvscore", "app", {"--verbose", "1,a,b,c,1"}, 64},
    {"nvscore-import", "tools", {"--verbose"}, 2},
    {"nvscore-import", "tools", {}, 2},
    {"nvscore-winop", "tools", {"apply"}, 2},
    {"nvscore-winop", "tools", {"--verbose", "apply", "a", "b"}, 2},
    {"nvscore-sample", "tools", {"make", "a", "b"}, 2},
    {"winping", "tools", {}, 2},
    {"winping", "tools", {"--verbose"}, 2},
};

class Command : public ::testing::TestWithParam<CommandCase> {
protected:
    // Points the program folder and working folder at the empty temporary folder, drops DISPLAY
    // and allows 60 seconds. A run that does not finish is recorded as a failure but still
    // returned.
    ProgramRun run(const QStringList& arguments)
    {
        const CommandCase& c = GetParam();
        const QString program = QString::fromUtf8(c.folder) == u"app"
            ? QStringLiteral(NVSCORE_BIN)
            : QStringLiteral(NVSCORE_TOOLS_DIR "/") + QString::fromUtf8(c.name);
        ProgramOptions options;
        options.set.insert(QStringLiteral("NVSCORE_PROGRAM_DIR"), dir.path());
        options.unset << QStringLiteral("DISPLAY");
        options.workingDirectory = dir.path();
        options.timeoutMs = 60000;
        const ProgramRun r = runProgram(program, arguments, options);
        EXPECT_TRUE(r.finished);
        return r;
    }
    // Help must begin with this line and a wrong command line must contain it on standard error.
    QString usage() const { return QStringLiteral("用法: ") + QString::fromUtf8(GetParam().name); }
    // Each test checks it is still empty after the run, showing the command wrote nothing.
    QTemporaryDir dir; // program folder and working folder: stays empty
};

TEST_P(Command, HelpPrintsTheUsageAndExits0)
{
    const ProgramRun r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.outText().startsWith(usage())) << r.outText().toStdString();
    EXPECT_TRUE(r.outText().contains(QStringLiteral("--version"))) << r.outText().toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.errText().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_P(Command, VersionPrintsNameAndVersion)
{
    const ProgramRun r = run({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0);
    // Exactly one line: name, a space, the version string joined at compile time, and a newline.
    EXPECT_EQ(r.outText(), QString::fromUtf8(GetParam().name) + " " NVSCORE_VERSION "\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_P(Command, WrongCommandLineShowsTheUsageOnStandardError)
{
    QStringList arguments;
    for (const char* a : GetParam().wrong)
        arguments << QString::fromUtf8(a);
    const ProgramRun r = run(arguments);
    EXPECT_EQ(r.exitCode, GetParam().wrongExit);
    EXPECT_TRUE(r.errText().contains(usage())) << r.errText().toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.outText().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// Hyphens are not allowed in test names, and names repeat across rows, so the index is appended:
// nvscore-import's second row becomes nvscore_import_2.
INSTANTIATE_TEST_SUITE_P(Shipped, Command, ::testing::ValuesIn(kCommands), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name + "_" + std::to_string(info.index);
});

} // namespace
} // namespace nv::test

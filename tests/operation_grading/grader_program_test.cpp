// Which file runs for a grader name: the program folder's first; the grader that ships with the
// program (winping) from beside nvscore when the program folder has none; nothing else from there.
#include "operation_grading/grader_program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv {
namespace {

struct LookupCase {
    const char* name;
    const char* grader;
    bool inProgramFolder;
    bool inShippedFolder;
    const char* runs; // "program", "shipped" or "" (refused)
};
// Printing only the case name keeps gtest failure messages readable instead of dumping the
// struct's raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

const LookupCase kLookups[] = {
    {"ShippedGraderFromBesideTheProgram", "winping", false, true, "shipped"},
    {"NameCaseIgnored", "WinPing", false, true, "shipped"},
    {"ProgramFolderWins", "winping", true, true, "program"},
    {"OtherGradersOnlyFromTheProgramFolder", "wordping", false, true, ""},
    {"MissingEverywhere", "winping", false, false, ""},
};

class GraderLookup : public ::testing::TestWithParam<LookupCase> {};

void writeScript(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script only exits 0, because these tests never start it; they only check which path the
    // lookup picks.
    f.write("#!/bin/sh\nexit 0\n");
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

TEST_P(GraderLookup, FindsTheFileToRun)
{
    const LookupCase& c = GetParam();
    QTemporaryDir program, shipped;
    // The file is always written under the lower-cased name while the lookup is handed the name as
    // given, so the "NameCaseIgnored" row ("WinPing") passes only if the lookup matches the file
    // whatever its letter case.
    const QString file = QString::fromUtf8(c.grader).toLower();
    if (c.inProgramFolder)
        writeScript(program.path() + "/" + file);
    if (c.inShippedFolder)
        writeScript(shipped.path() + "/" + file);
    const GraderCommand command =
        GraderCommandFor(program.path(), shipped.path(), QString::fromUtf8(c.grader),
                         QStringLiteral("a`b`1"), QStringLiteral("nv-no-launcher"));
    const QString runs = QString::fromUtf8(c.runs);
    // An empty `runs` means the lookup must refuse: the command is not startable and its refusal
    // text carries the expected prefix, streamed in full if the check fails.
    if (runs.isEmpty()) {
        EXPECT_FALSE(command.startable());
        EXPECT_TRUE(command.refusal.startsWith(QStringLiteral("程序文件夹中没有这个评分程序")))
            << command.refusal.toStdString();
        return;
    }
    ASSERT_TRUE(command.startable()) << command.refusal.toStdString();
    // In "ProgramFolderWins" both folders hold winping, so this expects the program folder's copy;
    // the argument text "a`b`1" must come back unchanged as the single argument.
    EXPECT_EQ(command.program, (runs == u"program" ? program.path() : shipped.path()) + "/" + file);
    EXPECT_EQ(command.arguments, QStringList{QStringLiteral("a`b`1")});
}

INSTANTIATE_TEST_SUITE_P(Folders, GraderLookup, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv

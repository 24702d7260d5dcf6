// The command-line text read into one value before start-up acts on it: a field that cannot be
// read is an error naming the field, with the number the run logs it under.
#include "platform/run_error.h"
#include "run/command_line.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

// One row: the text, whether the start is by hand, the field and run-time error numbers expected,
// and the KS path read.
struct LineCase {
    const char* name;
    QString text;
    bool manualStart;
    int errorField; // -1: no error
    int errorNumber;
    const char* ksPath;
};

class CommandLineTable : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTable, Reads)
{
    const LineCase& c = GetParam();
    const CommandLine line = parseCommandLine(c.text);
    EXPECT_EQ(line.manualStart, c.manualStart);
    // A missing error reads as field -1, so a row with -1 also checks that no error was raised.
    EXPECT_EQ(line.error ? line.error->field : -1, c.errorField);
    if (line.error) {
        EXPECT_EQ(line.error->number, c.errorNumber);
        EXPECT_FALSE(line.error->description.isEmpty());
    }
    EXPECT_EQ(line.KsPath, QString::fromUtf8(c.ksPath));
}

// Four fields mean a start by hand with KsPath empty, and an empty second field fails as field 2
// with KsPath empty. A bad sixth or eighth field keeps the KS path already read. Thirty-three
// fields fail as field 0 with no path kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTable,
    testing::Values(
        LineCase{"five_fields", "1,/ks,/pf,id,1", false, -1, 0, "/ks"},
        LineCase{"four_fields_start_by_hand", "1,/ks,/pf,id", true, -1, 0, ""},
        LineCase{"empty_student_folder", "1,,/pf,id,1", false, 2, err::InvalidProcedureCall, ""},
        LineCase{"bad_switch_named", "1,/ks,/pf,id,1,yes", false, 6, err::TypeMismatch, "/ks"},
        LineCase{"bad_list_named", "1,/ks,/pf,id,1,0,1,40000", false, 8, err::Overflow, "/ks"},
        LineCase{"thirty_three_fields", "1,/ks,/pf,id,1" + QString(",0").repeated(28), false, 0,
                 err::SubscriptOutOfRange, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, SwitchesAndModeAsGiven)
{
    // Field 1 set to 0 reads as ShowReport false, and "create" picks the mode. Fields 6 and 7 set
    // LockSystemKeys and ShowGradeLabels, and field 8, "3|5", is the list of question numbers.
    const CommandLine line = parseCommandLine(QStringLiteral("0,/ks,/pf,id,create,1,0,3|5"));
    EXPECT_EQ(line.ShowReport, std::optional<bool>(false));
    EXPECT_EQ(line.mode, CommandLine::Mode::Create);
    EXPECT_TRUE(line.switches.LockSystemKeys);
    EXPECT_FALSE(line.switches.ShowGradeLabels);
    EXPECT_EQ(line.switches.QuestionList, (QList<int16_t>{3, 5}));
    EXPECT_TRUE(line.switches.AllowCreateAnswer);
}

} // namespace
} // namespace nv

// The program's own options before the command-line text.
#include "run/app_options.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

// One row of the table: the arguments given, the action expected, and the command-line text and
// result-file path expected after parsing, where an empty string means none.
struct ArgsCase {
    const char* name;
    QStringList arguments;
    ParsedArguments::Action action;
    const char* commandLine;
    const char* resultJson;
};

class ArgsTable : public testing::TestWithParam<ArgsCase> {};

// Every row checks all four outputs, and the last check ties the error text to the action: a row
// expecting Error needs a non-empty error, and any other row needs an empty one.
TEST_P(ArgsTable, Parses)
{
    const ArgsCase& c = GetParam();
    const ParsedArguments parsed = parseArguments(c.arguments);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.commandLine, QString::fromUtf8(c.commandLine));
    EXPECT_EQ(parsed.options.resultJsonPath, QString::fromUtf8(c.resultJson));
    EXPECT_EQ(parsed.error.isEmpty(), c.action != ParsedArguments::Action::Error);
}

using A = ParsedArguments::Action;
// Options are read only before the first other argument, and "--" ends them. Later arguments are
// joined with one blank each, so "--help" after the text stays in it. A result file that is empty,
// a device or a folder is an error.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ArgsTable,
    testing::Values(
        ArgsCase{"one_text", {"1,/ks,/pf,4112,1"}, A::Run, "1,/ks,/pf,4112,1", ""},
        ArgsCase{"joined_by_single_blanks",
                 {"1,/my", "exam,/pf,4112,1"},
                 A::Run,
                 "1,/my exam,/pf,4112,1",
                 ""},
        ArgsCase{"no_arguments", {}, A::Run, "", ""},
        ArgsCase{"result_json_before_text",
                 {"--result-json=/tmp/r.json", "0,a,b,c,1"},
                 A::Run,
                 "0,a,b,c,1",
                 "/tmp/r.json"},
        ArgsCase{
            "options_only_before_text", {"0,a,b,c,1", "--help"}, A::Run, "0,a,b,c,1 --help", ""},
        ArgsCase{"double_dash_ends_options", {"--", "--x,a"}, A::Run, "--x,a", ""},
        ArgsCase{"help", {"--help", "1,2"}, A::Help, "", ""},
        ArgsCase{"version", {"--version"}, A::Version, "", ""},
        ArgsCase{"unknown_option", {"--verbose", "1"}, A::Error, "", ""},
        ArgsCase{"result_json_without_file", {"--result-json="}, A::Error, "", ""},
        ArgsCase{
            "result_json_on_a_device", {"--result-json=/dev/null", "0,a,b,c,1"}, A::Error, "", ""},
        ArgsCase{"result_json_on_a_folder", {"--result-json=/", "0,a,b,c,1"}, A::Error, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv

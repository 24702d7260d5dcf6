// winping: checks a Windows-operation convention against the student folder and writes the score
// and the error lines for the grading pass (see docs/winping.md). The grading pass starts it once
// per question, so it is plain C++ and starts without loading Qt; the work is RunWinping's.
#include "operation_grading/core/winping_run.h"
#include "platform/core/code_page.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/path_walk.h"
#include "platform/core/utf.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

const char* Usage = "用法: winping 考生文件夹`评分约定`满分[`参考日期`评分日期]\n";

} // namespace

int main(int argc, char** argv)
{
    using namespace nv::core;
    // Letters beyond ASCII compare with their case ignored only in a UTF-8 character locale.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // People asking; the grading pass always hands over one argument text with grave accents.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "%s"
            "Windows 操作题的评分程序：检查考生文件夹是否符合评分约定，把得分写入程序文件夹\n"
            "的 score.dat，把不符合的项目写入 err.dat。由评分程序对每道题启动一次，\n"
            "见 docs/winping.md；试用评分约定请用 nvscore-winop。\n"
            "退出码: 0 已评分，2 参数不对（得分 0，原因写入 err.dat；没有参数或选项不对时\n"
            "什么也不写），3 无法写入结果。\n"
            "\n"
            "选项:\n"
            "  --help     显示本说明并退出\n"
            "  --version  显示版本并退出\n",
            Usage);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("winping %s\n", NVSCORE_VERSION);
        return 0;
    }
    if (argc < 2 || (argc == 2 && argv[1][0] == '-' && argv[1][1] == '-')) {
        // Nothing to grade: no score.dat or err.dat is written.
        std::fprintf(stderr, "winping: %s\n%s", argc < 2 ? "没有给出评分参数" : "未知的选项",
                     Usage);
        return 2;
    }
    // The grading pass hands over one argument; a command line split at its blanks is joined again.
    std::string argument;
    for (int i = 1; i < argc; ++i)
        argument += (i > 1 ? " " : "") + std::string(argv[i]);
    // A convention too long for one argument comes in a file ("@path", docs/winping.md).
    constexpr uint64_t MaxArgumentFileBytes = 64 * 1024 * 1024;
    if (argc == 2)
        if (const auto text = WinpingArgumentFile(argument, MaxArgumentFileBytes))
            argument = *text;

    const std::string programFolder = programFolderPath();
    const std::string settings = programFolder + "/nvscore.ini";
    std::map<char16_t, std::u16string> drives;
    for (const auto& [letter, root] : readIniGroup(settings, "Drives"))
        if (letter.size() == 1 && std::isalpha(static_cast<unsigned char>(letter[0])))
            drives[char16_t(std::toupper(static_cast<unsigned char>(letter[0])))] =
                utf8ToUtf16(root);
    const PosixPathWalk paths(std::move(drives));
    const CodePage codePage(readIniValue(settings, "General", "CodePage").value_or("GBK"));
    WinopFiles files{paths, codePage};
    // The same bound as the grading pass's reading of student files; a bad value keeps the default.
    if (const auto bytes = readIniValue(settings, "Grading", "MaxAnswerFileBytes")) {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(bytes->c_str(), &end, 10);
        if (end != bytes->c_str() && *end == '\0' && value > 0
            && bytes->find('-') == std::string::npos)
            files.maxFileBytes = value;
    }
    return int(
        RunWinping(utf8ToUtf16(argument), programFolder, utf8ToUtf16(desktopFolderPath()), files));
}

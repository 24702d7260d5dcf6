/*
 * Splits the program's arguments into its own leading options and the command-line text that
 * follows them. Parsing stops at the first argument that is not an option. It also stops at "--",
 * at help or version, or at the first bad option, which makes an error with its message. usageText
 * holds the help text printed for --help.
 */
#include "run/app_options.h"
#include "run/result_path.h"

namespace nv {

ParsedArguments parseArguments(const QStringList& arguments)
{
    ParsedArguments out;
    // The index outlives the loop so that after a break it marks where the command-line text
    // begins.
    int i = 0;
    for (; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // The first argument not starting with "--" begins the command-line text, so any "--"
        // words after it belong to that text.
        if (!a.startsWith(u"--"))
            break;
        // The "--" itself is dropped, which lets a command-line text that starts with "--" still
        // be passed.
        if (a == u"--") {
            ++i;
            break;
        }
        if (a == u"--help") {
            // Returns at once: later arguments are not read, even bad ones.
            out.action = ParsedArguments::Action::Help;
            return out;
        }
        if (a == u"--version") {
            out.action = ParsedArguments::Action::Version;
            return out;
        }
        if (a.startsWith(u"--result-json=")) {
            // Skips the 14-character prefix, so "--result-json=" alone leaves an empty name.
            const QString file = a.mid(int(qstrlen("--result-json=")));
            if (file.isEmpty()) {
                out.action = ParsedArguments::Action::Error;
                out.error = QStringLiteral("选项 --result-json 需要文件名（--result-json=FILE）");
                return out;
            }
            // Refused here, before anything is graded for a result that could not be written.
            if (const QString problem = ResultPathKindProblem(file); !problem.isEmpty()) {
                out.action = ParsedArguments::Action::Error;
                out.error = problem;
                return out;
            }
            out.options.resultJsonPath = file;
            // A repeated --result-json replaces the earlier path.
            continue;
        }
        if (a == u"--summary") {
            out.options.summary = true;
            continue;
        }
        // Matching is exact and case-sensitive, so for example "--Summary" lands here.
        out.action = ParsedArguments::Action::Error;
        out.error = QStringLiteral("未知的选项 %1").arg(a);
        return out;
    }
    // Example: arguments "1,C:\ks" and "pf,123,0" become "1,C:\ks pf,123,0"; with no arguments
    // left the text is empty.
    out.commandLine = arguments.mid(i).join(u' ');
    return out;
}

QString usageText()
{
    return QStringLiteral(
        "用法: nvscore [--result-json=FILE] [--summary] [--] [命令行]\n"
        "评阅一名考生的考试文件夹。\n"
        "\n"
        "命令行是一段用逗号分隔的字段（程序的其余参数以空格连成一段），依次为:\n"
        "  1  显示成绩报告          1 显示，0 不显示（静默评分并交卷）；默认 0\n"
        "  2  考生文件夹            文件夹路径\n"
        "  3  评分库文件夹          存放 analysis.mdb 与 pbase.mdb 的文件夹\n"
        "  4  准考证号              文字\n"
        "  5  运行方式              1 交卷，0 返回考试，create 先生成标准答案；默认 0\n"
        "  6  锁定系统键            等待窗口显示期间；默认 False\n"
        "  7  显示分级得分          False 隐藏成绩报告上的一级、二级得分；默认 True\n"
        "  8  题目列表              0 评全部题目，否则为用 | 分隔的题号；默认 0\n"
        "  9  允许生成标准答案      成绩报告中的 F2；默认 True\n"
        "  10 考试类别              数字；默认 0\n"
        "  11 上传类别              数字；默认 0\n"
        "  12 活动标识              文字；默认为空\n"
        "  13 演示变体              演示组 1A、1B 改用 1AJH；默认 False\n"
        "  14 不用网络演示          True 时演示不从服务器复制；默认 False\n"
        "  15 允许重新评分          成绩报告中的 F5；默认 True\n"
        "  16 主观题评分            评主观题，并总是显示成绩报告；默认 False\n"
        "  17 只列主观题            与字段 16 同为 True 时只列出主观题；默认 True\n"
        "开关字段（6、7、9、13 至 17）写 True 或 False（不分大小写），或数字（0 "
        "为假，其他为真）。\n"
        "少于五个字段时为手动启动：程序询问使用密码，然后由操作员选择考生文件夹（需要显示器）。\n"
        "\n"
        "选项:\n"
        "  --result-json=FILE  另把评分结果写成 JSON 文件 FILE（准考证号、各级得分、满分、\n"
        "                      交卷文本、每道题的题号、题型、满分、得分与错误说明）\n"
        "  --summary           静默评分后在标准输出上打印成绩摘要（标准输出是终端时总会打印）\n"
        "  --help              显示本说明并退出\n"
        "  --version           显示版本并退出\n"
        "\n"
        "退出码:\n"
        "  0  运行完成（已评分并交卷或返回）\n"
        "  1  启动错误（记入 NVScore.log：错误来自评分程序main()中…），包括评分开始前评分库\n"
        "     文件夹已满或评分库被锁定\n"
        "  2  没有用于评分的数据库（analysis.mdb 不存在，记为 9007）或考生文件夹不存在\n"
        "  3  手动启动：使用密码错误\n"
        "  4  手动启动时没有显示器\n"
        "  5  错误日志 NVScore.log 无法写入（见程序文件夹中的 tping.log）\n"
        "  6  无法读取试卷（9008）\n"
        "  7  无法复制得分（9006），如评分库文件夹在评分中写满：没有交卷\n"
        "  8  已评分并交卷，但试卷拒绝了有些得分的写入（见 --result-json 的 unstoredQuestions）\n"
        "  9  要显示窗口的运行找不到或无法加载程序旁的窗口模块 nvscore-windows.so\n"
        "  64 程序选项错误\n");
}

} // namespace nv

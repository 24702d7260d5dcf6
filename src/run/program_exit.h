// Ending the program from deep inside a run (a failed error log, a fatal grading error, the
// hand-in): thrown, never caught by graders, caught by main, which exits with the code.
#pragma once

namespace nv {

struct ProgramExit {
    int code = 0;
};

namespace exitcode {
constexpr int Completed = 0;
constexpr int StartupError = 1; // a run-time error in start-up (logged "错误来自评分程序main()中")
constexpr int NoGradingDatabase = 2; // 9007 没有用于评分的数据库
constexpr int WrongPassword = 3;     // manual start refused
constexpr int NoDisplay = 4;         // manual start without a display
constexpr int LogUnwritable = 5;     // createlog failed; see tping.log
constexpr int PaperUnreadable = 6;   // 9008 题库出错,无法打开题库
constexpr int ScoreCopyFailed = 7;   // 9006 统计出现错误,导致系统异常退出
constexpr int ScoresNotStored = 8;   // graded, but the paper refused some obtained scores
constexpr int NoWindowModule = 9;    // a window run found no window module it could load
constexpr int UsageError = 64;       // bad program option
} // namespace exitcode

} // namespace nv

/*
 * Runs a Windows-operation convention on the shared Base: fPing clears old ping logs, loads the
 * student folder, answer text, total score and date into the Base, then runs ping; gettime and
 * sGetErr read results back from that Base afterwards.
 */
#include "operations/win_cls.h"

#include "operations/base.h"
#include "platform/paths.h"
#include "run/program_exit.h"

#include <QDir>
#include <QFile>

namespace nv {

float WinCls::fPing(const QString& strStudentPath, const QString& strAns, float intTotalScore,
                    const QDateTime& dteDate)
{
    const QDir programDir(programFolder());
    for (const QString& name : programDir.entryList({QStringLiteral("ping*.log")},
                                                    QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(programDir.filePath(name));
    Base& base = base_;
    base.setOldSysDate(dteDate);
    base.setTestPath(strStudentPath);
    base.setAnsCont(strAns);
    base.setGetTotalScore(intTotalScore);
    // An std::exception from the run gives 0; anything not derived from std::exception, such as
    // ProgramExit, passes through.
    try {
        return float(base.ping());
    } catch (const std::exception&) {
        return 0;
    }
}

QDateTime WinCls::gettime() const { return base_.Timers(); }

QString WinCls::sGetErr() const
{
    return QStringLiteral("windows基础操作评分信息\r\n") + base_.ShowErr();
}

void WinCls::sClose() { throw ProgramExit{exitcode::Completed}; }

} // namespace nv

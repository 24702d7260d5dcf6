// WinCls: the wrapper through which answer generation runs a Windows-operation convention on
// the one Base instance (Base1) and reads back the date its day lines set.
#pragma once
#include <QDateTime>
#include <QString>

namespace nv {

class WinCls {
public:
    // Removes the program folder's ping*.log files, sets Base1's inputs and runs the convention.
    // Errors are ignored; the result is always 0.
    float fPing(const QString& strStudentPath, const QString& strAns, float intTotalScore,
                const QDateTime& dteDate);
    QDateTime gettime() const;
    QString sGetErr() const;
    // Ends the program at once (throws ProgramExit).
    [[noreturn]] void sClose();
};

} // namespace nv

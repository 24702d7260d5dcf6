// WinCls: the wrapper through which answer generation runs a Windows-operation convention on
// the run's Base and reads back the date its day lines set.
#pragma once
#include <QDateTime>
#include <QString>

namespace nv {

class Base;

class WinCls {
public:
    explicit WinCls(Base& base) : base_(base) {}
    // Removes the program folder's ping*.log files, sets the Base's inputs and runs the convention.
    // Errors are ignored; the result is always 0.
    float fPing(const QString& strStudentPath, const QString& strAns, float intTotalScore,
                const QDateTime& dteDate);
    QDateTime gettime() const;
    QString sGetErr() const;
    // Ends the program at once (throws ProgramExit).
    [[noreturn]] void sClose();

private:
    Base& base_;
};

} // namespace nv

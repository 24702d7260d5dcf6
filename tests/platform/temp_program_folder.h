// A temporary program folder for platform tests: $NVSCORE_PROGRAM_DIR points at it while the
// object lives, with an optional nvscore.ini, plus small helpers to lay out files.
#pragma once
#include "platform/paths.h"
#include "support/program_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace nv::test {

// The shared program folder, with nvscore.ini written first when given.
class TempProgramFolder : public ProgramFolder {
public:
    explicit TempProgramFolder(const QByteArray& ini = {})
    {
        if (!ini.isEmpty())
            writeIni(ini);
    }
};

inline void makeFile(const QString& nativePathName, const QByteArray& content = "x")
{
    QDir().mkpath(nativePathName.left(nativePathName.lastIndexOf(QLatin1Char('/'))));
    QFile f(nativePathName);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

inline QByteArray fileBytes(const QString& nativePathName)
{
    QFile f(nativePathName);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The path text as the program composes it: backslashes throughout.
inline QString backslashed(QString nativePathName)
{
    return nativePathName.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace nv::test

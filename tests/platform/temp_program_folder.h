// A temporary program folder for platform tests: $NVSCORE_PROGRAM_DIR points at it while the
// object lives, with an optional nvscore.ini, plus small helpers to lay out files.
#pragma once
#include "platform/paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace nv::test {

class TempProgramFolder {
public:
    explicit TempProgramFolder(const QByteArray& ini = {})
    {
        if (!ini.isEmpty())
            writeIni(ini);
        const char* old = std::getenv("NVSCORE_PROGRAM_DIR");
        hadOld_ = old != nullptr;
        old_ = old ? QByteArray(old) : QByteArray();
        setenv("NVSCORE_PROGRAM_DIR", QFile::encodeName(dir_.path()).constData(), 1);
        resetProgramFolderCache();
    }
    ~TempProgramFolder()
    {
        if (hadOld_)
            setenv("NVSCORE_PROGRAM_DIR", old_.constData(), 1);
        else
            unsetenv("NVSCORE_PROGRAM_DIR");
        resetProgramFolderCache();
    }
    QString path() const { return dir_.path(); }
    void writeIni(const QByteArray& ini) const
    {
        QFile f(dir_.path() + QStringLiteral("/nvscore.ini"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(ini);
    }

private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool hadOld_ = false;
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

// A temporary program folder (NVSCORE_PROGRAM_DIR) and student folder for one test, a fresh run, and reading the logs back from their code page.
#pragma once
#include "platform/clock.h"
#include "platform/paths.h"
#include "run/run_context.h"
#include "run/x_paras.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

namespace nv::test {

class RunFolders : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("ncre/prog"));
        QDir(root.path()).mkpath(QStringLiteral("ks"));
        programDir = root.path() + QStringLiteral("/ncre/prog");
        studentDir = root.path() + QStringLiteral("/ks");
        setenv("NVSCORE_PROGRAM_DIR", programDir.toLocal8Bit().constData(), 1);
        resetProgramFolderCache();
        setClock(&fakeClock);
    }
    void TearDown() override
    {
        setClock(nullptr);
        unsetenv("NVSCORE_PROGRAM_DIR");
        resetProgramFolderCache();
    }

    // The file's bytes decoded from GBK; "<missing>" when it does not exist.
    static QString readGbk(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        QStringDecoder gbk("GBK");
        return gbk(f.readAll());
    }
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }

    QTemporaryDir root;
    QString programDir;
    QString studentDir;
    RunContext run; // the run under test, fresh for every test
    FakeClock fakeClock{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3))};
};

} // namespace nv::test

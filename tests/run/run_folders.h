// A temporary program folder (NVSCORE_PROGRAM_DIR) and student folder for one test, a fresh run,
// and reading the logs back from their code page.
#pragma once
#include "platform/clock.h"
#include "platform/paths.h"
#include "run/run_context.h"
#include "run/x_paras.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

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
        programFolder.emplace(programDir);
        setClock(&fakeClock);
    }
    void TearDown() override
    {
        setClock(nullptr);
        programFolder.reset();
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
    std::optional<ProgramFolder> programFolder; // names programDir while the test runs
    RunContext run;                             // the run under test, fresh for every test
    FakeClock fakeClock{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3))};
};

} // namespace nv::test

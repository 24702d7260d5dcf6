// A temporary student folder and program folder for running Windows-operation conventions, with
// a fake clock, and readers for what a user sees afterwards (files, attributes, the run trace).
#pragma once
#include "operations/base.h"
#include "operations/win_cls.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/shell_link.h"
#include "platform/text_file.h"
#include "support/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace nv::test {

// Shortcut targets containing "un" are skipped by design, so a random temporary name that
// happens to contain it would change what a test sees.
inline std::unique_ptr<QTemporaryDir> makeTempDirWithoutUn()
{
    for (;;) {
        auto dir =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/nvwinop-XXXXXX"));
        if (dir->isValid() && !dir->path().contains(QLatin1String("un"), Qt::CaseInsensitive))
            return dir;
    }
}

class WinopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = makeTempDirWithoutUn();
        ks = root_->path() + QStringLiteral("/ks");
        program = root_->path() + QStringLiteral("/prog");
        QDir().mkpath(ks);
        QDir().mkpath(program);
        programFolder.emplace(program);
        setClock(&fakeClock);
    }
    void TearDown() override
    {
        setClock(nullptr);
        programFolder.reset();
    }

    // Runs a convention given as lines (joined with CR LF) through WinCls, as answer generation
    // does.
    void run(const QStringList& lines, QDate reference = QDate(2004, 5, 10))
    {
        WinCls(base).fPing(ks, lines.join(QStringLiteral("\r\n")), 100,
                           QDateTime(reference, QTime(0, 0)));
    }

    Base base; // the Base of the test's run

    QString path(const QString& relative) const { return ks + QLatin1Char('/') + relative; }
    bool has(const QString& relative) const { return QFileInfo::exists(path(relative)); }
    bool hasFolder(const QString& relative) const { return QFileInfo(path(relative)).isDir(); }
    QByteArray content(const QString& relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& relative, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList trace() const
    {
        const QString file = program + QStringLiteral("/rubrixlog.dat");
        return QFileInfo::exists(file) ? readLines(file) : QStringList();
    }
    // Every entry below the student folder, relative, sorted: the whole visible state.
    QStringList tree() const
    {
        QStringList out;
        QDirIterator it(ks, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(ks).relativeFilePath(it.next());
        out.sort();
        return out;
    }

    std::unique_ptr<QTemporaryDir> root_;
    QString ks;
    QString program;
    std::optional<ProgramFolder> programFolder; // names `program` while the test runs
    FakeClock fakeClock{QDateTime(QDate(2026, 1, 1), QTime(9, 30))};
};

} // namespace nv::test

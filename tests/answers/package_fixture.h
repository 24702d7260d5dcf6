// A program folder (with "..\data" beside it) and a student folder for one test, a host that
// records what the unpacking logs, and zip packages made with libzip.
#pragma once
#include "answers/package_host.h"
#include "platform/database.h"
#include "platform/paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace nv::test {

class RecordingHost : public PackageHost {
public:
    void createlog(int16_t code, const QString& text) override
    {
        logs << QString::number(code) + u',' + text;
    }
    void PingLog(const QString& text) override { pings << text; }
    void RunTraceLog(const QString& text) override { traces << text; }
    void showInformation(const QString& text) override { messages << text; }
    void processEvents() override { ++eventRuns; }
    void wait(int milliseconds) override { waited += milliseconds; }

    // The createlog lines that contain every one of the parts.
    QStringList logsWith(const QStringList& parts) const
    {
        QStringList found;
        for (const QString& line : logs) {
            bool all = true;
            for (const QString& part : parts)
                all = all && line.contains(part);
            if (all)
                found << line;
        }
        return found;
    }

    QStringList logs;
    QStringList pings;
    QStringList traces;
    QStringList messages;
    int eventRuns = 0;
    int waited = 0;
};

struct ZipEntry {
    enum Kind { File, Folder, Link };
    QByteArray name; // as stored: UTF-8, or code-page bytes
    QByteArray data; // file content, or the link's target
    Kind kind = File;
    uint32_t dosAttributes = 0; // when set, stored as made on Windows with these attributes
};

// Writes a package; the test fails when libzip refuses.
inline void writeZip(const QString& path, const QList<ZipEntry>& entries)
{
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << "zip_open " << error;
    for (const ZipEntry& entry : entries) {
        if (entry.kind == ZipEntry::Folder) {
            ASSERT_GE(zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_GUESS), 0)
                << entry.name.constData();
            continue;
        }
        // libzip reads the buffer when the archive is closed: it gets its own copy to free.
        void* copy = std::malloc(static_cast<size_t>(entry.data.size()) + 1);
        std::memcpy(copy, entry.data.constData(), static_cast<size_t>(entry.data.size()));
        zip_source_t* source =
            zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(entry.data.size()), 1);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source,
                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
        ASSERT_GE(index, 0) << entry.name.constData() << ": " << zip_strerror(archive);
        if (entry.kind == ZipEntry::Link)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        if (entry.dosAttributes != 0)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_DOS, entry.dosAttributes);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

inline QByteArray zipBytes(const QString& scratchPath, const QList<ZipEntry>& entries)
{
    writeZip(scratchPath, entries);
    QFile f(scratchPath);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(scratchPath);
    return bytes;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return f.readAll();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// root/exam/prog (the program folder), root/exam/data, root/home/ks (the student folder).
class PackageFolders : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        programDir = root.path() + QStringLiteral("/exam/prog");
        dataDir = root.path() + QStringLiteral("/exam/data");
        studentDir = root.path() + QStringLiteral("/home/ks");
        for (const QString& dir : {programDir, dataDir, studentDir})
            ASSERT_TRUE(QDir().mkpath(dir));
        setenv("NVSCORE_PROGRAM_DIR", QFile::encodeName(programDir).constData(), 1);
        resetProgramFolderCache();
    }
    void TearDown() override
    {
        unsetenv("NVSCORE_PROGRAM_DIR");
        resetProgramFolderCache();
    }
    // The student folder as the run state keeps it: a path text ending in a backslash.
    QString ksPath() const { return studentDir + u'\\'; }
    QString student(const QString& name) const { return studentDir + u'/' + name; }
    void writeIni(const QByteArray& ini) const
    {
        writeFile(programDir + QStringLiteral("/nvscore.ini"), ini);
    }
    // total.mdb of the exam system with one contract code (none: no total.mdb at all).
    void writeTotal(const QString& contractCode) const
    {
        if (contractCode.isEmpty())
            return;
        const auto db = Database::create(dataDir + QStringLiteral("/total.mdb"));
        db->execute(QStringLiteral("create table tbl_contract (C_datacode varchar(10))"));
        db->execute(QStringLiteral("insert into tbl_contract (C_datacode) values (?)"),
                    {contractCode});
    }
    // A small database with one table per name, each holding the one row (id, text).
    QByteArray databaseBytes(const QStringList& tables, int id, const QString& text) const
    {
        const QString path = root.path() + QStringLiteral("/made.mdb");
        {
            const auto db = Database::create(path);
            for (const QString& table : tables) {
                db->execute(QStringLiteral("create table `") + table
                            + QStringLiteral("` (id integer, c_text varchar(50))"));
                db->execute(QStringLiteral("insert into `") + table
                                + QStringLiteral("` values (?, ?)"),
                            {id, text});
            }
        }
        const QByteArray bytes = readFile(path);
        QFile::remove(path);
        return bytes;
    }

    QTemporaryDir root;
    QString programDir;
    QString dataDir;
    QString studentDir;
    RecordingHost host;
};

} // namespace nv::test

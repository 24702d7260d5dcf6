// Access/Jet import on copies of real Access files, checked against mdb-export as the independent
// reader: every table's row count, a picture byte for byte, dates of any year, non-ASCII names.
#include "data/jet_import.h"
#include "platform/database.h"
#include "platform/run_error.h"
#include "support/program_run.h"
#include "support/run_error_expect.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace nv;

namespace {

// copy() expects every fixture it is given to lie directly in this folder.
const QString kFixtures = QStringLiteral(NVSCORE_FIXTURES_DIR "/jet");

// The reading child the import runs: the built nvscore-import.
JetImportTool importTool()
{
    // Only the program is set. The other members of JetImportTool keep their defaults, unlike the
    // hanging-child test, which passes its own second value.
    JetImportTool tool;
    tool.program = QStringLiteral(NVSCORE_TOOLS_DIR "/nvscore-import");
    return tool;
}

QByteArray run(const QString& program, const QStringList& args)
{
    // An unfinished run or a nonzero exit is recorded as a test failure, but the output read so
    // far is still returned and used by the caller.
    const test::ProgramRun r = test::runProgram(program, args);
    EXPECT_TRUE(r.finished) << program.toStdString();
    EXPECT_EQ(r.exitCode, 0) << program.toStdString() << " " << args.join(' ').toStdString();
    return r.out;
}

// Records of mdb-export's CSV (quoted fields may hold commas, quotes and line breaks).
QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> records;
    QStringList rec;
    QString field;
    // quoted means the scanner is inside a quoted field. any means the current record has begun,
    // so a last line without a trailing newline still becomes a record.
    bool quoted = false, any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote character: "a""b" gives a"b. A
            // single quote ends the quoted part.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            // Setting any here lets a record made only of "" still be emitted at the end of the
            // text.
            quoted = true;
            any = true;
        } else if (c == u',') {
            rec << field;
            field.clear();
            any = true;
        } else if (c == u'\n') {
            rec << field;
            records << rec;
            rec.clear();
            field.clear();
            any = false;
        } else if (c != u'\r') {
            field += c;
            any = true;
        }
    }
    // "a,b" with no final newline yields one record {a, b}; empty text yields no records.
    if (any)
        records << (rec << field);
    return records;
}

QStringList jetTables(const QString& file)
{
    // mdb-tables -1 prints one table name per line; the empty line after the last name is dropped.
    return QString::fromUtf8(run("mdb-tables", {"-1", file})).split(u'\n', Qt::SkipEmptyParts);
}

QList<QStringList> exportTable(const QString& file, const QString& table,
                               const QStringList& extra = {})
{
    // Extra options come before the file and the table. For example, {"-b", "hex"} makes binary
    // columns come out as hex.
    return parseCsv(QString::fromUtf8(run("mdb-export", extra + QStringList{file, table})));
}

class JetImportTest : public ::testing::Test {
protected:
    // The tool is installed once for the whole suite, before any of its tests run.
    static void SetUpTestSuite() { installJetImport(importTool()); }
    QString copy(const QString& name)
    {
        const QString target = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(kFixtures + u'/' + name, target))
            << "fixture " << name.toStdString() << " missing in " << kFixtures.toStdString();
        // Gives each copy owner read and write, so every test starts from a writable file whatever
        // the fixture's mode.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file gives an empty array, which never equals a non-empty
        // expectation.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

struct FixtureCase {
    const char* name;
    const char* file;
};

class EveryTable : public JetImportTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(EveryTable, HoldsTheRowsMdbExportReads)
{
    const QString path = copy(QString::fromUtf8(GetParam().file));
    // Taken before the import, because afterwards path names the converted database and the Access
    // bytes are expected under path + ".jet".
    const QByteArray original = bytes(path);
    const ImportResult r = importJetFile(path, importTool());
    EXPECT_TRUE(r.imported);
    const QString jet = path + ".jet";
    EXPECT_EQ(bytes(jet), original) << "the original stays beside the new file";

    // The table list is read from the .jet copy, so the reference reader sees exactly the bytes
    // the import started from.
    const QStringList tables = jetTables(jet);
    ASSERT_FALSE(tables.isEmpty());
    EXPECT_EQ(r.tables, tables.size());
    auto db = Database::open(path);
    qint64 total = 0;
    for (const QString& t : tables) {
        // Minus one for the header record that mdb-export writes: four parsed records mean three
        // rows.
        const int expected = int(exportTable(jet, t).size()) - 1;
        EXPECT_EQ(db->openRecordset("select * from [" + t + "]")->recordCount(), expected)
            << t.toStdString();
        total += expected;
    }
    EXPECT_EQ(r.rows, total);
    // Releases the database before the same path is imported again.
    db.reset();

    // The second import sees an already converted file. It reports nothing imported and must not
    // touch the kept original.
    const ImportResult again = importJetFile(path, importTool());
    EXPECT_FALSE(again.imported) << "a second run has nothing to import";
    EXPECT_EQ(bytes(jet), original);
}

const FixtureCase kFixtureFiles[] = {
    {"jet3_with_pictures", "nwind.mdb"},
    {"jet4_with_dates", "DateTestDatabase.mdb"},
    {"ace", "ASampleDatabase.accdb"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, EveryTable, ::testing::ValuesIn(kFixtureFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JetImportTest, PicturesAndNamesComeThroughWhole)
{
    const QString path = copy("nwind.mdb");
    importJetFile(path, importTool());
    // Binary columns come as hex so fromHex can restore them below. exported[0] is the header
    // record, which gives the Picture column's index.
    const auto exported = exportTable(path + ".jet", "Categories", {"-b", "hex"});
    const int pictureColumn = int(exported[0].indexOf("Picture"));
    ASSERT_GE(pictureColumn, 0);
    auto db = Database::open(path);
    auto rs = db->openRecordset("select * from categories order by categoryid");
    ASSERT_EQ(rs->recordCount(), exported.size() - 1);
    // row starts at 1 to skip the header. The n-th database row is paired with the n-th exported
    // record, so both must come in category order.
    for (int row = 1; !rs->eof(); rs->moveNext(), ++row) {
        const QByteArray expected = QByteArray::fromHex(exported[row][pictureColumn].toLatin1());
        const QByteArray got = rs->value("picture").toByteArray();
        // More than 1000 bytes rules out an empty or cut value before the byte comparison.
        EXPECT_GT(got.size(), 1000);
        EXPECT_EQ(got, expected) << "category " << row;
    }
    // A table name outside ASCII, and a text compared ignoring letter case.
    EXPECT_TRUE(db->tableExists("Umsätze"));
    EXPECT_EQ(db->openRecordset("select * from [Umsätze]")->recordCount(),
              exportTable(path + ".jet", "Umsätze").size() - 1);
    auto helsinki = db->openRecordset("select * from Customers where City='HELSINKI'");
    ASSERT_EQ(helsinki->recordCount(), 1);
    EXPECT_EQ(helsinki->text("CompanyName"), "Wilman Kala");
    EXPECT_TRUE(
        db->openRecordset("select * from customers where customerid='ALFKI'")->isNull("Region"));
    auto discontinued =
        db->openRecordset("select count(*) as n from products where discontinued=true");
    EXPECT_EQ(discontinued->text("n"), "8");
    // Singles keep the digits Access shows; currency keeps its cents.
    auto freight = db->openRecordset("select * from orders where orderid=10330");
    EXPECT_EQ(freight->text("Freight"), "12.75");
    auto discount =
        db->openRecordset("select * from [order details] where orderid=10250 and productid=51");
    EXPECT_EQ(discount->text("Discount"), "0.15");
}

// A Jet 3 file's texts are in the code page its header names (936 for Chinese files). The copy of
// nwind.mdb gets 936 in its header (the header is stored XOR a key stream, so flipping the bits
// of the stored value changes the code page); the German table name then reads as GBK would.
TEST_F(JetImportTest, Jet3TextsUseTheHeaderCodePage)
{
    const QString path = copy("nwind.mdb");
    QByteArray b = bytes(path);
    ASSERT_GT(b.size(), 0x3D) << "fixture nwind.mdb could not be copied from "
                              << kFixtures.toStdString();
    // The stored value is the code page XOR a key stream. XOR with (old ^ new) therefore turns
    // stored 1252 into stored 936 without knowing the key. The low byte is at 0x3C and the high
    // byte at 0x3D.
    b[0x3C] = char(b[0x3C] ^ (0xE4 ^ 0xA8)); // 1252 = 0x04E4 -> 936 = 0x03A8
    b[0x3D] = char(b[0x3D] ^ (0x04 ^ 0x03));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // mdb-tables reading with CP936 is the reference for the altered file, given at most 60000 ms.
    const test::ProgramRun tables =
        test::runProgram("mdb-tables", {"-1", path},
                         test::ProgramOptions::within(60000, {{"MDB_JET3_CHARSET", "CP936"}}));
    ASSERT_TRUE(tables.finished);
    const QStringList expected = tables.outText().split('\n', Qt::SkipEmptyParts);
    // Confirms the edited header really changed how the name reads before the import is compared
    // with it.
    ASSERT_TRUE(expected.contains(QString::fromUtf8("Ums鋞ze")));

    importJetFile(path, importTool());
    auto db = Database::open(path);
    QStringList names;
    for (const auto& t : db->tableDefs())
        names << t.name;
    // Both lists are sorted because tableDefs and mdb-tables need not list tables in the same
    // order.
    names.sort();
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(db->openRecordset(QString::fromUtf8("select * from [Ums鋞ze]"))->recordCount(), 830);
}

TEST_F(JetImportTest, DatesOfAnyYearKeepTheirDay)
{
    const QString path = copy("DateTestDatabase.mdb");
    // No explicit import is made here. The .jet file appearing after open shows that opening ran
    // it.
    auto db = Database::open(path); // imported on open
    EXPECT_TRUE(QFile::exists(path + ".jet"));
    struct Row {
        int id;
        QDateTime when;
    };
    const Row rows[] = {
        {1, QDateTime(QDate(2021, 12, 2), QTime(0, 0))}, // "12/02/21" in mdb-export
        {2, QDateTime(QDate(9999, 1, 1), QTime(0, 0))},  // the row says "Year 9999"
        {3, QDateTime(QDate(1898, 1, 1), QTime(0, 0))},  // "Pre-1900 years"
        {4, QDateTime(QDate(632, 1, 1), QTime(0, 0))},   // "Pre-1000 years"
    };
    for (const auto& r : rows) {
        auto rs = db->openRecordset("select * from DateTest where IDCol=?", {r.id});
        ASSERT_EQ(rs->recordCount(), 1);
        EXPECT_EQ(rs->value("DateTimeCol").toDateTime(), r.when) << r.id;
    }
    auto year = db->openRecordset("select * from DateTest where IDCol=2");
    EXPECT_TRUE(year->text("LongTextCol").contains("9999"));
    auto newline = db->openRecordset("select * from DateTest where IDCol=6");
    // The line break inside the text keeps its carriage return.
    EXPECT_EQ(newline->text("LongTextCol"), "New line\r\nin field");
}

TEST_F(JetImportTest, ReadOnlyFileOrFolderIsImportedForThisRunOnly)
{
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    struct Case {
        const char* name;
        bool folder;
    };
    const Case cases[] = {{"read_only_file", false}, {"read_only_folder", true}};
    for (const auto& c : cases) {
        const QString sub = dir.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(QDir().mkpath(sub));
        const QString path = sub + "/answers.mdb";
        ASSERT_TRUE(QFile::copy(kFixtures + "/DateTestDatabase.mdb", path));
        // In the file case the file has no write bits. In the folder case the file keeps owner
        // write but the folder loses it, so nothing can be created beside the file.
        QFile(path).setPermissions(c.folder ? (readOnly | QFile::WriteOwner) : readOnly);
        if (c.folder)
            QFile(sub).setPermissions(readOnly | QFile::ExeOwner | QFile::ExeGroup
                                      | QFile::ExeOther);
        const QByteArray original = bytes(path);
        // Two rounds show that opening again behaves the same and that neither round leaves
        // anything in sub.
        for (int round = 0; round < 2; ++round) {
            auto db = Database::open(path, {false, true, {}});
            // The database opened is not the file in sub, and the file's bytes are checked
            // unchanged afterwards.
            EXPECT_NE(db->path(), path) << c.name;
            EXPECT_EQ(db->openRecordset("DateTest")->recordCount(), 6) << c.name;
        }
        EXPECT_EQ(bytes(path), original) << c.name;
        EXPECT_EQ(QDir(sub).entryList(QDir::Files | QDir::Hidden), QStringList{"answers.mdb"})
            << c.name;
        // An explicit import of the same path must raise PathFileAccess with a description naming
        // answers.mdb.
        EXPECT_TRUE(test::expectRunError([&] { importJetFile(path, importTool()); },
                                         err::PathFileAccess, c.name)
                        .contains("answers.mdb"))
            << c.name;
        // Gives back owner write and execute so the temporary folder and its file can be removed
        // afterwards.
        QFile(sub).setPermissions(readOnly | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(JetImportTest, BrokenFilesGiveErrorsAndStayUntouched)
{
    const QByteArray nwind = bytes(kFixtures + "/nwind.mdb");
    const QByteArray dates = bytes(kFixtures + "/DateTestDatabase.mdb");
    struct Case {
        const char* name;
        QByteArray content;
        int number;
    };
    // 64 KiB of repeatable bytes from (i * 7919 + 13) % 251: i = 0 gives 13, i = 1 gives 7932 %
    // 251 = 151.
    QByteArray random(64 * 1024, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    // Every broken content, whether cut, header only, random or empty, must give DbNotDatabase.
    const Case cases[] = {
        {"cut_inside_a_page", nwind.left(100000), err::DbNotDatabase},
        {"cut_at_a_page", nwind.left(100 * 2048), err::DbNotDatabase},
        {"header_page_only", dates.left(4096), err::DbNotDatabase},
        {"random_bytes", random, err::DbNotDatabase},
        {"empty", QByteArray(), err::DbNotDatabase},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name) + ".mdb");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const QString description =
            test::expectRunError([&] { importJetFile(path, importTool()); }, c.number, c.name);
        // The description must name the file, and the file's content must stay as it was written.
        EXPECT_TRUE(description.contains(QString::fromUtf8(c.name) + ".mdb"))
            << description.toStdString();
        EXPECT_EQ(bytes(path), c.content) << c.name;
        EXPECT_FALSE(QFile::exists(path + ".jet")) << c.name;
    }
    // Nothing half-written is left behind.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // One file per case means no .jet copy and no temporary file survived any failed import.
    EXPECT_EQ(left.size(), int(std::size(cases))) << left.join(", ").toStdString();
    // A file that does not exist gives DbCannotOpen, not DbNotDatabase, and the description still
    // names it.
    EXPECT_TRUE(
        test::expectRunError([&] { importJetFile(dir.filePath("absent.mdb"), importTool()); },
                             err::DbCannotOpen, "missing file imported")
            .contains("absent.mdb"));
}

// Damaged copies of nwind.mdb (Jet 3, pages of 2048 bytes). Before the read ran in a child, the
// cut files "imported 0 tables" and took the original's name, the broken usage map crashed libmdb
// while it read the catalogue and the broken column count crashed the table copy; both crashes
// left an empty ".<name>.XXXXXX" file behind.
struct Damage {
    const char* name;
    qsizetype keep; // bytes kept from the start (-1: all)
    int page;       // page to overwrite (-1: none)
    int offset;     // within that page
    QByteArray bytes;
};

class DamagedAccessFile : public JetImportTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedAccessFile, Gives3343NamingItAndStaysUntouched)
{
    const Damage& d = GetParam();
    constexpr int kPage = 2048;
    QByteArray content = bytes(kFixtures + "/nwind.mdb");
    // More than 416 pages must be present so that page 415 exists whole before it is overwritten.
    ASSERT_GT(content.size(), 416 * kPage)
        << "fixture nwind.mdb missing in " << kFixtures.toStdString();
    if (d.keep >= 0)
        content.truncate(d.keep);
    if (d.page >= 0) {
        // Page 2 holds the catalogue's table definition, page 415 that of a user table.
        ASSERT_EQ(content[d.page * kPage], char(d.page == 6 ? 1 : 2))
            << "page " << d.page << " is not what it was";
        // The bytes are overwritten in place at page * 2048 + offset, so the file keeps its size.
        content.replace(d.page * kPage + d.offset, d.bytes.size(), d.bytes);
    }
    const QString name = QString::fromUtf8(d.name) + ".mdb";
    const QString path = dir.filePath(name);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The direct import and opening the file must both fail the same way.
    const std::function<void()> ways[] = {
        [&] { importJetFile(path, importTool()); },
        [&] { Database::open(path); }, // the program's way: imported on open
    };
    for (const auto& way : ways) {
        try {
            way();
            ADD_FAILURE() << name.toStdString() << ": imported";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), err::DbNotDatabase) << e.what();
            EXPECT_TRUE(e.description().contains(path)) << e.what();
        }
        // Checked after each way, so the first failure cannot hide a file left behind for the
        // second.
        EXPECT_EQ(bytes(path), content) << "the original stays as it was";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name})
            << "no .jet copy and no temporary file";
    }
}

// Cuts are whole pages of 2048 bytes: 12 KiB keeps 6 pages, 16 KiB keeps 8 and 20 KiB keeps 10.
// header_page_only keeps one page.
const Damage kDamages[] = {
    {"header_page_only", 2048, -1, 0, {}},
    {"cut_at_12k", 12 * 1024, -1, 0, {}},
    {"cut_at_16k", 16 * 1024, -1, 0, {}},
    {"cut_at_20k", 20 * 1024, -1, 0, {}},
    {"catalogue_data_page_zeroed", -1, 6, 0, QByteArray(16, '\0')},
    {"catalogue_usage_map_broken", -1, 2, 35, QByteArray("\xff\x00", 2)},
    {"table_column_count_broken", -1, 415, 25, QByteArray("\xff\xff", 2)},
};

INSTANTIATE_TEST_SUITE_P(Nwind, DamagedAccessFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A reading child that never ends, or none at all: the import gives up with 3343 naming the file
// and removes what the child had begun to write.
TEST_F(JetImportTest, ReadingChildThatHangsOrIsMissingFailsCleanly)
{
    // The script writes "partial" to its third argument, the output file, before it blocks. The
    // test can then show that the file is removed when the wait gives up.
    const QString hanging = dir.filePath("hanging-import");
    {
        QFile script(hanging);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\nprintf partial > \"$3\"\nexec cat\n"); // stdin stays open: never ends
    }
    // Owner execute is needed for the script to be started as a program.
    QFile(hanging).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct Case {
        const char* name;
        QString program;
        const char* says;
    };
    const Case cases[] = {
        {"hangs", hanging, "100 毫秒"},
        {"missing", dir.filePath("no-such-import"), "无法启动"},
    };
    const QString path = copy("DateTestDatabase.mdb");
    const QByteArray original = bytes(path);
    for (const auto& c : cases) {
        // The second member is the wait given to the child. The hanging case expects its
        // description to mention this 100.
        const JetImportTool tool{c.program, 100};
        try {
            importJetFile(path, tool);
            ADD_FAILURE() << c.name << ": imported";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), err::DbNotDatabase) << c.name;
            EXPECT_TRUE(e.description().contains(path)) << e.what();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.says))) << e.what();
        }
        EXPECT_EQ(bytes(path), original) << c.name;
        // Only the original and the script remain, so the partial output was removed in the
        // hanging case.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"DateTestDatabase.mdb", "hanging-import"}))
            << c.name;
    }
}

TEST_F(JetImportTest, ToolImportsFolderTrees)
{
    const QString tool = QStringLiteral(NVSCORE_TOOLS_DIR "/nvscore-import");
    // Skips rather than fails where the tool was not built.
    if (!QFile::exists(tool))
        GTEST_SKIP() << "nvscore-import not built";
    QDir(dir.path()).mkpath("考生/sub");
    // The uppercase .MDB extension and the file in a subfolder are still expected to be imported.
    QFile::copy(kFixtures + "/DateTestDatabase.mdb", dir.filePath("考生/sub/answers.MDB"));
    QFile::copy(kFixtures + "/ASampleDatabase.accdb", dir.filePath("考生/assets.accdb"));
    struct Step {
        const char* name;
        QStringList args;
        int exitCode;
        QStringList lines;
    };
    // The first run imports both files. The second finds nothing to import and still exits with 0.
    const Step steps[] = {
        {"first_run",
         {dir.filePath("考生")},
         0,
         {dir.filePath("考生/assets.accdb") + ": imported 1 tables, 65 rows",
          dir.filePath("考生/sub/answers.MDB") + ": imported 1 tables, 6 rows"}},
        {"second_run",
         {dir.filePath("考生")},
         0,
         {dir.filePath("考生/assets.accdb") + ": nothing to import",
          dir.filePath("考生/sub/answers.MDB") + ": nothing to import"}},
    };
    for (const auto& s : steps) {
        const test::ProgramRun r = test::runProgram(tool, s.args);
        ASSERT_TRUE(r.finished) << s.name;
        EXPECT_EQ(r.exitCode, s.exitCode) << s.name;
        EXPECT_EQ(r.outText().split('\n', Qt::SkipEmptyParts), s.lines) << s.name;
    }
    // One file that is not a database makes the whole run exit with 1 and report error 3343 for
    // that file.
    QFile broken(dir.filePath("考生/broken.mdb"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a database at all");
    broken.close();
    const test::ProgramRun r = test::runProgram(tool, {dir.filePath("考生")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.outText().contains(dir.filePath("考生/broken.mdb") + ": error 3343"));
}

} // namespace

// The helpers around result packages: binarytofile, RETRUNFILE, createufdata and checkdeltable.
#include "answers/result_packages.h"
#include "package_fixture.h"

#include "platform/database.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace nv::test {
namespace {

class PackageFilesTest : public PackageFolders {
protected:
    // Builds the helper over the student folder as ksPath() gives it (ending in a backslash), the
    // program folder and the recording host, so each test reads what was logged from host.
    ResultPackages packages() { return ResultPackages(ksPath(), programFolder(), host); }
};

TEST_F(PackageFilesTest, BinarytofileReplacesTheFileWithTheBytes)
{
    // The existing package is longer than the new bytes, so the check below only passes if the old
    // file is truncated rather than overwritten at its start.
    writeFile(student(QStringLiteral("nvxydoc0.zip")), "an older and longer package");
    binarytofile(QByteArray("PK\x05\x06", 4), ConfinedFolder(ksPath()),
                 ksPath() + QStringLiteral("nvxydoc0.zip"), host);
    EXPECT_EQ(readFile(student(QStringLiteral("nvxydoc0.zip"))), QByteArray("PK\x05\x06", 4));
    EXPECT_TRUE(host.logs.isEmpty());
}

TEST_F(PackageFilesTest, BinarytofileLogsWhatFailed)
{
    // The target names a subfolder that does not exist, so the write fails; the test expects
    // exactly one createlog line, with code 1 and the text ending in the marker that names
    // binarytofile.
    binarytofile("x", ConfinedFolder(ksPath()), ksPath() + QStringLiteral("missing\\nvxydoc0.zip"),
                 host);
    ASSERT_EQ(host.logs.size(), 1);
    EXPECT_TRUE(host.logs[0].startsWith(QStringLiteral("1,"))) << host.logs[0].toStdString();
    EXPECT_TRUE(host.logs[0].endsWith(QStringLiteral("错误来自binarytofile")))
        << host.logs[0].toStdString();
}

TEST_F(PackageFilesTest, RetrunfileListsTheMatchingFilesInFolderOrder)
{
    // Matching ignores case: NVXYDOC0.ZIP counts, while other.zip (wrong prefix) and nvxydoc2.txt
    // (wrong extension) do not.
    for (const char* name : {"nvxydoc1.zip", "NVXYDOC0.ZIP", "other.zip", "nvxydoc2.txt"})
        writeFile(student(QString::fromLatin1(name)), "x");
    // A folder whose name fits the pattern must not be listed, only files.
    QDir().mkpath(student(QStringLiteral("nvxydocdir.zip")));
    // The leftover entry shows that RETRUNFILE clears the list before filling it.
    QStringList names{QStringLiteral("left over")};
    RETRUNFILE(studentDir, QStringLiteral("nvxydoc"), QStringLiteral(".zip"), names, host);
    EXPECT_EQ(names, (QStringList{QStringLiteral("NVXYDOC0.ZIP"), QStringLiteral("nvxydoc1.zip")}));
}

TEST_F(PackageFilesTest, CreateufdataCopiesTheDatabaseWhereThereIsNone)
{
    const QByteArray source = databaseBytes({QStringLiteral("T")}, 1, QStringLiteral("a"));
    writeFile(root.path() + QStringLiteral("/src.mdb"), source);
    // No ufdata.mdb exists at the destination and its folders a\b are missing too; the expected
    // result is a byte-for-byte copy at a/b/ufdata.mdb.
    packages().createufdata(root.path() + QStringLiteral("/src.mdb"),
                            ksPath() + QStringLiteral("a\\b\\ufdata.mdb"));
    EXPECT_EQ(readFile(student(QStringLiteral("a/b/ufdata.mdb"))), source);
}

TEST_F(PackageFilesTest, CreateufdataReplacesTablesOfTheSameNameAndAddsTheOthers)
{
    // The package has a table that differs from the student's only in case (accounts against
    // ACCOUNTS) and one whose name carries a bracket, a semicolon and a second statement.
    writeFile(
        root.path() + QStringLiteral("/src.mdb"),
        databaseBytes({QStringLiteral("accounts"), QStringLiteral("kept]; drop table kept; --")}, 5,
                      QStringLiteral("package")));
    writeFile(student(QStringLiteral("ufdata.mdb")),
              databaseBytes({QStringLiteral("ACCOUNTS"), QStringLiteral("kept")}, 1,
                            QStringLiteral("student")));

    packages().createufdata(root.path() + QStringLiteral("/src.mdb"),
                            ksPath() + QStringLiteral("ufdata.mdb"));

    const auto db = Database::open(ksPath() + QStringLiteral("ufdata.mdb"));
    const auto accounts = db->openRecordset(QStringLiteral("select * from accounts"));
    // One row, not two, shows the student's table was replaced by the package's rather than added
    // to.
    ASSERT_EQ(accounts->recordCount(), 1);
    EXPECT_EQ(accounts->text(QStringLiteral("c_text")), QStringLiteral("package"));
    // kept still holds the student row, so the odd table name neither dropped nor replaced it.
    EXPECT_EQ(
        db->openRecordset(QStringLiteral("select * from kept"))->text(QStringLiteral("c_text")),
        QStringLiteral("student"));
    // The test expects that table not to be copied, and the single trace line to name it.
    EXPECT_FALSE(db->tableExists(QStringLiteral("kept]; drop table kept; --")));
    EXPECT_EQ(host.traces.size(), 1);
    EXPECT_TRUE(host.traces.value(0).contains(QStringLiteral("kept]; drop table kept; --")))
        << host.traces.value(0).toStdString();
}

TEST_F(PackageFilesTest, CreateufdataWritesItsFailureToTheRunTrace)
{
    // The source is plain text, so opening it as a database fails while the student's database is
    // left in place.
    writeFile(root.path() + QStringLiteral("/src.mdb"), "not a database at all, just text");
    writeFile(student(QStringLiteral("ufdata.mdb")),
              databaseBytes({QStringLiteral("T")}, 1, QStringLiteral("student")));
    packages().createufdata(root.path() + QStringLiteral("/src.mdb"),
                            ksPath() + QStringLiteral("ufdata.mdb"));
    ASSERT_EQ(host.traces.size(), 1);
    EXPECT_TRUE(host.traces[0].endsWith(QStringLiteral(" createufdata")))
        << host.traces[0].toStdString();
}

struct DelTableCase {
    const char* name;
    QString convention;
    // Written under the temporary root before checkdeltable runs, so deletion shows as the file no
    // longer existing.
    QString file; // relative to the root; made before the call
    // Expected only when the resolved table file lies inside the student folder.
    bool deleted;
    bool logged; // a line naming the refused table file
};

void PrintTo(const DelTableCase& c, std::ostream* os) { *os << c.name; }

class CheckDelTableTest : public PackageFilesTest,
                          public testing::WithParamInterface<DelTableCase> {};

TEST_P(CheckDelTableTest, DeletesOnlyInsideTheStudentFolder)
{
    const DelTableCase& c = GetParam();
    const QString file = root.path() + u'/' + c.file;
    writeFile(file, "table");
    QDir().mkpath(root.path() + QStringLiteral("/outside"));
    // Link used by the ThroughLink case: lnk\victim looks as if it is inside the student folder,
    // yet resolves to root/outside.
    QFile::link(root.path() + QStringLiteral("/outside"), student(QStringLiteral("lnk")));
    // Lets the Absolute case name a real path under this test's temporary root.
    const QString convention = QString(c.convention).replace(QStringLiteral("<root>"), root.path());

    packages().checkdeltable(convention);

    EXPECT_EQ(QFileInfo::exists(file), !c.deleted);
    EXPECT_EQ(!host.logsWith({QStringLiteral("checkdeltable")}).isEmpty(), c.logged)
        << host.logs.join(u'\n').toStdString();
}

// Each entry sits between #B and #E with fields split by "|". The fifth field is the table and the
// sixth must be 1. A name with no extension gets .dbf (tab1 becomes home/ks/tab1.dbf), and a
// backslash becomes a subfolder. The function name matches in any case, and a later entry is found
// too. The last four cases name files that resolve outside the student folder; they must survive
// and be logged. DriveLetter even keeps a file created at the literal home/ks/C:/victim.dbf.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckDelTableTest,
    testing::Values(
        DelTableCase{"NameWithoutExtension", QStringLiteral("#Bcheckdeltable|a|b|c|tab1|1#E\r\n"),
                     QStringLiteral("home/ks/tab1.dbf"), true, false},
        DelTableCase{"NameWithExtension", QStringLiteral("#BCheckDelTable|a|b|c|TAB2.DBF|1#E"),
                     QStringLiteral("home/ks/TAB2.DBF"), true, false},
        DelTableCase{"InSubfolder", QStringLiteral("#Bcheckdeltable|a|b|c|data\\tab3|1#E"),
                     QStringLiteral("home/ks/data/tab3.dbf"), true, false},
        DelTableCase{"SecondEntry",
                     QStringLiteral("#Bother|x#E#Bcheckdeltable|a|b|c|tab4|1|more#E"),
                     QStringLiteral("home/ks/tab4.dbf"), true, false},
        DelTableCase{"NotMarked", QStringLiteral("#Bcheckdeltable|a|b|c|tab1|0#E"),
                     QStringLiteral("home/ks/tab1.dbf"), false, false},
        DelTableCase{"TooFewFields", QStringLiteral("#Bcheckdeltable|a|b|tab1|1#E"),
                     QStringLiteral("home/ks/tab1.dbf"), false, false},
        DelTableCase{"ClimbsOut", QStringLiteral("#Bcheckdeltable|a|b|c|..\\victim|1#E"),
                     QStringLiteral("home/victim.dbf"), false, true},
        DelTableCase{"Absolute", QStringLiteral("#Bcheckdeltable|a|b|c|<root>/home/victim|1#E"),
                     QStringLiteral("home/victim.dbf"), false, true},
        DelTableCase{"DriveLetter", QStringLiteral("#Bcheckdeltable|a|b|c|C:\\victim|1#E"),
                     QStringLiteral("home/ks/C:/victim.dbf"), false, true},
        DelTableCase{"ThroughLink", QStringLiteral("#Bcheckdeltable|a|b|c|lnk\\victim|1#E"),
                     QStringLiteral("outside/victim.dbf"), false, true}),
    [](const testing::TestParamInfo<DelTableCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv::test

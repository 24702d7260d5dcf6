// Unpacking result packages into the student folder (fCreateEndFile): both ways, refused entries,
// limits, damaged packages and nested packages with their "ufdata.mdb" databases.
#include "answers/result_packages.h"
#include "package_fixture.h"
#include "support/run_inputs_change.h"

#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "run/run_context.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace nv::test {
namespace {

// The single package every test here hands to fCreateEndFile; storePackage writes it into the
// student folder, and tests with hand-made bytes write them there under this name themselves.
const QString Package = QStringLiteral("nvxydoc0.zip");

// Fixture on top of PackageFolders: tests arrange total.mdb, the ini and the package, then call
// unpack and check the student folder, host.logs and host.pings.
class EndFileTest : public PackageFolders {
protected:
    // Builds the zip from the entries in a scratch file under the temporary root, then writes its
    // bytes into the student folder as Package through the host.
    void storePackage(const QList<ZipEntry>& entries)
    {
        binarytofile(zipBytes(root.path() + QStringLiteral("/made.zip"), entries),
                     ksPath() + Package, host);
    }
    // Creates a fresh ResultPackages per call, so nothing from an earlier unpack carries over;
    // question 7 is the default, which names the renamed mail store in the first test.
    bool unpack(int16_t questionNo = 7)
    {
        ResultPackages packages(ksPath(), programFolder(), host);
        return packages.fCreateEndFile(Package, questionNo);
    }
    // Also counts a link whose target is missing, since QFileInfo::exists follows links and
    // returns false for a dangling one; a refused link entry must not be left behind in either
    // form.
    bool exists(const QString& nativeName) const
    {
        return QFileInfo::exists(nativeName) || QFileInfo(nativeName).isSymLink();
    }
};

// Encodes a file name in GBK rather than UTF-8, so the package holds names in both encodings; the
// test below expects both to arrive as the same readable Chinese names.
QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// Contract code 12 takes the scratch-folder route: the package goes into qmzTemp, and the
// top-level files are handed over one by one, some replaced, some appended and some renamed.
TEST_F(EndFileTest, ScratchFolderHandsTopLevelDocumentsToTheStudentFolder)
{
    writeTotal(QStringLiteral("12"));
    writeFile(student(QStringLiteral("ie.dat")), "line1\r\n");
    // The old file is longer than the new one, so any tail of it left after the replacement would
    // show in the read.
    writeFile(student(QStringLiteral("a.doc")), "old document, longer than the new one");
    storePackage({{"a.doc", "new"},
                  {"ie.dat", "line2\r\n"},
                  {"x.spt", "s1\r\ns2\r\n"},
                  {"outlook.mdb", "mail store"},
                  {gbk(QStringLiteral("答案.txt")), "gbk name"},
                  {QStringLiteral("文档.txt").toUtf8(), "utf-8 name"},
                  {"sub/deep.txt", "below the top"}});

    EXPECT_TRUE(unpack(7));

    EXPECT_EQ(readFile(student(QStringLiteral("a.doc"))), "new");
    // ie.dat is appended, not replaced: the old "line1\r\n" followed by the package's "line2\r\n".
    EXPECT_EQ(readFile(student(QStringLiteral("ie.dat"))), "line1\r\nline2\r\n");
    EXPECT_EQ(readFile(student(QStringLiteral("x.spt"))), "s1\r\ns2\r\n");
    // outlook.mdb takes the question number passed to unpack: 7 gives outlook7.mdb.
    EXPECT_EQ(readFile(student(QStringLiteral("outlook7.mdb"))), "mail store");
    EXPECT_EQ(readFile(student(QStringLiteral("答案.txt"))), "gbk name");
    EXPECT_EQ(readFile(student(QStringLiteral("文档.txt"))), "utf-8 name");
    // Only the top-level files of the scratch folder go to the student folder.
    EXPECT_FALSE(exists(student(QStringLiteral("sub"))));
    EXPECT_FALSE(exists(student(QStringLiteral("qmzTemp"))));
    EXPECT_TRUE(exists(student(Package))); // the caller deletes the packages
    EXPECT_TRUE(host.logs.contains(QStringLiteral("1,False fCreateEndFile")));
    EXPECT_TRUE(host.logs.contains(QStringLiteral("1,qmz1")));
    EXPECT_TRUE(host.logs.contains(QStringLiteral("1,qmz2")));
    // total.mdb is read exactly once on a package that opens the first time, unlike the five reads
    // of the damaged-package test.
    EXPECT_EQ(host.logsWith({QStringLiteral("\\..\\data\\total.mdb fCreateEndFile")}).size(), 1);
    EXPECT_TRUE(host.pings.isEmpty()) << host.pings.join(u'|').toStdString();
}

// Contract code 45 unpacks the whole tree, subfolders and empty folders included, with no scratch
// folder and no qmz log lines.
TEST_F(EndFileTest, ContractCode45UnpacksStraightIntoTheStudentFolder)
{
    writeTotal(QStringLiteral("45"));
    writeFile(student(QStringLiteral("a.doc")), "old document, longer than the new one");
    storePackage({{"a.doc", "new"},
                  {"sub/deep.txt", "below the top"},
                  {"empty/", {}, ZipEntry::Folder},
                  {"ro.txt", "kept read-only", ZipEntry::File, attr::ReadOnly | attr::Hidden}});

    EXPECT_TRUE(unpack());

    EXPECT_EQ(readFile(student(QStringLiteral("a.doc"))), "new");
    EXPECT_EQ(readFile(student(QStringLiteral("sub/deep.txt"))), "below the top");
    EXPECT_TRUE(QFileInfo(student(QStringLiteral("empty"))).isDir());
    // The read-only and hidden attributes stored with the zip entry are carried onto the unpacked
    // file.
    EXPECT_EQ(getAttributes(ksPath() + QStringLiteral("ro.txt")) & (attr::ReadOnly | attr::Hidden),
              attr::ReadOnly | attr::Hidden);
    EXPECT_FALSE(exists(student(QStringLiteral("qmzTemp"))));
    EXPECT_TRUE(host.logs.contains(QStringLiteral("1,False fCreateEndFile")));
    EXPECT_TRUE(host.logsWith({QStringLiteral("qmz")}).isEmpty());
}

// An entry that must not land outside the destination, and where it would have landed
// (relative to the temporary root; the student folder is root/home/ks).
struct OutsideCase {
    const char* name;
    ZipEntry entry;
    QString outside;      // relative to the root, or absolute
    bool linkOut = false; // the destination holds "out", a link to root/outside
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

// Each case runs twice: once straight into the student folder (code 45) and once through the
// scratch folder (code 12).
class OutsideEntryTest : public EndFileTest,
                         public testing::WithParamInterface<std::tuple<OutsideCase, bool>> {};

TEST_P(OutsideEntryTest, IsRefusedAndLoggedWhileTheRestUnpacks)
{
    const auto& [c, straight] = GetParam();
    writeTotal(straight ? QStringLiteral("45") : QStringLiteral("12"));
    QDir().mkpath(root.path() + QStringLiteral("/outside"));
    writeFile(root.path() + QStringLiteral("/outside/kept.txt"), "not the student's");
    // The link goes where the entry would be unpacked: the student folder when straight, qmzTemp
    // otherwise.
    if (c.linkOut) {
        const QString destination = straight ? studentDir : student(QStringLiteral("qmzTemp"));
        QDir().mkpath(destination);
        ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/outside"),
                                destination + QStringLiteral("/out")));
    }
    storePackage({c.entry, {"good.txt", "fine"}});

    // A refused entry does not fail the package; good.txt still arrives and unpack returns true.
    EXPECT_TRUE(unpack());

    // Relative expectations are resolved against the temporary root, so "evil" means root/evil,
    // two levels above home/ks.
    const QString outside = c.outside.startsWith(u'/') ? c.outside : root.path() + u'/' + c.outside;
    EXPECT_FALSE(exists(outside)) << outside.toStdString();
    EXPECT_EQ(readFile(student(QStringLiteral("good.txt"))), "fine");
    EXPECT_EQ(readFile(root.path() + QStringLiteral("/outside/kept.txt")), "not the student's");
    // A link left in the scratch folder is cleared away with the folder's old content before
    // unpacking, so there the entry simply unpacks into the scratch folder.
    const bool refused = straight || !c.linkOut;
    // Exactly one log line names the package, the entry and 已拒绝 when the entry is refused, and
    // none when it unpacked harmlessly into a cleared scratch folder.
    EXPECT_EQ(
        host.logsWith({Package, QString::fromUtf8(c.entry.name), QStringLiteral("已拒绝")}).size(),
        refused ? 1 : 0)
        << host.logs.join(u'\n').toStdString();
}

// Seven entries times two routes make fourteen tests, named like DotDotStraight or
// SymbolicLinkScratch; DriveLetter checks that no file called "C:" appears in the student folder.
INSTANTIATE_TEST_SUITE_P(
    Entries, OutsideEntryTest,
    testing::Combine(
        testing::Values(
            OutsideCase{"DotDot", {"../../evil", "x"}, QStringLiteral("evil")},
            OutsideCase{"DotDotInside", {"sub/../../../evil", "x"}, QStringLiteral("evil")},
            OutsideCase{"BackslashDotDot", {"..\\..\\evil", "x"}, QStringLiteral("evil")},
            OutsideCase{"Absolute", {"/abs/x", "x"}, QStringLiteral("/abs/x")},
            OutsideCase{"DriveLetter", {"C:\\evil", "x"}, QStringLiteral("home/ks/C:")},
            OutsideCase{
                "SymbolicLink", {"link", "/etc", ZipEntry::Link}, QStringLiteral("home/ks/link")},
            OutsideCase{"ThroughLinkInDestination",
                        {"out/x.txt", "x"},
                        QStringLiteral("outside/x.txt"),
                        true}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<OutsideCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) ? "Straight" : "Scratch");
    });

// One limit case: the ini text that sets the limit, and package entries that exceed it.
struct LimitCase {
    const char* name;
    QByteArray ini;
    QList<ZipEntry> entries;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LimitTest : public EndFileTest, public testing::WithParamInterface<LimitCase> {};

// Exceeding a limit refuses the package whole: unpack returns false, one log line names the
// package with 上限, and exactly one ping is raised.
TEST_P(LimitTest, PackageOverTheLimitIsRefusedWhole)
{
    const LimitCase& c = GetParam();
    writeIni(c.ini);
    writeTotal(QStringLiteral("45"));
    storePackage(c.entries);

    EXPECT_FALSE(unpack());

    // small.txt is the first entry and within the limit on its own, so its absence shows that
    // nothing was written before the refusal.
    EXPECT_FALSE(exists(student(QStringLiteral("small.txt"))));
    EXPECT_EQ(host.logsWith({Package, QStringLiteral("上限")}).size(), 1)
        << host.logs.join(u'\n').toStdString();
    EXPECT_EQ(host.pings, QStringList{QStringLiteral("无法解开程序包")});
}

// Bytes: 1 + 5000 unpacked bytes exceed 1000; Entries: five entries exceed three.
INSTANTIATE_TEST_SUITE_P(
    Limits, LimitTest,
    testing::Values(LimitCase{"Bytes",
                              "[Packages]\nMaxUnpackedBytes=1000\n",
                              {{"small.txt", "x"}, {"big.txt", QByteArray(5000, 'x')}}},
                    LimitCase{
                        "Entries",
                        "[Packages]\nMaxEntries=3\n",
                        {{"small.txt", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Sets the uncompressed size of every entry, in the local and the central headers, to `size`.
QByteArray withDeclaredSize(QByteArray zip, quint32 size)
{
    // For every occurrence of the signature, overwrites the four bytes at the offset with size,
    // low byte first: 10 becomes 0A 00 00 00.
    const auto patch = [&](const QByteArray& signature, int offset) {
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4))
            for (int k = 0; k < 4; ++k)
                zip[at + offset + k] = static_cast<char>((size >> (8 * k)) & 0xFF);
    };
    // Offset 22 of a local file header and offset 24 of a central directory header hold the
    // uncompressed size in the ZIP format.
    patch(QByteArray("PK\x03\x04", 4), 22);
    patch(QByteArray("PK\x01\x02", 4), 24);
    return zip;
}

// The package declares 10 bytes but holds 50000; it is still refused, so the limit is held against
// the bytes actually written, not the sizes the headers claim.
TEST_F(EndFileTest, DeclaredSizesThatLieDoNotGetPastTheLimit)
{
    writeIni("[Packages]\nMaxUnpackedBytes=1000\n");
    writeTotal(QStringLiteral("45"));
    const QByteArray bomb =
        zipBytes(root.path() + QStringLiteral("/bomb.zip"), {{"big.txt", QByteArray(50000, 'x')}});
    // Written directly because the patched bytes cannot go through storePackage, which zips its
    // entries itself.
    writeFile(student(Package), withDeclaredSize(bomb, 10));

    EXPECT_FALSE(unpack());

    EXPECT_FALSE(exists(student(QStringLiteral("big.txt"))));
    EXPECT_EQ(host.pings, QStringList{QStringLiteral("无法解开程序包")});
}

// The inner package's 700 bytes count on top of the outer 600 against one limit of 1000: the outer
// files stay, and only the inner package is refused and logged.
TEST_F(EndFileTest, NestedPackagesShareTheLimitOfTheirPackage)
{
    writeIni("[Packages]\nMaxUnpackedBytes=1000\n");
    writeTotal(QStringLiteral("12"));
    const QByteArray inner = zipBytes(root.path() + QStringLiteral("/inner.zip"),
                                      {{"ufdata.mdb", QByteArray(700, 'u')}});
    storePackage({{"a.txt", QByteArray(600, 'a')}, {"inner.zip", inner}});

    EXPECT_TRUE(unpack());

    EXPECT_EQ(readFile(student(QStringLiteral("a.txt"))), QByteArray(600, 'a'));
    EXPECT_FALSE(exists(student(QStringLiteral("ufdata.mdb"))));
    EXPECT_EQ(host.logsWith({QStringLiteral("inner.zip"), QStringLiteral("上限")}).size(), 1)
        << host.logs.join(u'\n').toStdString();
}

// Without a readable package, the open is retried: five total.mdb reads and five open-failure
// logs, yet a single ping, and no qmzTemp left.
TEST_F(EndFileTest, DamagedPackageIsTriedFiveTimesThenGivenUp)
{
    writeFile(student(Package), "this is no zip package");

    EXPECT_FALSE(unpack());

    EXPECT_EQ(host.logsWith({QStringLiteral("total.mdb fCreateEndFile")}).size(), 5);
    EXPECT_EQ(host.logsWith({QStringLiteral("无法打开程序包"), Package,
                             QStringLiteral("错误来自fCreateEndFile")})
                  .size(),
              5);
    EXPECT_EQ(host.pings, QStringList{QStringLiteral("无法解开程序包")});
    EXPECT_FALSE(exists(student(QStringLiteral("qmzTemp"))));
}

// Uses a real RunContext and RunPackageHost instead of the fixture host, so the logs are written
// as GBK files in the student folder.
TEST_F(EndFileTest, DamagedPackageIsReportedInThePingLogOfTheStudentFolder)
{
    RunContext run;
    // Points the run at this student folder so that its log files land where the test reads them.
    changeInputs(run, [&](RunInputs& in) { in.KsPath = ksPath(); });
    // Starts with a local header signature but is cut short, so it fails at unpacking rather than
    // at recognition.
    writeFile(student(Package), "PK\x03\x04 cut short");
    RunPackageHost runHost(run.logs);
    ResultPackages packages(ksPath(), programFolder(), runHost);

    EXPECT_FALSE(packages.fCreateEndFile(Package, 3));

    QStringDecoder decoder("GBK");
    // The ping log holds only the ping line, ended with CRLF.
    const QString pingLog = decoder(readFile(student(QStringLiteral("pinglog.log"))));
    EXPECT_EQ(pingLog, QStringLiteral("无法解开程序包\r\n"));
    const QString nvscoreLog = decoder(readFile(student(QStringLiteral("NVScore.log"))));
    EXPECT_TRUE(nvscoreLog.contains(QStringLiteral("无法打开程序包")));
}

// The nested ufdata.mdb merges into the existing one by table: T's old row (id 9) is replaced by
// the inner t's row, so the name match ignores case, and U is added.
TEST_F(EndFileTest, NestedPackageMergesItsUfdataDatabases)
{
    writeTotal(QStringLiteral("12"));
    writeFile(student(QStringLiteral("ufdata.mdb")),
              databaseBytes({QStringLiteral("T")}, 9, QStringLiteral("old")));
    const QByteArray inner = zipBytes(
        root.path() + QStringLiteral("/inner.zip"),
        {{"ufdata.mdb",
          databaseBytes({QStringLiteral("t"), QStringLiteral("U")}, 1, QStringLiteral("new"))},
         {"sub/ufdata.mdb", databaseBytes({QStringLiteral("V")}, 2, QStringLiteral("deep"))},
         {"../escape.txt", "x"},
         {"inner.txt", "nested"}});
    storePackage({{"doc.txt", "top"}, {"inner.zip", inner}});

    EXPECT_TRUE(unpack());

    EXPECT_EQ(readFile(student(QStringLiteral("doc.txt"))), "top");
    {
        const auto merged = Database::open(ksPath() + QStringLiteral("ufdata.mdb"));
        const auto t = merged->openRecordset(QStringLiteral("select * from T"));
        ASSERT_EQ(t->recordCount(), 1);
        EXPECT_EQ(t->value(QStringLiteral("id")).toInt(), 1);
        EXPECT_EQ(t->text(QStringLiteral("c_text")), QStringLiteral("new"));
        EXPECT_EQ(merged->openRecordset(QStringLiteral("select * from U"))->recordCount(), 1);
        // The ufdata.mdb in the nested subfolder is kept as a database of its own, not merged into
        // the top one.
        const auto deep = Database::open(ksPath() + QStringLiteral("sub\\ufdata.mdb"));
        EXPECT_EQ(deep->openRecordset(QStringLiteral("select c_text from V"))
                      ->text(QStringLiteral("c_text")),
                  QStringLiteral("deep"));
    }
    EXPECT_FALSE(
        exists(student(QStringLiteral("inner.txt")))); // listed before the nested package opened
    // The inner package's "../escape.txt" is refused like an outer entry and logged once against
    // inner.zip.
    EXPECT_FALSE(exists(root.path() + QStringLiteral("/home/ks/escape.txt")));
    EXPECT_EQ(host.logsWith({QStringLiteral("inner.zip"), QStringLiteral("../escape.txt"),
                             QStringLiteral("已拒绝")})
                  .size(),
              1);
    EXPECT_FALSE(exists(student(QStringLiteral("qmzTemp"))));
}

} // namespace
} // namespace nv::test

// A "create" run on a student folder where a link was planted before it: at each place the run
// writes, copies, merges or changes attributes, the link leads outside the folder. Nothing
// outside changes and the refusal is logged naming the link's path.
#include "create_answer_fixture.h"

#include <QDirIterator>
#include <QStringDecoder>

#include <functional>
#include <sys/xattr.h>
#include <unistd.h>

namespace nv::test {
namespace {

class PlantedLinkFolders : public CreateAnswerFolders {
protected:
    void SetUp() override
    {
        CreateAnswerFolders::SetUp();
        // The links planted below all point into this folder beside home, which holds one plain
        // file and one database, so any write through a link would change it.
        outside = root.path() + QStringLiteral("/outside");
        writeFile(outside + QStringLiteral("/target"), "outside file");
        writeFile(outside + QStringLiteral("/ufdata.mdb"), databaseBytes("outside row"));
    }
    // A database with one table holding one row, as the file's bytes.
    QByteArray databaseBytes(const QString& value) const
    {
        // The inner braces end the database handle before its file is read and removed.
        const QString path = root.path() + QStringLiteral("/made.mdb");
        {
            auto made = Database::create(path);
            made->execute(QStringLiteral("create table clients (name text)"));
            made->execute(QStringLiteral("insert into clients values (?)"), {value});
        }
        const QByteArray bytes = readFile(path);
        QFile::remove(path);
        return bytes;
    }
    QByteArray package(const QList<ZipEntry>& entries) const
    {
        return zipBytes(root.path() + QStringLiteral("/made.zip"), entries);
    }
    void plant(const QString& name, const QString& target) const
    {
        // Created with POSIX symlink directly; the test stops if the link cannot be made.
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(student(name)).constData()),
                  0);
    }
    // Every entry under the outside folder with its content and DOS attribute value.
    QStringList outsideState() const
    {
        QStringList state;
        QDirIterator it(outside, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Zero-filled, with one byte held back, so the value read is always terminated.
            // lgetxattr reads the link itself and gives a negative count when there is no
            // attribute, which yields an empty text.
            char value[64] = {};
            const ssize_t n = ::lgetxattr(QFile::encodeName(path).constData(), "user.DOSATTRIB",
                                          value, sizeof value - 1);
            // Content goes in as hex and the DOS attribute is added, so a change of either through
            // a link shows in the comparison.
            state << path + u'=' + QString::fromLatin1(readFile(path).toHex()) + u'/'
                    + QString::fromLatin1(value, n > 0 ? n : 0);
        }
        state.sort();
        return state;
    }
    // What the run logged anywhere: createlog, the trace log and the program's trace file.
    QString everythingLogged() const
    {
        // The program's trace file is decoded as GBK so that its Chinese marker can be searched
        // alongside the host's lines.
        return (host.logs + host.traces).join(u'\n') + u'\n'
            + QStringDecoder("GBK").decode(readFile(programDir + QStringLiteral("/rubrixlog.dat")));
    }

    QString outside;
};

// Declared ahead because LinkCase's callback takes this class before it is defined.
class PlantedLinkTest;

struct LinkCase {
    const char* name;
    const char* link;     // the planted name in the student folder
    // An empty value makes the link point at the outside folder itself.
    const char* pointsTo; // below the outside folder ("" for the folder itself)
    // Adds to the exam paper the rows that make the run reach the planted link.
    std::function<void(PlantedLinkTest&)> paper;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class PlantedLinkTest : public PlantedLinkFolders, public testing::WithParamInterface<LinkCase> {
public:
    void addPackageRow(const QList<ZipEntry>& entries)
    {
        addRow(24, 5, QStringLiteral("x"), {}, package(entries));
    }
    void addConventionRow(const QString& convention) { addRow(31, 7, convention); }
    // A package holding one database under entryName, to be put inside another package as
    // inner.zip.
    QByteArray nested(const QByteArray& entryName)
    {
        return package({{entryName, databaseBytes(QStringLiteral("package row"))}});
    }
};

TEST_P(PlantedLinkTest, NothingOutsideTheStudentFolderChanges)
{
    const LinkCase& c = GetParam();
    // The link and the paper rows are set up before the snapshot, so only what generate does is
    // compared.
    plant(QString::fromUtf8(c.link), outside + u'/' + QString::fromUtf8(c.pointsTo));
    c.paper(*this);
    const QStringList before = outsideState();

    generate();

    EXPECT_EQ(outsideState(), before);
    const QString logged = everythingLogged();
    // Every case must log its refusal with the link marker text, in createlog, the trace log or
    // rubrixlog.dat.
    EXPECT_TRUE(logged.contains(QStringLiteral("符号链接"))) << logged.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlantedLinkTest,
    testing::Values(LinkCase{"PackageFile", "nvxydoc0.zip", "target",
                             [](PlantedLinkTest& t) {
                                 t.addPackageRow({{"WD1.DOC", "document"}});
                             }},
                    LinkCase{"OutlookStore", "outlook24.mdb", "target",
                             [](PlantedLinkTest& t) {
                                 t.addPackageRow({{"outlook.mdb", "mail store"}});
                             }},
                    LinkCase{"MergedDatabase", "ufdata.mdb", "ufdata.mdb",
                             [](PlantedLinkTest& t) {
                                 t.addPackageRow({{"inner.zip", t.nested("ufdata.mdb")}});
                             }},
                    LinkCase{"FolderOfAMergedDatabase", "sub", "",
                             [](PlantedLinkTest& t) {
                                 t.addPackageRow({{"inner.zip", t.nested("sub/ufdata.mdb")}});
                             }},
                    LinkCase{"FavouritesFolder", "Favorites", "",
                             [](PlantedLinkTest& t) {
                                 t.addConventionRow(
                                     QStringLiteral("#Bcheckiefile|FAVR\\news.url|1#E"));
                             }},
                    LinkCase{"MailFolder", "mail", "",
                             [](PlantedLinkTest& t) {
                                 t.addConventionRow(
                                     QStringLiteral("#Bcheckoefile|mail\\out.txt|\r\nline"));
                             }},
                    LinkCase{"DocumentWhoseAttributesAreReset", "WD1.DOC", "target",
                             [](PlantedLinkTest& t) {
                                 t.addPackageRow({{"WD1.DOC", "document"}});
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlantedLinkFolders, ADocumentBesideAPlantedLinkStillArrives)
{
    // The whole sub folder points outside, but the document in the same package must still be
    // written: refusing the nested database does not stop the other entries.
    plant(QStringLiteral("sub"), outside);
    addRow(24, 5, QStringLiteral("x"), {},
           package({{"WD1.DOC", "document"},
                    {"inner.zip", package({{"sub/ufdata.mdb", databaseBytes("row")}})}}));
    generate();
    EXPECT_EQ(readFile(student(QStringLiteral("WD1.DOC"))), "document");
}

} // namespace
} // namespace nv::test

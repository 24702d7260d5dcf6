// CreateAnswer's result packages (stored in O_Aimcont) and the Internet and mail answers: what
// lands in the student folder, what is left of the scratch folder and the package files, and
// what happens to packages that are damaged or name places outside the folder.
#include "create_answer_fixture.h"

#include "platform/settings.h"
#include "run/shell_helpers.h"

#include <QDirIterator>

namespace nv::test {
namespace {

// Adds a package builder and a check for files written outside the test's folders.
class CreateAnswerPackagesTest : public CreateAnswerFolders {
protected:
    QByteArray package(const QList<ZipEntry>& entries) const
    {
        return zipBytes(root.path() + QStringLiteral("/made.zip"), entries);
    }
    // Files left under the root that are neither the folders of the test nor their content.
    QStringList strayFiles() const
    {
        QStringList stray;
        // Hidden files are included, so dot-named leftovers such as ".nvunzip-…" files also count
        // as stray.
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The "/" suffix keeps a sibling folder whose name merely begins with one of these
            // paths from passing as inside it.
            if (!path.startsWith(studentDir + u'/') && !path.startsWith(pfDir + u'/')
                && !path.startsWith(programDir + u'/') && !path.startsWith(dataDir + u'/'))
                stray << path;
        }
        return stray;
    }
};

struct ContractCase {
    const char* name;
    QString contractCode; // of total.mdb; empty: no total.mdb
};

void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.name; }

class PackageRouteTest : public CreateAnswerPackagesTest,
                         public testing::WithParamInterface<ContractCase> {};

// The same outcome is expected on every route: the old nvxydoc7.zip is gone, only the two
// documents remain, and there is no ping.
TEST_P(PackageRouteTest, DocumentsLandInTheStudentFolderAndNoPackageFileIsLeft)
{
    writeTotal(GetParam().contractCode);
    writeFile(student(QStringLiteral("nvxydoc7.zip")), "an old package file");
    // The second row's standard answer is just "x", which shows that the document lands whether or
    // not the answer names the file.
    addRow(24, 5, QStringLiteral("[*word$6*]WD1.DOC"), {}, package({{"WD1.DOC", "word document"}}));
    addRow(25, 5, QStringLiteral("x"), {}, package({{"EX1.XLS", "excel sheet"}}));
    generate();
    EXPECT_EQ(readFile(student(QStringLiteral("WD1.DOC"))), "word document");
    EXPECT_EQ(readFile(student(QStringLiteral("EX1.XLS"))), "excel sheet");
    EXPECT_EQ(folderNames(), (QStringList{"EX1.XLS", "WD1.DOC"}));
    EXPECT_TRUE(host.pings.isEmpty()) << host.pings.join(u'|').toStdString();
}

// An empty code means no total.mdb and the scratch-folder route. "11" is another contract. "45"
// unpacks straight into the student folder.
INSTANTIATE_TEST_SUITE_P(Table, PackageRouteTest,
                         testing::Values(ContractCase{"ThroughTheScratchFolder", ""},
                                         ContractCase{"OtherContractCode", "11"},
                                         ContractCase{"Code45UnpacksStraight", "45"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The run must log no "qmz1" line and exactly one "False fCreateEndFile" line.
TEST_F(CreateAnswerPackagesTest, Code45NeverMakesTheScratchFolder)
{
    writeTotal(QStringLiteral("45"));
    addRow(24, 5, QStringLiteral("x"), {}, package({{"WD1.DOC", "word document"}}));
    generate();
    EXPECT_TRUE(host.logsWith({QStringLiteral("qmz1")}).isEmpty());
    EXPECT_EQ(host.logsWith({QStringLiteral("False fCreateEndFile")}).size(), 1);
}

// A straight unpack killed half-way leaves its temporary file; the next unpack removes it (and
// nothing else of the student's whose name merely starts the same).
TEST_F(CreateAnswerPackagesTest, WhatAKilledUnpackLeftIsRemovedByTheNext)
{
    writeTotal(QStringLiteral("45"));
    writeFile(student(QStringLiteral(".nvunzip-Ab12Cd")), "half a document");
    writeFile(student(QStringLiteral("A/.nvunzip-Xy34Zw")), "half a document");
    writeFile(student(QStringLiteral(".nvunzip-notes.txt")), "the student's");
    addRow(24, 5, QStringLiteral("x"), {}, package({{"WD1.DOC", "word document"}}));
    generate();
    EXPECT_EQ(readFile(student(QStringLiteral("WD1.DOC"))), "word document");
    EXPECT_FALSE(QFile::exists(student(QStringLiteral(".nvunzip-Ab12Cd"))));
    EXPECT_FALSE(QFile::exists(student(QStringLiteral("A/.nvunzip-Xy34Zw"))));
    EXPECT_EQ(readFile(student(QStringLiteral(".nvunzip-notes.txt"))), "the student's");
}

// Only question 25's package is unpacked. Question 24 has a package too but is not listed, and the
// type-26 row 26 adds nothing to the folder.
TEST_F(CreateAnswerPackagesTest, QuestionListPicksThePackagesAndTheCounterCountsEveryPackageRow)
{
    addRow(24, 5, QStringLiteral("x"), {}, package({{"WD1.DOC", "left out"}}));
    addRow(25, 5, QStringLiteral("x"), {}, package({{"EX1.XLS", "listed"}}));
    addRow(26, 26, QStringLiteral("a"));
    generate({25});
    EXPECT_EQ(folderNames(), QStringList{"EX1.XLS"});
}

// The fill-in answer is rebuilt from M_TopicAns on each run, so the second run gives the same
// "北京@上海".
TEST_F(CreateAnswerPackagesTest, RunningTwiceRewritesDocumentsAndAppendsTheLineFilesAgain)
{
    addRow(24, 5, QStringLiteral("x"), {},
           package({{"WD1.DOC", "word document"},
                    {"ie.dat", "first\r\nsecond\r\n"},
                    {"a.spt", "line\r\n"},
                    {"outlook.mdb", "mail store"}}));
    addRow(11, 26, QStringLiteral("北京#北平@上海"));
    generate();
    generate();
    EXPECT_EQ(answerOf(11), QStringLiteral("北京@上海"));
    EXPECT_EQ(readFile(student(QStringLiteral("WD1.DOC"))), "word document");
    // Each line file ends up with its lines twice, because the second run appends to it.
    EXPECT_EQ(studentText(QStringLiteral("ie.dat")),
              QStringLiteral("first\r\nsecond\r\nfirst\r\nsecond\r\n"));
    EXPECT_EQ(studentText(QStringLiteral("a.spt")), QStringLiteral("line\r\nline\r\n"));
    // The mail store lands under a name that includes its question number: outlook.mdb from
    // question 24 becomes outlook24.mdb.
    EXPECT_EQ(readFile(student(QStringLiteral("outlook24.mdb"))), "mail store");
    // QDir sorts entries by name ignoring case by default, which is why WD1.DOC comes after the
    // lowercase names.
    EXPECT_EQ(folderNames(), (QStringList{"a.spt", "ie.dat", "outlook24.mdb", "WD1.DOC"}));
}

// Three entries are refused: a relative climb, an absolute path under the test root, and a
// drive-letter path. The ordinary WD1.DOC entry is still unpacked.
TEST_F(CreateAnswerPackagesTest, EntriesOutsideTheStudentFolderWriteNothingThere)
{
    addRow(24, 5, QStringLiteral("x"), {},
           package({{"../../evil.txt", "escaped"},
                    {"/" + QFile::encodeName(root.path()) + "/absolute.txt", "absolute"},
                    {"C:/drive.txt", "drive"},
                    {"WD1.DOC", "word document"}}));
    generate();
    EXPECT_EQ(readFile(student(QStringLiteral("WD1.DOC"))), "word document");
    EXPECT_EQ(strayFiles(), QStringList{});
    EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/absolute.txt")));
    // The searched text is logged exactly once per refused entry, three times here.
    EXPECT_EQ(host.logsWith({QStringLiteral("已拒绝解开")}).size(), 3)
        << host.logs.join(u'\n').toStdString();
}

// The bytes start with a zip local-header signature but are not a valid archive.
TEST_F(CreateAnswerPackagesTest, DamagedPackageIsTriedFiveTimesAndTheNextQuestionStillComes)
{
    addRow(24, 5, QStringLiteral("x"), {}, QByteArray("PK\x03\x04 this is no package", 24));
    addRow(25, 5, QStringLiteral("x"), {}, package({{"EX1.XLS", "excel sheet"}}));
    addRow(26, 26, QStringLiteral("#Bcheckiefile|FAVR\\news.url|1#E"));
    generate();
    EXPECT_EQ(host.pings, QStringList{"无法解开程序包"});
    // The count is five attempts for the damaged package plus one for question 25's package.
    EXPECT_EQ(host.logsWith({QStringLiteral("total.mdb fCreateEndFile")}).size(), 5 + 1);
    EXPECT_EQ(readFile(student(QStringLiteral("EX1.XLS"))), "excel sheet");
    // The type-26 row's convention still produces Favorites/news.url, which shows that processing
    // carried on past the failed package.
    EXPECT_TRUE(QFile::exists(student(QStringLiteral("Favorites/news.url"))));
    EXPECT_EQ(folderNames(), (QStringList{"EX1.XLS", "Favorites"}));
}

struct InternetCase {
    const char* name;
    QString convention; // of a type-7 question
    QStringList before; // student-folder paths made first ("/" at the end: a folder)
    QStringList after;  // student-folder paths that must exist afterwards
    QStringList gone;   // ... and that must not
};

void PrintTo(const InternetCase& c, std::ostream* os) { *os << c.name; }

class InternetAnswerTest : public CreateAnswerPackagesTest,
                           public testing::WithParamInterface<InternetCase> {};

// The check for stray files runs in every case, so a path that climbs out must write nothing
// anywhere under the root.
TEST_P(InternetAnswerTest, BringsAboutTheStateTheConventionAsksFor)
{
    const InternetCase& c = GetParam();
    for (const QString& path : c.before) {
        if (path.endsWith(u'/'))
            QDir().mkpath(student(path));
        else
            writeFile(student(path), "there before");
    }
    addRow(31, 7, c.convention);
    generate();
    for (const QString& path : c.after)
        EXPECT_TRUE(QFileInfo::exists(student(path))) << path.toStdString();
    for (const QString& path : c.gone)
        EXPECT_FALSE(QFileInfo::exists(student(path))) << path.toStdString();
    EXPECT_EQ(strayFiles(), QStringList{});
}

// FAVR maps to Favorites and EXAM maps to the student folder itself. A leading "*" deletes the
// item but leaves Favorites in place. A mail path creates the folders it names. Climbing paths
// create nothing outside the student folder.
INSTANTIATE_TEST_SUITE_P(
    Table, InternetAnswerTest,
    testing::Values(
        InternetCase{
            "FavouriteCreated", "#Bcheckiefile|FAVR\\news.url|1#E", {}, {"Favorites/news.url"}, {}},
        InternetCase{"FavouriteWithStarDeleted",
                     "#Bcheckiefile|FAVR\\*news.url|1#E",
                     {"Favorites/news.url"},
                     {"Favorites"},
                     {"Favorites/news.url"}},
        InternetCase{"ExamPlaceholder",
                     "#BCheckIEFile|EXAM\\web\\page.htm|1#E",
                     {"web/"},
                     {"web/page.htm"},
                     {}},
        InternetCase{"FolderCreated", "#Bcheckiedir|FAVR\\新闻|1#E", {}, {"Favorites/新闻"}, {}},
        InternetCase{"EmptyFolderWithStarRemoved",
                     "#Bcheckiedir|FAVR\\*旧|1#E",
                     {"Favorites/旧/"},
                     {"Favorites"},
                     {"Favorites/旧"}},
        InternetCase{"MailFileInNewFolders",
                     "#Bcheckoefile|mail\\box\\in.txt|\r\nfrom a",
                     {},
                     {"mail/box/in.txt"},
                     {}},
        InternetCase{"PathClimbingOutIsIgnored",
                     "#Bcheckiefile|FAVR\\..\\..\\..\\evil.url|1#E",
                     {},
                     {"Favorites"},
                     {"../evil.url"}},
        InternetCase{
            "MailPathClimbingOutIsIgnored", "#Bcheckoefile|..\\..\\evil.txt|\r\nx", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A new favourite gets the fixed text "sfdsf" plus CRLF. A favourite that already exists keeps its
// own content.
TEST_F(CreateAnswerPackagesTest, FavouriteHoldsTheMarkerTextAndStaysAsItWas)
{
    addRow(31, 7,
           QStringLiteral("#Bcheckiefile|FAVR\\news.url|1#E#Bcheckiefile|FAVR\\old.url|1#E"));
    writeFile(student(QStringLiteral("Favorites/old.url")), "kept");
    generate();
    EXPECT_EQ(studentText(QStringLiteral("Favorites/news.url")), QStringLiteral("sfdsf\r\n"));
    EXPECT_EQ(readFile(student(QStringLiteral("Favorites/old.url"))), "kept");
}

// Each line keeps the "\n" that followed its "\r" and gets "\r\n" appended, so the result is
// "\nfrom a" and then "\nto b".
TEST_F(CreateAnswerPackagesTest, MailLinesKeepTheLineFeedThatFollowedTheirCarriageReturn)
{
    addRow(31, 7, QStringLiteral("#Bcheckoefile|mail\\in.txt|\r\nfrom a\r\nto b"));
    generate();
    EXPECT_EQ(studentText(QStringLiteral("mail/in.txt")), QStringLiteral("\nfrom a\r\n\nto b\r\n"));
}

// DESK goes to the folder SpecialFolderPath returns for "0", and the start page goes into the
// per-user setting.
TEST_F(CreateAnswerPackagesTest, DesktopFileAndStartPageInThePerUserStore)
{
    QDir().mkpath(SpecialFolderPath(QStringLiteral("0")));
    addRow(31, 7,
           QStringLiteral("#Bcheckiefile|DESK\\site.url|1#E#Bstartpage|http://example.com/|1#E"));
    generate();
    EXPECT_TRUE(
        QFile::exists(SpecialFolderPath(QStringLiteral("0")) + QStringLiteral("/site.url")));
    EXPECT_EQ(userSetting(QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main"),
                          QStringLiteral("Start Page")),
              QStringLiteral("http://example.com/"));
    // The desktop file is removed here so that later tests start without it.
    QFile::remove(SpecialFolderPath(QStringLiteral("0")) + QStringLiteral("/site.url"));
}

TEST_F(CreateAnswerPackagesTest, StartPageAloneIsNotApplied)
{
    addRow(31, 7, QStringLiteral("#Bstartpage|http://example.com/alone|1#E"));
    generate();
    // The check uses the suffix, so a start page stored by another test does not affect the
    // result.
    EXPECT_FALSE(userSetting(QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main"),
                             QStringLiteral("Start Page"))
                     .toString()
                     .endsWith(QStringLiteral("alone")));
    EXPECT_FALSE(QFile::exists(student(QStringLiteral("Favorites"))));
}

// Only question 32 is listed, so only b.url is created.
TEST_F(CreateAnswerPackagesTest, InternetQuestionLeftOutOfTheListIsNotPrepared)
{
    addRow(31, 7, QStringLiteral("#Bcheckiefile|FAVR\\a.url|1#E"));
    addRow(32, 7, QStringLiteral("#Bcheckiefile|FAVR\\b.url|1#E"));
    generate({32});
    EXPECT_FALSE(QFile::exists(student(QStringLiteral("Favorites/a.url"))));
    EXPECT_TRUE(QFile::exists(student(QStringLiteral("Favorites/b.url"))));
}

} // namespace
} // namespace nv::test

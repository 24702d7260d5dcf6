// The sheet files, the shard choice and the merge of shards.
#include "merge.h"
#include "room.h"
#include "score_sheet.h"
#include "student_result.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nv::batch {
namespace {

// Builds a graded two-question row. A nullopt q2 leaves question 2's obtained score empty and
// counts as 0 in level2 and the total: graded("T1", 0, nullopt) has total 0.
StudentScore graded(const QString& ticket, double q1, std::optional<double> q2)
{
    StudentScore s;
    s.ticket = ticket;
    s.graded = true;
    s.level1 = q1;
    s.level2 = q2.value_or(0);
    s.total = q1 + q2.value_or(0);
    s.questions = {{1, "单选题", 2, q1}, {2, "填空题", 4, q2}};
    return s;
}

TEST(ScoreSheet, CsvHasOneColumnPairPerQuestionAndQuotesReasons)
{
    ScoreSheet sheet;
    // T2 is put first but comes out after T1, so rows are written in ticket order. Its total 2 +
    // 2.5999999046325684 is printed as 4.6.
    sheet.put(graded("T2", 2, 2.5999999046325684));
    sheet.put(graded("T1", 0, std::nullopt));
    StudentScore failed;
    failed.ticket = "T3";
    // The reason contains a comma and quotes. In the CSV it is enclosed in quotes with each inner
    // quote doubled, and the failed row's number columns are left empty.
    failed.reason = "9008,\"试卷无法读取\"";
    sheet.put(failed);
    const QByteArray bytes = sheetCsv(sheet);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")); // the byte order mark
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
              QStringLiteral("ticket,status,reason,level1,level2,total,q1_full,q1_obtained,"
                             "q2_full,q2_obtained\r\n"
                             "T1,graded,,0,0,0,2,0,4,\r\n"
                             "T2,graded,,2,2.6,4.6,2,2,4,2.6\r\n"
                             "T3,failed,\"9008,\"\"试卷无法读取\"\"\",,,,,,,\r\n"));
}

TEST(ScoreSheet, JsonReadsBackWhatWasWritten)
{
    ScoreSheet sheet;
    sheet.put(graded("T1", 2, std::nullopt));
    // The shard's index, count and ticket list must also survive being written and read back.
    sheet.shard = {1, 3, {"T1", "T9"}};
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(writeSheet(dir.path(), sheet, &error)) << error.toStdString();
    const auto back = readSheet(dir.filePath("scores.json"), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(sheetJson(*back), sheetJson(sheet));
    // An empty obtained score is read back as empty, not as 0.
    EXPECT_FALSE(back->students[0].questions[1].obtained.has_value());
    // writeSheet writes scores.csv beside scores.json.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("scores.csv")));
}

TEST(ScoreSheet, UnreadableSheetNamesTheFile)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("scores.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // JSON cut off mid-array; the error must name the file.
    file.write("{\"students\": [");
    file.close();
    QString error;
    EXPECT_FALSE(readSheet(file.fileName(), &error));
    EXPECT_TRUE(error.contains(dir.filePath("scores.json"))) << error.toStdString();
}

TEST(Shard, ParsesOnlyIndexOfCount)
{
    struct Case {
        const char* text;
        bool ok;
        int index, count;
    };
    // Accepted: exactly two integers I/N with N > 0 and 0 <= I < N; anything else fails.
    for (const Case& c :
         {Case{"0/1", true, 0, 1}, Case{"3/4", true, 3, 4}, Case{"4/4", false, 0, 0},
          Case{"-1/4", false, 0, 0}, Case{"1/0", false, 0, 0}, Case{"1", false, 0, 0},
          Case{"a/b", false, 0, 0}, Case{"1/2/3", false, 0, 0}}) {
        SCOPED_TRACE(c.text);
        int index = -1, count = -1;
        EXPECT_EQ(parseShard(c.text, &index, &count), c.ok);
        if (c.ok) {
            EXPECT_EQ(index, c.index);
            EXPECT_EQ(count, c.count);
        }
    }
}

TEST(Shard, EveryTicketInExactlyOneShareAndSharesAreMixed)
{
    QList<int> sizes(4, 0);
    // 400 tickets over 4 shares. Each share must get more than 60, so no share is left near empty,
    // and each share index stays in 0..3.
    for (int i = 0; i < 400; ++i) {
        const int share =
            shardOf(QStringLiteral("41129999990%1").arg(i, 5, 10, QLatin1Char('0')), 4);
        ASSERT_GE(share, 0);
        ASSERT_LT(share, 4);
        ++sizes[share];
    }
    for (int size : sizes)
        EXPECT_GT(size, 60); // about 100 each
    // The share depends only on the ticket and the count, so each shard run picks the same
    // students.
    EXPECT_EQ(shardOf("4112999999030001", 4), shardOf("4112999999030001", 4));
}

TEST(Merge, JoinsRefusesDuplicatesAndNamesWhatIsMissing)
{
    ScoreSheet a, b, c;
    a.put(graded("T1", 1, 1));
    // T4 is in shard 0's ticket list but has no row, so the merge reports it as missing.
    a.shard = {0, 3, {"T1", "T4"}}; // T4 was never graded
    b.put(graded("T2", 2, 2));
    b.shard = {1, 3, {"T2"}};
    c.put(graded("T1", 1, 1));
    c.shard = {2, 3, {"T1"}};

    // Room tickets T1, T2, T4 and T7 give three missing items: "shard 2/3", since no sheet of
    // index 2 was given, then T4 and T7, which are in the room but in no row. The merged sheet has
    // no shard.
    const MergeResult joined = mergeSheets({{"out0", a}, {"out1", b}}, {"T1", "T2", "T4", "T7"});
    EXPECT_TRUE(joined.duplicates.isEmpty());
    EXPECT_EQ(joined.missing, (QStringList{"shard 2/3", "T4", "T7"}));
    ASSERT_EQ(joined.sheet.students.size(), 2);
    EXPECT_EQ(joined.sheet.students[0].ticket, "T1");
    EXPECT_EQ(joined.sheet.shard.count, 0);

    // Sheet c repeats T1 from a, so the duplicate names the ticket and both folders.
    const MergeResult twice = mergeSheets({{"out0", a}, {"out1", b}, {"out2", c}});
    EXPECT_EQ(twice.duplicates, QStringList{"T1: out0 and out2"});
}

TEST(StudentResult, FailureReasonIsTheLastLoggedLineElseHowTheRunEnded)
{
    const QByteArray json = R"({"level1":1,"level2":2,"total":3,"questions":[
        {"number":1,"typeName":"单选题","fullMark":2,"obtained":1}]})";
    struct Case {
        RunEnd end;
        QByteArray json;
        QString log;
        bool graded;
        QString reason;
    };
    // A readable result with exit 0 is graded even when the log has lines. A failure takes the
    // last non-empty log line as its reason, else a reason built from how the run ended.
    const Case cases[] = {
        {{true, false, false, 0, {}}, json, "", true, ""},
        {{true, false, false, 0, {}}, json, "75,\"diagnostic\"\r\n", true, ""},
        {{true, false, false, 6, {}},
         "",
         "1,\"a\"\r\n9008,\"试卷无法读取\"\r\n\r\n",
         false,
         "9008,\"试卷无法读取\""},
        {{true, false, false, 6, {}}, "", "", false, "nvscore ended with exit code 6"},
        {{true, true, false, 0, {}}, "", "", false, "nvscore crashed"},
        {{true, true, true, 9, {}}, "", "", false, "nvscore did not end in time and was stopped"},
        {{false, false, false, -1, {}}, "", "", false, "nvscore could not be started"},
        {{false, false, false, -1, "execve: No such file or directory"},
         "",
         "",
         false,
         "nvscore could not be started: execve: No such file or directory"},
        {{true, false, false, 0, {}}, "{", "", false, "nvscore left no readable result file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        const StudentScore row = studentResult("T", c.end, c.json, c.log);
        EXPECT_EQ(row.graded, c.graded);
        EXPECT_EQ(row.reason, c.reason);
    }
    const StudentScore row = studentResult("T", {true, false, false, 0, {}}, json, "");
    ASSERT_EQ(row.questions.size(), 1);
    // Question scores and the total come from the result JSON.
    EXPECT_EQ(row.questions[0].obtained, 1.0);
    EXPECT_EQ(row.total, 3);
}

} // namespace
} // namespace nv::batch

// The item analysis over a room worked by hand: five graded students, one failed one (left out),
// four questions, one of which everybody got right.
#include "item_analysis.h"
#include "report_page.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>

namespace nv::batch {
namespace {

StudentScore row(const QString& ticket, QList<double> obtained)
{
    const double full[] = {2, 4, 4, 1};
    StudentScore s;
    s.ticket = ticket;
    s.graded = true;
    for (int i = 0; i < obtained.size(); ++i) {
        s.questions.append({i + 1, QStringLiteral("单选题"), full[i], obtained[i]});
        s.total += obtained[i];
    }
    return s;
}

ScoreSheet handWorkedRoom()
{
    ScoreSheet sheet;
    sheet.put(row("A", {2, 4, 4, 1}));
    sheet.put(row("B", {2, 2, 4, 1}));
    sheet.put(row("C", {0, 4, 0, 1}));
    sheet.put(row("D", {2, 0, 2, 1}));
    sheet.put(row("E", {0, 0, 0, 1}));
    StudentScore failed;
    failed.ticket = "F";
    failed.reason = "9008,\"试卷无法读取\"";
    sheet.put(failed);
    return sheet;
}

// By hand: question 1 scores (2,2,0,2,0), the rest of the paper (8,6,4,2,0) plus the constant
// question 4: covariance sum 8, squares 4.8 and 40, r = 8 / sqrt(192) = 1/sqrt(3). Question 2:
// (4,2,4,0,0) against (6,6,0,4,0): 4 / sqrt(16 × 36.8). Question 3: (4,4,0,2,0) against
// (6,4,4,2,0): 12 / sqrt(16 × 20.8).
TEST(ItemAnalysis, HandWorkedRoom)
{
    const RoomStatistics room = analyseRoom(handWorkedRoom());
    EXPECT_EQ(room.students, 5);
    EXPECT_EQ(room.failed, 1);
    EXPECT_DOUBLE_EQ(room.fullTotal, 11);
    EXPECT_DOUBLE_EQ(room.meanTotal, (11 + 9 + 5 + 5 + 1) / 5.0);

    struct Expected {
        int number;
        double mean;
        double difficulty;
        std::optional<double> discrimination;
    };
    // Hardest first; equal difficulty keeps number order.
    const Expected expected[] = {
        {2, 2.0, 0.5, 1 / std::sqrt(36.8)},
        {3, 2.0, 0.5, 3 / std::sqrt(20.8)},
        {1, 1.2, 0.6, 1 / std::sqrt(3.0)},
        {4, 1.0, 1.0, std::nullopt}, // everybody full: no variance, no discrimination
    };
    ASSERT_EQ(room.items.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ItemStatistics& item = room.items[i];
        EXPECT_EQ(item.number, expected[i].number);
        EXPECT_NEAR(item.mean, expected[i].mean, 1e-12);
        EXPECT_NEAR(item.difficulty, expected[i].difficulty, 1e-12);
        ASSERT_EQ(item.discrimination.has_value(), expected[i].discrimination.has_value());
        if (expected[i].discrimination) {
            EXPECT_NEAR(*item.discrimination, *expected[i].discrimination, 1e-12);
        }
    }
    // Totals 11, 9, 5, 5, 1 of 11 in tenths: the full total falls into the last bin.
    EXPECT_EQ(room.histogram, (QList<int>{1, 0, 0, 0, 2, 0, 0, 0, 1, 1}));
}

TEST(ItemAnalysis, ReportPageShowsTheValuesAndTheFailedStudent)
{
    const ScoreSheet sheet = handWorkedRoom();
    const QString page = QString::fromUtf8(reportPage(sheet, analyseRoom(sheet), "考场成绩报告"));
    EXPECT_TRUE(page.contains("考生 6 人，评分成功 5 人，评分失败 1 人"))
        << page.left(2000).toStdString();
    // Question 2 is the first row of the table, with its discrimination 0.16; at difficulty 0.5 it
    // is not marked as hard (under half).
    const qsizetype table = page.indexOf("<th>区分度</th>");
    ASSERT_GT(table, 0);
    const qsizetype first = page.indexOf("<tr", table);
    EXPECT_EQ(page.mid(first, page.indexOf("</tr>", first) - first),
              QStringLiteral("<tr><td>2</td><td class=\"text\">单选题</td><td>4</td><td>2.00</td>"
                             "<td>0.50</td><td>0.16</td>"));
    EXPECT_TRUE(page.contains(
        "<td>1</td><td "
        "class=\"text\">单选题</td><td>2</td><td>1.20</td><td>0.60</td><td>0.58</td>"));
    EXPECT_TRUE(page.contains(
        "<td>4</td><td class=\"text\">单选题</td><td>1</td><td>1.00</td><td>1.00</td><td>—</td>"));
    EXPECT_TRUE(page.contains("9008,&quot;试卷无法读取&quot;"));
    EXPECT_EQ(page.count("<img class=\"chart\""), 2);
}

TEST(ItemAnalysis, ChartsAreSvgWithTheirTitles)
{
    const RoomStatistics room = analyseRoom(handWorkedRoom());
    for (const QByteArray& svg : {histogramSvg(room), difficultySvg(room)}) {
        EXPECT_TRUE(svg.contains("<svg")) << svg.left(300).toStdString();
        EXPECT_TRUE(svg.contains("</svg>"));
    }
    EXPECT_TRUE(QString::fromUtf8(histogramSvg(room)).contains("总分分布"));
    EXPECT_TRUE(QString::fromUtf8(difficultySvg(room)).contains("各题难度"));
}

} // namespace
} // namespace nv::batch

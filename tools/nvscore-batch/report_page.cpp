/*
 * Builds the teacher's HTML report from the score sheet and the room statistics. histogramSvg and
 * difficultySvg each build a QChart with one bar series, a category axis and a value axis, then
 * hand it to chartSvg. chartSvg lays the chart out in a scene and paints it into an in-memory SVG.
 * reportPage embeds both SVGs as base64 data-URL images, adds the per-question table and, only
 * when some student failed, a table of failed students. Every text taken from the data is
 * HTML-escaped first.
 */
#include "report_page.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>

namespace nv::batch {

namespace {

constexpr int chartWidth = 900;
constexpr int chartHeight = 360;

QByteArray chartSvg(QChart* chart, const QString& title)
{
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(13);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    // The scene is declared after the chart is created, so the chart is destroyed with the scene
    // when this function returns; callers must not use the chart pointer afterwards.
    QGraphicsScene scene; // owns the chart
    scene.addItem(chart);
    chart->setGeometry(0, 0, chartWidth, chartHeight);
    // The chart lays itself out on posted events.
    QCoreApplication::sendPostedEvents();
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(chartWidth, chartHeight));
    generator.setViewBox(QRect(0, 0, chartWidth, chartHeight));
    generator.setTitle(title);
    QPainter painter(&generator);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, chartWidth, chartHeight);
    // Source and target are the same rectangle, so scene units map one to one onto the SVG view
    // box set above.
    scene.render(&painter, area, area);
    // Ending the painter finishes the SVG document in the buffer; the bytes are only complete
    // after this call.
    painter.end();
    return svg;
}

// Summary figures on the page use one decimal place.
QString scoreText(double value) { return QString::number(value, 'f', 1); }

QString htmlText(const QString& text) { return text.toHtmlEscaped(); }

QString svgImage(const QByteArray& svg, const QString& alt)
{
    // Base64 output is plain ASCII, so the Latin-1 conversion keeps it intact inside the
    // attribute.
    return QStringLiteral("<img class=\"chart\" alt=\"%1\" src=\"data:image/svg+xml;base64,%2\">")
        .arg(htmlText(alt), QString::fromLatin1(svg.toBase64()));
}

} // namespace

QByteArray histogramSvg(const RoomStatistics& room)
{
    auto* set = new QBarSet(QStringLiteral("人数"));
    QStringList bins;
    // Each label covers a tenth of the full total. Example: fullTotal 100 and i = 3 give the label
    // "30–40", rounded to whole numbers.
    for (int i = 0; i < room.histogram.size(); ++i) {
        *set << room.histogram[i];
        const double from = room.fullTotal * i / 10;
        const double to = room.fullTotal * (i + 1) / 10;
        bins << QStringLiteral("%1–%2").arg(QString::number(from, 'f', 0),
                                            QString::number(to, 'f', 0));
    }
    set->setColor(QColor(0x3b, 0x6e, 0xa5));
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.9);
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(bins);
    x->setTitleText(QStringLiteral("总分"));
    auto* y = new QValueAxis;
    // An empty histogram falls back to 1. The max with 1 also keeps the axis from spanning 0..0
    // when every count is zero.
    const int most = room.histogram.isEmpty()
        ? 1
        : *std::max_element(room.histogram.begin(), room.histogram.end());
    y->setRange(0, std::max(1, most));
    y->setLabelFormat(QStringLiteral("%d"));
    // Nice numbers may widen the range so the ticks land on round values.
    y->applyNiceNumbers();
    y->setTitleText(QStringLiteral("人数"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return chartSvg(chart, QStringLiteral("总分分布"));
}

QByteArray difficultySvg(const RoomStatistics& room)
{
    auto* set = new QBarSet(QStringLiteral("难度"));
    QStringList numbers;
    // Bars appear in the order of room.items, so whatever ordering that list has is the order on
    // the axis.
    for (const ItemStatistics& item : room.items) {
        *set << item.difficulty;
        numbers << QString::number(item.number);
    }
    set->setColor(QColor(0xc0, 0x6c, 0x2b));
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(numbers);
    x->setTitleText(QStringLiteral("题号（得分率由低到高）"));
    auto* y = new QValueAxis;
    // Difficulty is a score rate between 0 and 1; six ticks give labels at steps of 0.2.
    y->setRange(0, 1);
    y->setTickCount(6);
    y->setLabelFormat(QStringLiteral("%.1f"));
    y->setTitleText(QStringLiteral("难度"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return chartSvg(chart, QStringLiteral("各题难度"));
}

QByteArray reportPage(const ScoreSheet& sheet, const RoomStatistics& room, const QString& title)
{
    QString page;
    page +=
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>%1</title>\n<style>\n"
            "body{font-family:\"WenQuanYi Micro Hei\",\"Noto Sans CJK SC\",sans-serif;margin:24px;"
            "color:#222}\n"
            "table{border-collapse:collapse;margin:8px 0 24px}\n"
            "th,td{border:1px solid #bbb;padding:4px 10px;text-align:right}\n"
            "th{background:#eef2f7;text-align:center}\ntd.text{text-align:left}\n"
            "tr.hard td{background:#fbe9e7}\n.chart{display:block;margin:8px 0 16px;"
            "max-width:100%}\n</style>\n</head>\n<body>\n<h1>%1</h1>\n")
            .arg(htmlText(title));
    // The first count is every row of the sheet, whether graded or failed. The graded and failed
    // counts come from the room statistics. The three int args fill %1..%3, and the final
    // two-string arg fills %4 and %5.
    page += QStringLiteral(
                "<p>考生 %1 人，评分成功 %2 人，评分失败 %3 人；平均总分 %4，满分 %5。</p>\n")
                .arg(sheet.students.size())
                .arg(room.students)
                .arg(room.failed)
                .arg(scoreText(room.meanTotal), scoreText(room.fullTotal));
    page += svgImage(histogramSvg(room), QStringLiteral("总分分布"));
    page += svgImage(difficultySvg(room), QStringLiteral("各题难度"));
    page +=
        QStringLiteral("<h2>题目分析</h2>\n<p>难度 = 平均分 / 满分（越低越难）；区分度 = "
                       "本题得分与其余各题得分之和的相关系数。得分率低于一半的题目标为红色。</p>\n"
                       "<table>\n<tr><th>题号</th><th>题型</th><th>满分</th><th>平均分</th>"
                       "<th>难度</th><th>区分度</th></tr>\n");
    for (const ItemStatistics& item : room.items) {
        page +=
            QStringLiteral("<tr%1><td>%2</td><td class=\"text\">%3</td><td>%4</td><td>%5</td>"
                           "<td>%6</td><td>%7</td></tr>\n")
                .arg(item.difficulty < 0.5 ? QStringLiteral(" class=\"hard\"") : QString())
                .arg(item.number)
                .arg(htmlText(item.typeName), QString::number(item.fullMark, 'g', 7),
                     QString::number(item.mean, 'f', 2), QString::number(item.difficulty, 'f', 2),
                     item.discrimination ? QString::number(*item.discrimination, 'f', 2)
                                         : QStringLiteral("—"));
    }
    page += QStringLiteral("</table>\n");
    // The failed list appears only when the statistics count failures, and its rows follow the
    // sheet's ticket order.
    if (room.failed > 0) {
        page += QStringLiteral(
            "<h2>评分失败的考生</h2>\n<table>\n<tr><th>准考证号</th><th>原因</th></tr>\n");
        for (const StudentScore& s : sheet.students)
            if (!s.graded)
                page += QStringLiteral(
                            "<tr><td class=\"text\">%1</td><td class=\"text\">%2</td></tr>\n")
                            .arg(htmlText(s.ticket), htmlText(s.reason));
        page += QStringLiteral("</table>\n");
    }
    page += QStringLiteral("</body>\n</html>\n");
    // The page is encoded as UTF-8 to match the charset declared in its head.
    return page.toUtf8();
}

} // namespace nv::batch

// report.html: the room's page for the teacher. The histogram of the totals and the difficulty of
// every question are drawn with Qt Charts into SVG and embedded in the page; a table lists every
// question's full mark, mean, difficulty and discrimination, hardest first, and the students whose
// grading failed with the reason. Drawing needs a QApplication (any platform, offscreen works).
#pragma once
#include "item_analysis.h"
#include "score_sheet.h"
#include <QByteArray>

namespace nv::batch {

// The SVG drawings of the two charts.
QByteArray histogramSvg(const RoomStatistics& room);
QByteArray difficultySvg(const RoomStatistics& room);

QByteArray reportPage(const ScoreSheet& sheet, const RoomStatistics& room, const QString& title);

} // namespace nv::batch

// Item statistics of a room over its graded students: per question the difficulty (mean score /
// full mark) and the discrimination (the correlation of the question's score with the rest of the
// paper, the sum of the student's other question scores), and the histogram of the totals.
#pragma once
#include "score_sheet.h"
#include <QList>
#include <optional>

namespace nv::batch {

struct ItemStatistics {
    int number = 0;
    QString typeName;
    double fullMark = 0;
    double mean = 0;
    double difficulty = 0; // mean / full mark, 0 (nobody scored) .. 1 (everybody full)
    // Pearson correlation with the rest of the paper; empty when either side does not vary.
    std::optional<double> discrimination;
};

struct RoomStatistics {
    int students = 0; // graded students the statistics are over
    int failed = 0;
    double fullTotal = 0; // sum of the full marks
    double meanTotal = 0;
    QList<ItemStatistics> items; // hardest (lowest difficulty) first, then by number
    QList<int> histogram;        // counts of totals in ten equal bins of 0 .. fullTotal
};

// An unreadable score counts as 0.
RoomStatistics analyseRoom(const ScoreSheet& sheet);

// Pearson correlation of two equally long series; empty when either has no variance.
std::optional<double> correlation(const QList<double>& x, const QList<double>& y);

} // namespace nv::batch

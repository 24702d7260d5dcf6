/*
 * Computes a room's item statistics from its score sheet. correlation is a two-pass Pearson
 * coefficient that gives no value for a series that is too short, of unequal length, or without
 * spread. analyseRoom counts failed students; for the graded ones it gathers each question's full
 * mark, every student's sum of question scores, and each question's mean, difficulty and its
 * correlation with the rest of the paper. Items are then ordered hardest first, and the totals are
 * binned into ten buckets.
 */
#include "item_analysis.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nv::batch {

// First pass gives the means; second pass sums the centred products and squares.
std::optional<double> correlation(const QList<double>& x, const QList<double>& y)
{
    const qsizetype n = x.size();
    if (n < 2 || y.size() != n)
        return std::nullopt;
    double mx = 0, my = 0;
    for (qsizetype i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= double(n);
    my /= double(n);
    double sxy = 0, sxx = 0, syy = 0;
    for (qsizetype i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    // A (nearly) constant series has no correlation, e.g. every student scoring 2 gives sxx = 0.
    if (sxx <= 1e-12 || syy <= 1e-12)
        return std::nullopt;
    return sxy / std::sqrt(sxx * syy);
}

RoomStatistics analyseRoom(const ScoreSheet& sheet)
{
    RoomStatistics room;
    // Per question: its full mark and type, and each graded student's score in it.
    std::map<int, ItemStatistics> items;
    QList<const StudentScore*> graded;
    for (const StudentScore& s : sheet.students) {
        if (!s.graded) {
            ++room.failed;
            continue;
        }
        graded.append(&s);
        for (const QuestionScore& q : s.questions) {
            // The map keeps questions in ascending number order, which the stable sort below keeps
            // for equal difficulties.
            ItemStatistics& item = items[q.number];
            item.number = q.number;
            item.typeName = q.typeName;
            // The full mark is the largest one any graded student's row gives for that question.
            item.fullMark = std::max(item.fullMark, q.fullMark);
        }
    }
    room.students = int(graded.size());
    for (const auto& [number, item] : items)
        room.fullTotal += item.fullMark;

    // A question missing from a student's list counts as 0.
    auto score = [](const StudentScore& s, int number) {
        for (const QuestionScore& q : s.questions)
            if (q.number == number)
                return q.obtained.value_or(0.0);
        return 0.0;
    };
    QList<double> sums;
    for (const StudentScore* s : graded) {
        // The rest score uses this sum of question scores, while meanTotal uses the sheet's total.
        double sum = 0;
        for (const QuestionScore& q : s->questions)
            sum += q.obtained.value_or(0.0);
        sums.append(sum);
        room.meanTotal += s->total;
    }
    if (room.students > 0)
        room.meanTotal /= room.students;

    for (auto& [number, item] : items) {
        QList<double> own, rest;
        for (qsizetype i = 0; i < graded.size(); ++i) {
            const double x = score(*graded[i], number);
            own.append(x);
            // Rest of the paper, e.g. a sum of 14 with 3 in this question gives 11.
            rest.append(sums[i] - x);
        }
        double mean = 0;
        for (double x : own)
            mean += x;
        item.mean = own.isEmpty() ? 0 : mean / double(own.size());
        item.difficulty = item.fullMark > 0 ? item.mean / item.fullMark : 0;
        item.discrimination = correlation(own, rest);
        room.items.append(item);
    }
    std::stable_sort(room.items.begin(), room.items.end(),
                     [](const ItemStatistics& a, const ItemStatistics& b) {
                         return a.difficulty < b.difficulty;
                     });

    room.histogram = QList<int>(10, 0);
    for (const StudentScore* s : graded) {
        // E.g. fullTotal 50 and total 37 gives 7.4, bin 7; a full 50 gives 10, clamped into the
        // last bin; a negative total goes into bin 0.
        int bin = room.fullTotal > 0 ? int(s->total / room.fullTotal * 10) : 0;
        room.histogram[std::clamp(bin, 0, 9)] += 1;
    }
    return room;
}

} // namespace nv::batch

/*
 * Merges shard sheets in the given order, keeping each ticket's first row and recording later ones
 * as duplicates, then sorts rows by ticket. Missing shards are listed first, then expected tickets
 * without a row.
 */
#include "merge.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace nv::batch {

MergeResult mergeSheets(const QList<NamedSheet>& sheets, const QStringList& roomTickets)
{
    MergeResult result;
    QHash<QString, QString> seenIn; // ticket -> folder of its sheet
    QSet<int> shardsSeen;
    int shardCount = 0;
    QStringList expected = roomTickets;
    for (const NamedSheet& named : sheets) {
        for (const StudentScore& row : named.sheet.students) {
            const auto seen = seenIn.constFind(row.ticket);
            if (seen != seenIn.constEnd()) {
                result.duplicates
                    << QStringLiteral("%1: %2 and %3").arg(row.ticket, *seen, named.folder);
                continue;
            }
            seenIn.insert(row.ticket, named.folder);
            result.sheet.students.append(row);
        }
        // A count above 0 marks a shard sheet; the largest count sets which indices 0 .. count-1
        // are expected.
        if (named.sheet.shard.count > 0) {
            shardCount = std::max(shardCount, named.sheet.shard.count);
            shardsSeen.insert(named.sheet.shard.index);
            expected += named.sheet.shard.tickets;
        }
    }
    std::sort(result.sheet.students.begin(), result.sheet.students.end(),
              [](const StudentScore& a, const StudentScore& b) { return a.ticket < b.ticket; });
    for (int i = 0; i < shardCount; ++i)
        if (!shardsSeen.contains(i))
            result.missing << QStringLiteral("shard %1/%2").arg(i).arg(shardCount);
    expected.sort();
    // Sorted and deduplicated so each missing ticket is named once, in order.
    expected.removeDuplicates();
    for (const QString& ticket : expected)
        if (!seenIn.contains(ticket))
            result.missing << ticket;
    return result;
}

} // namespace nv::batch

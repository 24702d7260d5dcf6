// Joins the sheets of a centre's shards into one: a ticket found in two sheets refuses the merge;
// a shard without a sheet and a ticket of a shard (or, given the room, of the room) without a row
// are named as missing. The merged sheet is the whole centre's (no shard).
#pragma once
#include "score_sheet.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace nv::batch {

struct NamedSheet {
    QString folder; // where it was read, for the messages
    ScoreSheet sheet;
};

struct MergeResult {
    ScoreSheet sheet;
    QStringList duplicates; // "TICKET: FOLDER-A and FOLDER-B"; the merge is refused
    QStringList missing;    // "shard I/N" or a ticket
};

// roomTickets: every ticket the centre has, when known (empty: only the shards' own lists count).
MergeResult mergeSheets(const QList<NamedSheet>& sheets, const QStringList& roomTickets = {});

} // namespace nv::batch

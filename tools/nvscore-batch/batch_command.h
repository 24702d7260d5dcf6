// The two forms of nvscore-batch:
//   nvscore-batch ROOT [--jobs N] [--out DIR] [--resume] [--shard I/N] ...: grades a room
//   nvscore-batch merge DIR... [--out DIR] [--root ROOT]: joins the shards' sheets
// Both write scores.json, scores.csv and report.html into the output folder.
#pragma once
#include <QStringList>
#include <functional>

namespace nv::batch {

// Exit codes.
enum BatchExit {
    ExitAllGraded = 0,
    ExitSomeFailed = 1, // grading: a student failed; merge: duplicates, nothing written
    ExitMissing = 2,    // merge: written, but shards or tickets are missing (named)
    ExitFiles = 3,      // a folder or file could not be read or written
    ExitInterrupted = 130,
    ExitUsage = 64,
};

// args: the program's arguments without the program name. interruptHook receives the function a
// Ctrl-C should call (grading only).
int gradeRoomCommand(const QStringList& args,
                     const std::function<void(std::function<void()>)>& interruptHook);
int mergeCommand(const QStringList& args);

} // namespace nv::batch

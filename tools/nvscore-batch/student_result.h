// One student's row from what their nvscore run left: the exit, the --result-json file and the
// lines the run added to the student's error log NVScore.log.
#pragma once
#include "score_sheet.h"
#include <QByteArray>
#include <QString>

namespace nv::batch {

struct RunEnd {
    bool started = true;
    bool crashed = false; // ended by a signal
    bool timedOut = false;
    int exitCode = 0;
    QString startError; // why it could not be started (the system's reason), when it was not
};

// Graded when the run exited with 0 and left a readable result file; otherwise failed, with the
// last line the run wrote to the error log as the reason (or what ended the run when it wrote
// none). Scores the result file holds are kept even on a failure.
StudentScore studentResult(const QString& ticket, const RunEnd& end, const QByteArray& resultJson,
                           const QString& newLogText);

// The part of the error log a run added: the file's bytes from offset on (all of it when the run
// replaced the file with a shorter one), decoded from GBK. At most the last 64 KiB are read.
QString logAddition(const QString& logPath, qint64 offset);

} // namespace nv::batch

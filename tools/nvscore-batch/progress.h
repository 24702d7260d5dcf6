// What a batch shows while it runs: on a terminal one line redrawn in place with a bar, the count
// done, the ticket being graded and the time left; otherwise one plain line per student.
#pragma once
#include "score_sheet.h"
#include <QElapsedTimer>
#include <QString>
#include <cstdio>

namespace nv::batch {

class Progress {
public:
    // total: the students this run grades; terminal: redraw one line instead of printing lines.
    Progress(int total, bool terminal, std::FILE* out);
    void started(const QString& ticket);
    void finished(const StudentScore& row);
    // Ends the redrawn line and prints the summary.
    void end(bool interrupted);

    // "m:ss" of the time the remaining students take at the pace so far; empty before the first.
    static QString timeLeft(qint64 elapsedMs, int done, int total);

private:
    void draw();

    int total_;
    int done_ = 0;
    int failed_ = 0;
    bool terminal_;
    std::FILE* out_;
    QString current_;
    QElapsedTimer clock_;
};

} // namespace nv::batch

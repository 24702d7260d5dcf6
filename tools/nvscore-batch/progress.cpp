/*
 * Reports a batch's progress to one output stream, counting done and failed students for the
 * redrawn bar and the closing summary. The constructor starts the clock. started records the
 * ticket now being graded. finished counts the row, and end prints the summary. On a terminal,
 * started and finished redraw a single line in place using a carriage return and an erase-line
 * escape, and failures are printed above that line. Otherwise finished prints one flushed line per
 * student.
 */
#include "progress.h"

namespace nv::batch {

Progress::Progress(int total, bool terminal, std::FILE* out)
    : total_(total), terminal_(terminal), out_(out)
{
    clock_.start();
}

QString Progress::timeLeft(qint64 elapsedMs, int done, int total)
{
    if (done <= 0)
        return {};
    // Projects the pace so far onto the remaining students and rounds up to whole seconds.
    // Example: 60000 ms elapsed with 4 of 10 done gives 60000*6/4 = 90000 ms, then
    // (90000+999)/1000 = 90 s, shown as "1:30".
    const qint64 seconds = (elapsedMs * (total - done) / done + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void Progress::started(const QString& ticket)
{
    current_ = ticket;
    if (terminal_)
        draw();
}

void Progress::finished(const StudentScore& row)
{
    ++done_;
    if (!row.graded)
        ++failed_;
    if (terminal_) {
        if (!row.graded) {
            // Erasing the bar line first keeps the failure message from mixing with the half-drawn
            // bar; draw then starts the bar again on the next line.
            std::fprintf(out_, "\r\033[K%s failed: %s\n", qUtf8Printable(row.ticket),
                         qUtf8Printable(row.reason));
        }
        draw();
        return;
    }
    if (row.graded)
        std::fprintf(out_, "%d/%d %s graded %s\n", done_, total_, qUtf8Printable(row.ticket),
                     qUtf8Printable(QString::number(row.total, 'g', 7)));
    else
        std::fprintf(out_, "%d/%d %s failed: %s\n", done_, total_, qUtf8Printable(row.ticket),
                     qUtf8Printable(row.reason));
    std::fflush(out_);
}

void Progress::draw()
{
    constexpr int width = 30;
    // Example: 7 of 20 done gives 7*30/20 = 10 filled cells. A total of 0 shows a full bar and
    // avoids dividing by zero.
    const int filled = total_ > 0 ? done_ * width / total_ : width;
    const QString bar =
        QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('.'));
    const QString left = timeLeft(clock_.elapsed(), done_, total_);
    std::fprintf(out_, "\r\033[K[%s] %d/%d  %s%s", qUtf8Printable(bar), done_, total_,
                 qUtf8Printable(current_),
                 left.isEmpty() ? "" : qUtf8Printable(QStringLiteral("  %1 left").arg(left)));
    std::fflush(out_);
}

void Progress::end(bool interrupted)
{
    if (terminal_)
        std::fprintf(out_, "\r\033[K");
    // The graded count is derived as done_ minus failed_, since only those two counters are kept.
    std::fprintf(out_, "%s: %d of %d graded, %d failed\n", interrupted ? "interrupted" : "done",
                 done_ - failed_, total_, failed_);
    std::fflush(out_);
}

} // namespace nv::batch

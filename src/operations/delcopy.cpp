// Delcopy: copies a folder tree (files with their hidden and read-only flags), or deletes one,
// reporting each failed file in the run trace.
#include "operations/base.h"

#include "operations/winop_trace.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "run/system_formats.h"

namespace nv {

namespace {

// When a folder holds more subfolders than this, SubscriptOutOfRange is thrown before any of them
// is visited. The catch below then makes the call fail.
constexpr int MaxSubfolders = 50;

QString join(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('\\') + name;
}

void traceStamped(const QString& message)
{
    // Each trace line is the message followed by the time and then the date, both read from the
    // program clock.
    const QDateTime now = clock().now();
    winopTrace(message + LongTimeText(now.time()) + QStringLiteral("  ")
               + ShortDateText(now.date()));
}

} // namespace

// Writes three stamped trace lines: a fixed header, the error number, then the caller's
// description.
void Base::writeDelcopyError(const QString& third, int number)
{
    traceStamped(QStringLiteral("错误产生于Delcopy函数：  "));
    traceStamped(QStringLiteral("错误号为：") + QString::number(number) + QStringLiteral("  "));
    traceStamped(third);
}

bool Base::Delcopy(const QString& source, const QString& target)
{
    // An empty target selects deleting source; any other target selects copying source into it.
    const bool copying = !target.isEmpty();
    bool ok = true;
    // Only deletion consults refusedAsProtected, and a refused source fails at once.
    if (!copying && refusedAsProtected(source))
        return false;
    try {
        if (copying && !existsAsWritten(target, SearchClass::FolderHidden))
            createFolder(target);
        const QStringList files =
            findEntries(join(source, QStringLiteral("*")), SearchClass::Hidden);
        for (const QString& name : files) {
            const QString from = join(source, name);
            const QString to = copying ? join(target, name) : QString();
            if (copying) {
                try {
                    // A failed copy is retried once after the target's flags are set to Normal. A
                    // second failure is traced, makes the result false and skips just that file.
                    copyFile(from, to);
                } catch (const RunError&) {
                    try {
                        setAttributes(to, attr::Normal);
                        copyFile(from, to);
                    } catch (const RunError& e) {
                        writeDelcopyError(QStringLiteral("错误描述为：拷贝") + from
                                              + QStringLiteral("为") + to
                                              + QStringLiteral("时失败！  "),
                                          e.number());
                        ok = false;
                        continue;
                    }
                }
                // The Directory bit is masked out of the target's flags. At most one flag is
                // carried over from the source, and Hidden wins when the source has both.
                const uint32_t a = getAttributes(from);
                const uint32_t kept = getAttributes(to) & ~attr::Directory;
                if (a & attr::Hidden)
                    setAttributes(to, kept | attr::Hidden);
                else if (a & attr::ReadOnly)
                    setAttributes(to, kept | attr::ReadOnly);
            } else {
                try {
                    setAttributes(from, attr::Normal);
                    deleteFile(from);
                } catch (const RunError& e) {
                    writeDelcopyError(QStringLiteral("错误描述为：删除") + from
                                          + QStringLiteral("文件时失败！  "),
                                      e.number());
                    ok = false;
                }
            }
        }

        QStringList subfolders;
        const QStringList entries =
            findEntries(join(source, QStringLiteral("*")), SearchClass::FolderHidden);
        for (int i = 0; i < entries.size(); ++i) {
            const QString& name = entries[i];
            // Subfolders are collected in full before any recursion; "." and ".." and entries that
            // are not folders are skipped.
            if (name == QLatin1String(".") || name == QLatin1String("..")
                || !isFolder(join(source, name)))
                continue;
            if (subfolders.size() == MaxSubfolders)
                throw RunError(err::SubscriptOutOfRange);
            subfolders << name;
        }
        for (const QString& name : subfolders) {
            // A failing subfolder makes the result false, but the remaining subfolders are still
            // processed.
            if (!Delcopy(join(source, name), copying ? join(target, name) : QString()))
                ok = false;
        }

        if (copying) {
            // The folder's own flags come last: a read-only folder would refuse its files here.
            if (existsAsWritten(source, SearchClass::FolderHidden) || isFolder(source))
                setAttributes(target, getAttributes(source) & (attr::Hidden | attr::ReadOnly));
        } else if (existsAsWritten(source, SearchClass::FolderHidden) || isFolder(source)) {
            // In delete mode the folder itself goes last, after its files and subfolders, with its
            // flags cleared first.
            setAttributes(source, attr::Normal);
            removeFolder(source);
        }
    } catch (const RunError& e) {
        writeDelcopyError(QStringLiteral("错误描述为：") + e.description() + QStringLiteral("  "),
                          e.number());
        return false;
    } catch (const std::exception& e) {
        writeDelcopyError(
            QStringLiteral("错误描述为：") + QString::fromUtf8(e.what()) + QStringLiteral("  "), 0);
        return false;
    }
    return ok;
}

} // namespace nv

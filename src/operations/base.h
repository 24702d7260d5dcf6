// The Windows-operation component: carries out a Windows-operation convention (one required state
// of the student folder per line) by testing each state and making it hold when it does not, and
// offers the folder and shell-file helpers that answer generation and the Office graders use.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "operations/core/convention.h"

namespace nv {

using core::ConventionItem;

class Base {
public:
    // Inputs of a run; each run sets all four again.
    void setOldSysDate(const QDateTime& value) { oldSysDate_ = value.date(); }
    void setOldSysDate(const QDate& value) { oldSysDate_ = value; }
    void setTestPath(const QString& value);
    void setAnsCont(const QString& value) { ansCont_ = value; }
    void setGetTotalScore(float value) { getTotalScore_ = value; }
    QDate OldSysDate() const { return oldSysDate_; }
    QString TestPath() const { return testPath_; }
    QString AnsCont() const { return ansCont_; }
    float GetTotalScore() const { return getTotalScore_; }
    QString ShowErr() const { return showErr_; }
    // The system date read back after the last day line (midnight of that date).
    QDateTime Timers() const { return timers_; }

    // Carries out AnsCont against TestPath; errors of single steps are ignored. Always 0.
    int16_t ping();

    // Creates the folder and every missing parent; the first level (the drive) is never created.
    bool MakePath(const QString& strDirName);
    // One shell operation: 0 delete (to the trash when IsRecycle), 1 copy, 2 move, 3 rename.
    // Copies and moves onto an existing name pick a free "复件 " name, as the shell does.
    bool fBooFileCopyMove(const QString& strSource, const QString& strTarget, int16_t dFiletype,
                          bool IsRecycle);
    // 2: the NT family (the value this system reports on every Linux desktop).
    int16_t PlatformName() const { return 2; }
    // Folder of a path ("/" counts as "\"); the current folder when there is no separator.
    QString GetPathName(const QString& strFilename) const;
    // Copies the folder tree source into target, or deletes it when target is empty; failures
    // are written to the run trace and give false.
    bool Delcopy(const QString& source, const QString& target);

private:
    void carryOut(const ConventionItem& item);
    void carryOutDayLine(const ConventionItem& item);
    void carryOutDesktopShortcut(const ConventionItem& item);
    void carryOutFolderShortcut(const ConventionItem& item);
    void carryOutCommand(const ConventionItem& item);
    bool makeShortcut(const QString& linkFile, const QString& target, const QString& writtenTarget);
    // Deletes and moves never take a drive root, "/", the home folder or a folder holding the
    // student or program folder; a refusal is traced and true returned.
    bool refusedAsProtected(const QString& path);

    void commandRd(const QString& path);
    void commandMd(const QString& path);
    void commandDel(const QString& path);
    void commandReturn(const QString& path, bool fileFlag);
    void commandRecycled(const QString& path, bool fileFlag, bool toTrash);
    void commandFilecont(const QString& file, const QString& content);
    void commandScreensafe(const QString& name, const QString& seconds);
    void commandAttrib(const QString& path, const QString& tokens, bool fileFlag);
    void commandRen(const QString& source, const QString& target, bool fileFlag);
    void commandMove(const QString& source, const QString& target, bool fileFlag);
    void commandCopy(const QString& source, const QString& target, bool fileFlag);
    void commandFilelen(const QString& file, const QString& size);
    void commandFiletime(const QString& file, const QString& selector, const QString& date);

    void setAttribs(const QString& path, const QString& tokens, bool folder);
    void makeStubFile(const QString& path);
    void makeSizedFile(const QString& path, int32_t length);
    void makeDatedFile(const QString& path, const QDate& date);
    void writeDelcopyError(const QString& third, int number);

    QDate oldSysDate_;
    QString testPath_;
    QString ansCont_;
    float getTotalScore_ = 0;
    QString showErr_;
    QDateTime timers_{QDate(1899, 12, 30), QTime(0, 0)};

    // Carried from one filelen / filetime line to the next within a run.
    int32_t sizedLength_ = 0;
    QDate comparisonDate_{1899, 12, 30};
};

// Whether a path text names a place from the root ("X:..." or "\..."/"/..."); commands ignore
// paths that would otherwise land relative to the program's current folder.
bool isRootedPath(const QString& path);

} // namespace nv

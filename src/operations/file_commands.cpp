// The folder and file commands of a convention: each tests whether its state holds and, when it
// does not, makes it hold. Failed single steps are ignored: the state stays as it was.
#include "operations/base.h"

#include "operations/base_strings.h"
#include "operations/convention_numbers.h"
#include "operations/winop_trace.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "run/attempt.h"
#include "run/convert.h"
#include "run/shell_helpers.h"

namespace nv {

namespace {

// The content is written as a single line through writeLines.
void writeTextFile(const QString& path, const QString& content) { writeLines(path, {content}); }

// A small file of its own at path, its folder made first.
void writeStubFile(Base& base, const QString& path)
{
    // The parent folder is made first so the write has somewhere to go; a failed write is
    // swallowed by attempt.
    base.MakePath(base.GetPathName(path));
    attempt([&] { writeTextFile(path, QStringLiteral("AA")); });
}

enum class FileRelocation { Rename, Move };

// The file branch of "ren" and "move": makes "source gone, target there" hold. Nothing changes
// when that holds already. Otherwise the source is copied to the target and then deleted, with
// two differences between the words:
//   ren   a target already there stays and only the source goes; without a source the target
//         is made as a small file of its own
//   move  without a source a stub file is made first, and moved
void relocateFile(Base& base, const QString& source, const QString& target, FileRelocation kind)
{
    if (!existsAsWritten(source, SearchClass::Normal)
        && existsAsWritten(target, SearchClass::Normal))
        return;
    const bool sourceThere = existsAsWritten(source, SearchClass::Hidden);
    if (kind == FileRelocation::Rename && existsAsWritten(target, SearchClass::Hidden)) {
        if (sourceThere)
            attempt([&] { deleteFile(source); });
        return;
    }
    if (!sourceThere && kind == FileRelocation::Rename) {
        base.MakePath(base.GetPathName(target));
        attempt([&] { writeTextFile(target, QStringLiteral("dsf")); });
        return;
    }
    if (!sourceThere)
        writeStubFile(base, source);
    base.MakePath(base.GetPathName(target));
    // The source goes only once its copy is in place, so a failed copy loses nothing.
    if (attempt([&] { copyFile(source, target); }))
        attempt([&] { deleteFile(source); });
}

} // namespace

void Base::commandRd(const QString& path)
{
    winopTrace(QStringLiteral("正在评删除目录操作......"));
    // Only a rooted path naming an existing folder that refusedAsProtected does not refuse is
    // removed, and a failed removal is swallowed.
    if (!isRootedPath(path) || !existsAsWritten(path, SearchClass::Folder)
        || refusedAsProtected(path))
        return;
    attempt([&] { removeFolder(path); });
}

void Base::commandMd(const QString& path)
{
    winopTrace(QStringLiteral("正在评建立文件夹操作......"));
    if (!isRootedPath(path) || existsAsWritten(path, SearchClass::Folder))
        return;
    MakePath(path);
}

void Base::commandDel(const QString& path)
{
    winopTrace(QStringLiteral("正在评删除文件操作......"));
    if (!isRootedPath(path) || !existsAsWritten(path, SearchClass::Normal))
        return;
    // This trace line is written before the delete is tried, so it appears even when the deletion
    // then fails.
    winopTrace(QStringLiteral("删除了"));
    attempt([&] { deleteFile(path); });
}

void Base::commandReturn(const QString& path, bool fileFlag)
{
    if (!isRootedPath(path))
        return;
    // fileFlag chooses between a file holding its own path as content, with its parent made first,
    // and the folder itself. Either is skipped when the existence test already finds it.
    if (fileFlag) {
        if (existsAsWritten(path, SearchClass::ReadOnlyHidden))
            return;
        MakePath(GetParentPath(path));
        attempt([&] { writeTextFile(path, path); });
    } else if (!existsAsWritten(path, SearchClass::FolderReadOnlyHidden)) {
        MakePath(path);
    }
}

void Base::commandRecycled(const QString& path, bool fileFlag, bool toTrash)
{
    if (!isRootedPath(path))
        return;
    const bool present = fileFlag ? existsAsWritten(path, SearchClass::HiddenSystem)
                                  : existsAsWritten(path, SearchClass::FolderHidden);
    // A present path is passed to fBooFileCopyMove with an empty target and 0, with toTrash passed
    // on unchanged.
    if (present)
        fBooFileCopyMove(path, QString(), 0, toTrash);
}

void Base::commandFilecont(const QString& file, const QString& content)
{
    winopTrace(QStringLiteral("正在生成文件内容操作......"));
    // Only a relative path is refused; the content is written whether or not the file exists
    // already.
    if (!isRootedPath(file))
        return;
    MakePath(GetPathName(file));
    attempt([&] { writeTextFile(file, content); });
}

void Base::commandScreensafe(const QString& name, const QString& secondsText)
{
    const int32_t seconds = conventionNumber32(Val(secondsText));
    // A failure inside SetScreenSaver is swallowed by attempt.
    attempt([&] { SetScreenSaver(name, seconds); });
}

void Base::commandAttrib(const QString& path, const QString& tokens, bool fileFlag)
{
    winopTrace(QStringLiteral("正在处理ATTRIB命令....."));
    if (!isRootedPath(path))
        return;
    if (fileFlag) {
        const QString name = GetFileName(path);
        // The parent is the path with the name removed after a backslash and then after a slash,
        // so either separator works.
        QString parent = ReplaceAll(path, QLatin1Char('\\') + name, QString());
        parent = ReplaceAll(parent, QLatin1Char('/') + name, QString());
        MakePath(parent);
        // A file that is not found is created first, so that setAttribs has something to work on.
        if (!existsAsWritten(path, SearchClass::All))
            attempt([&] { writeTextFile(path, QStringLiteral("s")); });
        setAttribs(path, tokens, false);
    } else {
        MakePath(path);
        setAttribs(path, tokens, true);
    }
}

void Base::setAttribs(const QString& path, const QString& tokens, bool folder)
{
    // Tokens are split on single blanks, capped at 32, and empty ones from doubled blanks are
    // skipped. All flags are set to Normal first; if that fails, no token is applied. Example: "+h
    // -r" sets Hidden, and "-r" has nothing left to clear.
    QStringList list = TrimBlanks(tokens).split(QLatin1Char(' '));
    if (list.size() > 32)
        list = list.mid(0, 32);
    if (!attempt([&] { setAttributes(path, attr::Normal); }))
        return;
    for (const QString& token : list) {
        if (token.isEmpty())
            continue;
        // Each token runs in its own attempt, so one failing token does not stop the rest. The
        // flags are read afresh per token.
        attempt([&] {
            uint32_t current = getAttributes(path);
            if (folder)
                current &= ~attr::Directory;
            uint32_t bit = 0;
            // The last character picks the flag, H, S, R or A in either case; the first character
            // decides between '-' to clear and '+' to set. A change is written only when the bit
            // differs.
            const QChar letter = token.back().toUpper();
            if (letter == QLatin1Char('H'))
                bit = attr::Hidden;
            else if (letter == QLatin1Char('S'))
                bit = attr::System;
            else if (letter == QLatin1Char('R'))
                bit = attr::ReadOnly;
            else if (letter == QLatin1Char('A'))
                bit = attr::Archive;
            if (!bit)
                return;
            if (token.front() == QLatin1Char('-') && (current & bit))
                setAttributes(path, current & ~bit);
            else if (token.front() == QLatin1Char('+') && !(current & bit))
                setAttributes(path, current | bit);
        });
    }
}

void Base::makeStubFile(const QString& path) { writeStubFile(*this, path); }

void Base::commandRen(const QString& source, const QString& target, bool fileFlag)
{
    winopTrace(QStringLiteral("正在评改名的操作......"));
    winopTrace(fileFlag ? QStringLiteral("正在评改文件名的操作......")
                        : QStringLiteral("正在评改目录名的操作......"));
    if (!isRootedPath(source) || !isRootedPath(target))
        return;
    if (fileFlag) {
        relocateFile(*this, source, target, FileRelocation::Rename);
        return;
    }
    // A folder rename carries no entries across: the target is made when missing and the source
    // removed through attempt.
    if (!existsAsWritten(source, SearchClass::Folder)
        && existsAsWritten(target, SearchClass::Folder))
        return;
    if (!existsAsWritten(target, SearchClass::Folder))
        MakePath(target);
    if (existsAsWritten(source, SearchClass::Folder))
        attempt([&] { removeFolder(source); });
}

void Base::commandMove(const QString& source, const QString& target, bool fileFlag)
{
    winopTrace(QStringLiteral("正在评移动文件或文件夹的操作......"));
    winopTrace(fileFlag ? QStringLiteral("正在评改移动文件的操作......")
                        : QStringLiteral("正在评移动文件夹的操作......"));
    if (!isRootedPath(source) || !isRootedPath(target))
        return;
    if (fileFlag) {
        relocateFile(*this, source, target, FileRelocation::Move);
        return;
    }
    if (!existsAsWritten(source, SearchClass::Folder)
        && existsAsWritten(target, SearchClass::Folder))
        return;
    winopTrace(QStringLiteral("正在准备建立文件夹的操作......") + target);
    if (!existsAsWritten(target, SearchClass::Folder))
        MakePath(target);
    winopTrace(QStringLiteral("正在删除文件夹的操作......") + source);
    // After the protected check, removeFolder is tried, and Delcopy with an empty target then
    // deletes whatever tree remains at source.
    if (existsAsWritten(source, SearchClass::Folder) && !refusedAsProtected(source)) {
        attempt([&] { removeFolder(source); });
        Delcopy(source, QString());
    }
}

void Base::commandCopy(const QString& source, const QString& target, bool fileFlag)
{
    winopTrace(QStringLiteral("正在评拷贝的操作......"));
    winopTrace(fileFlag ? QStringLiteral("正在评拷贝文件的操作......")
                        : QStringLiteral("正在评拷贝文件夹的操作......"));
    if (!isRootedPath(source) || !isRootedPath(target))
        return;
    if (fileFlag) {
        // A file copy is skipped only when both ends already exist. Both parent folders are made,
        // and a missing source becomes a stub so that there is something to copy.
        if (existsAsWritten(source, SearchClass::Normal)
            && existsAsWritten(target, SearchClass::Normal))
            return;
        MakePath(GetPathName(source));
        MakePath(GetPathName(target));
        if (!existsAsWritten(source, SearchClass::Hidden))
            makeStubFile(source);
        attempt([&] { copyFile(source, target); });
        return;
    }
    // A folder copy only makes sure that both folders exist; no entries are copied.
    if (existsAsWritten(source, SearchClass::Folder)
        && existsAsWritten(target, SearchClass::Folder))
        return;
    if (!existsAsWritten(target, SearchClass::Folder))
        MakePath(target);
    if (!existsAsWritten(source, SearchClass::Folder))
        MakePath(source);
}

} // namespace nv

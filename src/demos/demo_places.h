// Where a question's demonstration movie lies: the level and subject folders, the local media
// store, the exam server's share and a CD-ROM, and which file of a movie is there (the ".Swf", or a
// video of the same name when the ".Swf" is missing).
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

namespace nv {

// GradeDesc with "1B" read as "1A"; with the variant flag (field 13) "1A" becomes "1AJH".
QString DemoLevel(const QString& gradeDesc, bool variant);
// The subject folder: the question type's C_TestStyle, or "PC技术" for subject code 5.
QString DemoSubject(const QString& testStyle, int16_t examKind);

// "MediaFile\<level>\<subject>" (the sub-path the copy and the places share).
QString DemoSubPath(const QString& level, const QString& subject);
// program folder + "\..\MediaFile\<level>\<subject>\<file>" (path text).
QString LocalDemoPath(const QString& programFolder, const QString& subPath, const QString& file);
// "\\<server>\等级考试\<sub-path>\<file>" (path text, mapped by ShareNativePath).
QString ServerDemoPath(const QString& server, const QString& subPath, const QString& file);

// The native folder of a share "\\<server>\<share>": setting "Shares/<server>/<share>" of
// nvscore.ini, else "/mnt/<server>/<share>".
QString ShareRoot(const QString& server, const QString& share);
// A path text "\\server\share\rest" as a native path below the share's root; other path texts go
// through nativePath. shareRoot receives the share's root (empty for other texts).
QString ShareNativePath(const QString& pathText, QString* shareRoot = nullptr);

// The extensions of video movies tried, in order, when the ".Swf" is missing.
const QStringList& VideoExtensions();
// The file that plays for a movie path (a ".Swf" path text, native or not), as a native path:
// the movie itself when it exists as a file, else the first existing video of the same name; empty
// when none exists.
QString ExistingMovie(const QString& nativeMoviePath);

} // namespace nv

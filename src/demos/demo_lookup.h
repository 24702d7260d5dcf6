// Finding, copying and playing a question's demonstration movie (the report window's "操作演示"
// and whether it is enabled). Places are tried in order: the local media store, the exam server's
// share (copied into the local store once), a CD-ROM. Boxes and the player go through DemoScreen,
// so the rules run without windows.
#pragma once
#include "demos/demo_run.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace nv {

// What the look-up shows: its message boxes and the player.
class DemoScreen {
public:
    virtual ~DemoScreen() = default;
    virtual void errorBox(const QString& text, const QString& title) = 0;
    virtual void informationBox(const QString& text, const QString& title) = 0;
    // Plays the movie at moviePath (native) with the question text (rich text); returns when the
    // player is closed.
    virtual void play(const QString& moviePath, const QString& questionTitle) = 0;
};

class ModViewDemo {
public:
    ModViewDemo(DemoRun run, DemoScreen& screen);

    // I_RecNo and C_TestStyle of the question from the grading database; false without a row or
    // on an error (logged with code 4), leaving recNo and subjectName as they were.
    bool GetRecNoAndSubjectName(int questionNo, QString& recNo, QString& subjectName);
    // Creates every missing folder along the path text; errors are logged ("[MakePath]:").
    bool MakePath(const QString& path);
    // Makes sure the movie is in the local media store, copying it from the server's share;
    // false with message set to the reason.
    bool CopyDemoFile(const QString& server, const QString& fileName, const QString& subPath,
                      QString& message);
    void PlayExameDemo(int questionNo);
    bool DemoExists(int questionNo);
    // M_Title of the question from the question bank; empty when Null or missing.
    QString GetQuestionTitle(int questionNo);

    // The CD-ROM roots probed and the free space (KB) of the program's volume; tests put their
    // own in place of the mounted volumes.
    std::function<QStringList()> cdromDrives;
    std::function<qint64(const QString&)> diskFreeKB;

private:
    // Steps 1 to 4 shared by playing and the existence check: the level log line, the record
    // number and subject, the server copy. False when the caller must stop.
    struct Found {
        QString level;
        QString subPath;
        QString file;
        QString localPath; // path text
    };
    bool locate(int questionNo, Found& found, bool quietWithoutLevel);
    QString cdromMovie(const Found& found) const;
    void log(const QString& text);

    DemoRun run_;
    DemoScreen& screen_;
};

} // namespace nv

// The ".swf" backend: the Ruffle Flash emulator's web build in a web view. Ruffle, the page and the
// movie are served by a scheme handler ("nvdemo://player/...") from the program's "ruffle" folder
// and the movie file; nothing comes from the network. Frame count and rate come from the movie's
// header; the current frame follows the playing time. Ruffle offers no seeking: GotoFrame(0)
// reloads the movie and holds it at its start, other frames keep the movie where it is.
#pragma once
#include "demos/flash_movie.h"
#include "demos/swf_header.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWebEngineView>

class QWebEngineProfile;

namespace nv {

class RuffleSchemeHandler;

class RuffleMovie : public QWebEngineView, public FlashMovie {
    Q_OBJECT
public:
    explicit RuffleMovie(QWidget* parent = nullptr);
    ~RuffleMovie() override;

    void Movie(const QString& nativePath) override;
    void Play() override;
    void StopPlay() override;
    void GotoFrame(int frame) override;
    int TotalFrames() const override;
    int CurrentFrame() const override;
    bool IsPlaying() const override { return playing_; }

    // Whether the page has loaded Ruffle and the movie (for tests and the log).
    bool pageReady() const { return ready_; }
    // The folder Ruffle is served from: setting Demo/RuffleFolder, else the program folder's
    // "ruffle".
    static QString ruffleFolder();

signals:
    void movieLoaded(bool ok);

private:
    void runScript(const QString& script);
    void startLoading(); // (re)loads the movie into Ruffle from its start
    qint64 playedMs() const;

    RuffleSchemeHandler* handler_ = nullptr;
    QWebEngineProfile* profile_ = nullptr;
    std::optional<SwfHeader> header_;
    bool ready_ = false;
    bool playing_ = false;
    qint64 playedBefore_ = 0; // ms played before the current run
    QElapsedTimer running_;
    QTimer poll_;
};

} // namespace nv

// The movie control of the demonstration player: the members the player uses of the Flash control
// it stands in for. Two backends: Ruffle in a web view for ".swf", Qt Multimedia for video.
#pragma once
#include <QString>

class QWidget;

namespace nv {

class FlashMovie {
public:
    virtual ~FlashMovie() = default;
    virtual void Movie(const QString& nativePath) = 0; // loads the movie
    virtual void Play() = 0;
    virtual void StopPlay() = 0; // holds the movie at its current frame
    virtual void GotoFrame(int frame) = 0;
    virtual int TotalFrames() const = 0;
    virtual int CurrentFrame() const = 0;
    virtual bool IsPlaying() const = 0;
};

// A backend is a widget and a movie at once.
struct MovieControl {
    QWidget* widget = nullptr;
    FlashMovie* movie = nullptr;
};

// Ruffle for a ".swf", Qt Multimedia for anything else (".mp4", ".webm", ".mkv").
MovieControl CreateMovieControl(const QString& nativePath, QWidget* parent);

// Call once before the QApplication exists: the web engine's share of OpenGL contexts, its sandbox
// (off only when running as root, where it cannot start) and the player's local URL scheme.
void PrepareFlashBackend();

} // namespace nv

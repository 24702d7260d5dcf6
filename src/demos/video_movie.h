// The video backend: a movie of the same name as the ".Swf" with ".mp4", ".webm" or ".mkv",
// played by Qt Multimedia. Frames are position × frame rate (the stream's, else 25 per second);
// GotoFrame seeks.
#pragma once
#include "demos/flash_movie.h"

#include <QVideoWidget>

class QMediaPlayer;
class QAudioOutput;

namespace nv {

class VideoMovie : public QVideoWidget, public FlashMovie {
    Q_OBJECT
public:
    explicit VideoMovie(QWidget* parent = nullptr);
    ~VideoMovie() override;

    // Loads the movie and waits (at most 10 s) until its length is known.
    void Movie(const QString& nativePath) override;
    void Play() override;
    void StopPlay() override;
    void GotoFrame(int frame) override;
    int TotalFrames() const override;
    int CurrentFrame() const override;
    bool IsPlaying() const override;

    double frameRate() const { return frameRate_; }

private:
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    double frameRate_ = 25;
};

} // namespace nv

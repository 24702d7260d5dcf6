/*
 * Plays a video file with QMediaPlayer, drawing into this widget and sounding through its own
 * audio output. Movie blocks until the player knows the length or 10 s pass, then takes the
 * stream's frame rate, or 25 when there is none. Frame numbers are converted to and from the
 * player's millisecond position using that rate.
 */
#include "demos/video_movie.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>
#include <cmath>

namespace nv {

VideoMovie::VideoMovie(QWidget* parent) : QVideoWidget(parent)
{
    setObjectName(QStringLiteral("Flash"));
    setAccessibleName(QStringLiteral("Flash"));
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    player_->setVideoOutput(this);
}

VideoMovie::~VideoMovie() { player_->stop(); }

void VideoMovie::Movie(const QString& nativePath)
{
    // The local loop stops on a loaded, buffered or invalid status, on a positive duration, or on
    // the time limit. User input is held back while it waits.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(player_, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia
            || s == QMediaPlayer::BufferedMedia)
            loop.quit();
    });
    connect(player_, &QMediaPlayer::durationChanged, &loop, [&](qint64 d) {
        if (d > 0)
            loop.quit();
    });
    player_->setSource(QUrl::fromLocalFile(nativePath));
    limit.start(10000);
    // If setSource already made the duration known, any signals have already been emitted, so
    // waiting would last the full 10 s.
    if (player_->duration() <= 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const double rate = player_->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    frameRate_ = rate > 0 ? rate : 25;
}

void VideoMovie::Play() { player_->play(); }
void VideoMovie::StopPlay() { player_->pause(); }

void VideoMovie::GotoFrame(int frame)
{
    // At 25 fps, frame 50 maps to 2000 ms. The position is clamped to the duration, and an unknown
    // duration (0 or less) clamps it to 0.
    const qint64 at = static_cast<qint64>(std::llround(frame * 1000.0 / frameRate_));
    player_->setPosition(std::clamp<qint64>(at, 0, std::max<qint64>(0, player_->duration())));
}

int VideoMovie::TotalFrames() const
{
    // For example, 10000 ms at 25 fps gives 250 frames.
    return static_cast<int>(std::llround(player_->duration() * frameRate_ / 1000.0));
}

int VideoMovie::CurrentFrame() const
{
    return static_cast<int>(std::llround(player_->position() * frameRate_ / 1000.0));
}

bool VideoMovie::IsPlaying() const
{
    return player_->playbackState() == QMediaPlayer::PlayingState;
}

} // namespace nv

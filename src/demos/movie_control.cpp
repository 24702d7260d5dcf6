/*
 * Chooses the backend by suffix, ignoring case: "swf" gets a RuffleMovie, anything else a
 * VideoMovie, each parented to parent and returned as both widget and movie.
 */
#include "demos/flash_movie.h"
#include "demos/ruffle_movie.h"
#include "demos/video_movie.h"

#include <QFileInfo>

namespace nv {

MovieControl CreateMovieControl(const QString& nativePath, QWidget* parent)
{
    if (QFileInfo(nativePath).suffix().compare(QStringLiteral("swf"), Qt::CaseInsensitive) == 0) {
        auto* ruffle = new RuffleMovie(parent);
        return {ruffle, ruffle};
    }
    auto* video = new VideoMovie(parent);
    return {video, video};
}

} // namespace nv

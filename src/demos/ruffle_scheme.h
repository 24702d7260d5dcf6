// The local URL scheme of the ".swf" backend: "nvdemo://player/<name>" answers the player page,
// the files of the Ruffle folder (single names only) and "movie.swf", the movie being shown.
// Anything else is refused.
#pragma once
#include <QString>
#include <QWebEngineUrlSchemeHandler>

namespace nv {

inline constexpr char kRuffleScheme[] = "nvdemo";

// Registers the scheme with the web engine; must run before the first web engine object.
void RegisterRuffleScheme();

class RuffleSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    RuffleSchemeHandler(QString ruffleFolder, QObject* parent);
    void setMovie(const QString& nativePath) { movie_ = nativePath; }
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The page that hosts Ruffle.
    static QByteArray playerPage();

private:
    QString folder_;
    QString movie_;
};

} // namespace nv

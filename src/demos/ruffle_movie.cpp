#include "demos/ruffle_movie.h"

#include "demos/ruffle_scheme.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <unistd.h>

namespace nv {

namespace {

Q_LOGGING_CATEGORY(lcRuffle, "nvscore.demos.ruffle")

// What Ruffle writes to the console goes to the program's log category.
class RufflePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override
    {
        if (level == ErrorMessageLevel)
            qCWarning(lcRuffle) << source << line << message;
        else
            qCDebug(lcRuffle) << source << line << message;
    }
};

} // namespace

void PrepareFlashBackend()
{
    // The web engine's sandbox refuses to start as root; only then is it switched off.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterRuffleScheme();
}

QString RuffleMovie::ruffleFolder()
{
    const QString configured = programSetting(QStringLiteral("Demo/RuffleFolder")).trimmed();
    return configured.isEmpty() ? programFolder() + QStringLiteral("/ruffle") : configured;
}

RuffleMovie::RuffleMovie(QWidget* parent) : QWebEngineView(parent)
{
    PrepareFlashBackend();
    setObjectName(QStringLiteral("Flash"));
    setAccessibleName(QStringLiteral("Flash"));
    // A profile of its own, kept in memory: no cache or cookies on disk, the scheme only here.
    profile_ = new QWebEngineProfile(this);
    handler_ = new RuffleSchemeHandler(ruffleFolder(), this);
    profile_->installUrlSchemeHandler(kRuffleScheme, handler_);
    auto* page = new RufflePage(profile_, this);
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->setBackgroundColor(Qt::black);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok) {
            emit movieLoaded(false);
            return;
        }
        startLoading();
    });
    // Ruffle answers its loading with a promise, which a script call cannot wait for: its state
    // is asked for until it is settled.
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, [this] {
        this->page()->runJavaScript(QStringLiteral("window.nvState"), [this](const QVariant& v) {
            const QString state = v.toString();
            if (!poll_.isActive() || (state != u"ready" && state != u"failed"))
                return;
            poll_.stop();
            ready_ = state == u"ready";
            if (ready_) {
                runScript(playing_ ? QStringLiteral("nvPlay()") : QStringLiteral("nvPause()"));
                if (playing_)
                    running_.start(); // the movie's time starts when it shows
            }
            emit movieLoaded(ready_);
        });
    });
}

RuffleMovie::~RuffleMovie()
{
    // The page must go before its profile.
    delete page();
}

void RuffleMovie::runScript(const QString& script)
{
    if (ready_)
        page()->runJavaScript(script);
}

qint64 RuffleMovie::playedMs() const
{
    return playedBefore_ + (running_.isValid() ? running_.elapsed() : 0);
}

void RuffleMovie::Movie(const QString& nativePath)
{
    header_ = ReadSwfHeader(nativePath);
    handler_->setMovie(nativePath);
    ready_ = false;
    playedBefore_ = 0;
    running_.invalidate();
    load(QUrl(QStringLiteral("nvdemo://player/index.html")));
}

void RuffleMovie::Play()
{
    if (playing_)
        return;
    playing_ = true;
    if (ready_)
        running_.start();
    runScript(QStringLiteral("nvPlay()"));
}

void RuffleMovie::StopPlay()
{
    if (!playing_)
        return;
    playedBefore_ = playedMs();
    running_.invalidate();
    playing_ = false;
    runScript(QStringLiteral("nvPause()"));
}

void RuffleMovie::GotoFrame(int frame)
{
    // Ruffle cannot seek: the start is reached by loading the movie again; any other frame
    // leaves the movie where it is, and the position goes on following the playing time.
    if (frame > 0)
        return;
    playedBefore_ = 0;
    running_.invalidate();
    startLoading();
}

void RuffleMovie::startLoading()
{
    ready_ = false;
    page()->runJavaScript(QStringLiteral("nvLoad(%1)").arg(playing_ ? u"true" : u"false"));
    poll_.start();
}

int RuffleMovie::TotalFrames() const { return header_ ? header_->frameCount : 0; }

int RuffleMovie::CurrentFrame() const
{
    if (!header_ || header_->frameRate <= 0)
        return 0;
    const qint64 frame = static_cast<qint64>(playedMs() * header_->frameRate / 1000.0);
    return static_cast<int>(std::min<qint64>(frame, header_->frameCount));
}

} // namespace nv

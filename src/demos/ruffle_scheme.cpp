/*
 * Serves the "nvdemo" URL scheme that the Ruffle web view loads everything from.
 * RegisterRuffleScheme declares the scheme to the web engine once per process, and RuffleMovie's
 * constructor calls it through PrepareFlashBackend before it creates its profile.
 * RuffleSchemeHandler then answers each request from one of three sources: the built-in player
 * page, single file names inside folder_, or the movie path set through setMovie. The page's
 * scripts publish window.nvState, which RuffleMovie polls after calling nvLoad.
 */
#include "demos/ruffle_scheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace nv {

void RegisterRuffleScheme()
{
    // Later calls return at once, so every RuffleMovie can call PrepareFlashBackend without
    // registering the scheme twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    QWebEngineUrlScheme scheme(kRuffleScheme);
    // Host syntax gives URLs a host part, which requestStarted requires to be "player".
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure and local flags let the page act as a secure local origin; CorsEnabled admits the
    // page's XMLHttpRequests to the scheme.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme
                    | QWebEngineUrlScheme::CorsEnabled
                    | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

RuffleSchemeHandler::RuffleSchemeHandler(QString ruffleFolder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), folder_(std::move(ruffleFolder))
{}

// The page replaces fetch so that nvdemo: URLs are read by XMLHttpRequest, with a content type
// chosen from the URL ending (.wasm, .js, otherwise Flash). nvLoad replaces any previous player,
// sets nvState to 'loading' and then to 'ready' or 'failed'. nvPlay and nvPause also record
// wantPlaying, so a pause requested during loading still applies once the load completes.
QByteArray RuffleSchemeHandler::playerPage()
{
    // fetch() of this engine does not read custom schemes; Ruffle fetches its code and the movie,
    // so fetches of this scheme go through XMLHttpRequest, which does.
    return QByteArrayLiteral(R"(<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}#stage{width:100%;height:100%}</style>
<script>
(function () {
  const realFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    const url = new URL(typeof input === 'string' ? input : (input.url || String(input)), document.baseURI).href;
    if (!url.startsWith('nvdemo:')) return realFetch(input, init);
    return new Promise(function (resolve, reject) {
      const xhr = new XMLHttpRequest();
      xhr.open('GET', url);
      xhr.responseType = 'arraybuffer';
      xhr.onload = function () {
        const type = url.endsWith('.wasm') ? 'application/wasm'
                   : url.endsWith('.js') ? 'text/javascript' : 'application/x-shockwave-flash';
        resolve(new Response(xhr.response, {status: 200, headers: {'Content-Type': type}}));
      };
      xhr.onerror = function () { reject(new TypeError('cannot read ' + url)); };
      xhr.send();
    });
  };
})();
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {
  publicPath: 'nvdemo://player/', polyfills: false, autoplay: 'on', unmuteOverlay: 'hidden',
  splashScreen: false, contextMenu: 'off', letterbox: 'on', warnOnUnsupportedContent: false,
  showSwfDownload: false, openUrlMode: 'deny', allowNetworking: 'none', upgradeToHttps: false,
  preferredRenderer: 'canvas', logLevel: 'error'
};
</script>
<script src="nvdemo://player/ruffle.js"></script>
</head><body><div id="stage"></div>
<script>
let player = null;
let wantPlaying = true;
window.nvState = 'idle';
function nvLoad(playing) {
  wantPlaying = playing;
  window.nvState = 'loading';
  const stage = document.getElementById('stage');
  if (player) { player.remove(); player = null; }
  player = window.RufflePlayer.newest().createPlayer();
  player.style.width = '100%';
  player.style.height = '100%';
  stage.appendChild(player);
  player.load({url: 'nvdemo://player/movie.swf'}).then(function () {
    if (!wantPlaying) player.pause();
    window.nvState = 'ready';
  }, function (e) { console.error(String(e)); window.nvState = 'failed'; });
}
function nvPlay() { wantPlaying = true; if (player) player.play(); }
function nvPause() { wantPlaying = false; if (player) player.pause(); }
</script></body></html>
)");
}

void RuffleSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QString name = job->requestUrl().path().mid(1);
    QByteArray data;
    QByteArray type = "application/octet-stream";
    // Nested names and names starting with a dot, such as "../x" or "a/b", are refused, so only
    // files directly inside the folder can be reached.
    if (job->requestUrl().host() != u"player" || name.contains(u'/') || name.startsWith(u'.')) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (name == u"index.html") {
        data = playerPage();
        type = "text/html";
    } else {
        // The movie path stays empty until setMovie is called, and an empty path fails below. An
        // empty name resolves to the folder itself, and isFile rejects it.
        const QString path = name == u"movie.swf" ? movie_ : QDir(folder_).filePath(name);
        QFile file(path);
        if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The whole file is read into memory before the reply is sent.
        data = file.readAll();
        // Names with other endings keep the octet-stream type.
        if (name.endsWith(u".js"))
            type = "text/javascript";
        else if (name.endsWith(u".wasm"))
            type = "application/wasm";
        else if (name == u"movie.swf")
            type = "application/x-shockwave-flash";
    }
    // The buffer is parented to the job, so it is freed along with the job.
    auto* buffer = new QBuffer(job);
    buffer->setData(data);
    job->reply(type, buffer);
}

} // namespace nv

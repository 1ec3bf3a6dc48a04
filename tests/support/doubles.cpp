/*
 * Stands in for the platform: each double records the request, then answers from fields the test
 * has set. Platform's constructor puts pointers to its own members into the global services, so
 * the doubles must outlive the code using them. Media players are made on demand by a factory, and
 * the newest is reachable through a static pointer.
 */
#include "support/doubles.h"

#include <QFileInfo>

namespace doubles {

bool Window::setTopmost(QWidget *w, bool on)
{
    // A null window is recorded under the empty name, and the call reports failure.
    const QString name = w ? w->objectName() : QString();
    topmostCalls.push_back({name, on});
    topmost[name] = on;
    return w != nullptr;
}

bool Window::isTopmost(QWidget *w) const
{
    auto it = topmost.find(w ? w->objectName() : QString());
    return it != topmost.end() && it->second;
}

void Window::setWindowRegion(QWidget *w, const QRegion &region)
{
    ++regionCalls;
    lastRegion = region;
    if (w) {
        if (region.isEmpty())
            w->clearMask();
        else
            w->setMask(region);
    }
}

void Window::dragMove(QWidget *w)
{
    ++dragCalls;
    if (w && dropAt) w->move(*dropAt);
}

bool Tray::add(const QImage &i, const QString &t, std::function<void(int)> cb)
{
    ++adds;
    shown = true;
    icon = i;
    tip = t;
    callback = std::move(cb);
    return true;
}

bool Tray::remove()
{
    ++removes;
    // The result tells whether an icon was there, so a second removal in a row returns false.
    const bool was = shown;
    shown = false;
    return was;
}

void Sound::playSync(const QString &path)
{
    played << path;
    if (onPlay) onPlay(path);
}

QStringList Sound::playedNames() const
{
    QStringList out;
    for (const auto &p : played) out << QFileInfo(p).fileName();
    return out;
}

qint64 Starter::start(const QString &path, const QStringList &arguments, int windowStyle)
{
    // Recorded before the checks, so a failed start still shows up in calls. An empty path fails
    // even when allExist is set.
    calls.push_back({path, arguments, windowStyle});
    if (path.isEmpty()) throw rt::Error(rt::err::InvalidProcedureCall);
    if (!allExist && !existing.contains(path)) throw rt::Error(rt::err::FileNotFound);
    return 4242;
}

bool ShutDown::request()
{
    ++requests;
    if (failWith) throw *failWith;
    return result;
}

std::optional<QString> FileDialogs::showOpen(const QString &title, const QString &filter, const QString &fileName)
{
    calls.push_back({false, title, filter, fileName});
    if (onShow) onShow(calls.back());
    return nextAnswer();
}

std::optional<QString> FileDialogs::showSave(const QString &title, const QString &filter, const QString &fileName)
{
    calls.push_back({true, title, filter, fileName});
    if (onShow) onShow(calls.back());
    return nextAnswer();
}

std::optional<QString> FileDialogs::nextAnswer()
{
    if (answers.empty()) return std::nullopt;
    // The answer is copied out before pop_front destroys it. With "/a" and then a cancel queued,
    // three dialogs get "/a", no value and again no value, the last from the empty queue.
    const bool cancelled = !answers.front().has_value();
    const QString chosen = cancelled ? QString() : *answers.front();
    answers.pop_front();
    if (cancelled) return std::nullopt;
    return chosen;
}

MediaPlayer *MediaPlayer::last = nullptr;

MediaPlayer::MediaPlayer() : surface_(new QWidget)
{
    surface_->setObjectName(QStringLiteral("MediaSurface"));
    last = this;
}

MediaPlayer::~MediaPlayer()
{
    // The QPointer is null if a parent widget has already deleted the surface, so it is not
    // deleted twice.
    delete surface_.data();
    if (last == this) last = nullptr;
}

void MediaPlayer::setSourcePath(const QString &path)
{
    sources << path;
    // The failing path is listed in sources, but the previous source, position and state stay.
    if (!failOn.isEmpty() && path == failOn) throw rt::Error(rt::err::PathFileAccessError);
    source = path;
    position = 0;
    length = path.isEmpty() ? 0 : lengthOfNext;
    state = (!path.isEmpty() && startOnOpen) ? 2 : 0;
}

void MediaPlayer::StartPlayback()
{
    ++startCalls;
    if (failStart) throw *failStart;
    if (source.isEmpty()) return;
    // A start from state 0 begins at the beginning; from the paused state 1 it goes on at the kept
    // position.
    if (state == 0) position = 0;
    state = 2;
}

void MediaPlayer::PausePlayback()
{
    ++pauseCalls;
    if (failPause) throw *failPause;
    if (state == 2) state = 1;
}

void MediaPlayer::StopPlayback()
{
    ++stopCalls;
    if (failStop) throw *failStop;
    state = 0;
}

void MediaPlayer::finish()
{
    // State and position are settled before the event, so a handler that loads the next file does
    // not have its changes overwritten.
    position = length;
    state = 0;
    if (EndOfStream) EndOfStream(0);
}

Platform::Platform()
{
    platform::Services &s = platform::services();
    s.window = &window;
    s.tray = &tray;
    s.sound = &sound;
    s.starter = &starter;
    s.urls = &urls;
    s.folders = &folders;
    s.shutDown = &shutDown;
    s.fileDialogs = &fileDialogs;
    s.mediaPlayers = [] { return std::make_unique<MediaPlayer>(); };
}

Platform::~Platform()
{
    // Resets every service, including a help-browser factory installed separately.
    platform::services() = platform::Services{};
}

} // namespace doubles

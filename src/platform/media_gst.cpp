// The media-player control on GStreamer: one playbin, made for the first file and kept for the life
// of the control, driven from the user-interface thread only.
//
// - Its bus is read on the user-interface thread (a socket notifier on the bus's descriptor); no
//   callback of GStreamer's threads ever reaches the program's objects, so no streaming thread
//   waits on the program and the program waits on streaming threads only with a deadline.
// - A new file is set while the pipeline is in READY (no streaming thread runs; NULL after a
//   failure), after the bus has been emptied: whatever an earlier file reported late is dropped
//   with it.
// - Opening waits (at most kPrerollMs) until the file has been recognised and its decoders are
//   running, so that a file that cannot be played fails in the call that opened it.
// - Video goes into the surface widget's own native window (GstVideoOverlay) on X11; elsewhere
//   (offscreen) and for the sound without a sound server, sinks that only keep time stand in.
// - Volume and mute are the playbin's, which hands them to the sound server's stream.
// List files (".m3u", ".asx") are read here and played entry by entry.
#include "platform/media_gst.h"

#include "platform/media_list.h"
#include "platform/media_player.h"
#include "runtime/error.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QUrl>
#include <QWidget>

#include <gst/gst.h>
#include <gst/video/videooverlay.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcMedia, "tavimor.media")

constexpr int kQuietestLevel = -5000;
constexpr int kLoudestLevel = 0;
constexpr int kStartLevel = -1000;

constexpr gint64 kNsPerSecond = 1000000000;
// How long opening a file (or starting a stopped one) waits for its decoders to run. A local file
// takes a few tens of milliseconds; one that takes longer goes on loading after the call.
constexpr int kPrerollMs = 3000;

// The sound server's buffer: how far ahead of the playing point, and in pieces of what length.
constexpr gint64 kAudioBufferUs = 500000;
constexpr gint64 kAudioPieceUs = 100000;

// The error numbers of the runtime for what a file can fail with.
constexpr int kInvalidFileFormat = 321;
constexpr int kPermissionDenied = rt::err::PermissionDenied;

// playbin's "flags" (GstPlayFlags): video, audio, the volume in software where the sink has none,
// deinterlacing. No subtitles, no colour balance in software.
constexpr guint kPlayFlags = 0x001 | 0x002 | 0x010 | 0x200;

GstObject *asObject(GstElement *e) { return reinterpret_cast<GstObject *>(e); }

bool initGStreamer()
{
    static bool ok = [] {
        GError *error = nullptr;
        const bool done = gst_init_check(nullptr, nullptr, &error);
        if (!done) {
            qCWarning(lcMedia) << "GStreamer could not start:" << (error ? error->message : "");
            g_clear_error(&error);
        }
        return done;
    }();
    return ok;
}

// An element of the factory named, brought to READY once to see that it works there (a sound
// sink connects to its server, a video sink to the display), then back to NULL.
GstElement *workingElement(const char *factory)
{
    GstElement *e = gst_element_factory_make(factory, nullptr);
    if (!e)
        return nullptr;
    gst_object_ref_sink(e);
    const bool works = gst_element_set_state(e, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    gst_element_set_state(e, GST_STATE_NULL);
    if (!works) {
        gst_object_unref(e);
        return nullptr;
    }
    return e;
}

bool soundServerAnswers()
{
    GstElement *sink = workingElement("pulsesink");
    if (sink)
        gst_object_unref(sink);
    return sink != nullptr;
}

// A sink that only keeps time: the file plays at its own speed and reaches its end.
GstElement *timeKeepingSink()
{
    GstElement *e = gst_element_factory_make("fakesink", nullptr);
    if (e) {
        gst_object_ref_sink(e);
        g_object_set(e, "sync", gboolean(TRUE), nullptr);
    }
    return e;
}

rt::Error errorOf(const GError *error)
{
    const QString message = QString::fromUtf8(error && error->message ? error->message : "");
    int number = rt::err::InvalidProcedureCall;
    if (error && error->domain == gst_resource_error_quark()) {
        switch (error->code) {
        case GST_RESOURCE_ERROR_NOT_FOUND: number = rt::err::FileNotFound; break;
        case GST_RESOURCE_ERROR_NOT_AUTHORIZED: number = kPermissionDenied; break;
        case GST_RESOURCE_ERROR_NO_SPACE_LEFT: number = rt::err::DiskFull; break;
        default: number = rt::err::PathFileAccessError; break;
        }
    } else if (error && error->domain == gst_stream_error_quark()) {
        number = kInvalidFileFormat;
    } else if (error && error->domain == gst_core_error_quark() && error->code == GST_CORE_ERROR_MISSING_PLUGIN) {
        number = kInvalidFileFormat;
    }
    return rt::Error(number, message.isEmpty() ? rt::errorDescription(number) : message);
}

QString uriOf(const QUrl &url) { return QString::fromUtf8(url.toEncoded()); }

QUrl urlOfSourcePath(const QString &path)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    if (scheme.match(path).hasMatch())
        return QUrl(path);
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

// The video surface: a plain black widget, or on X11 a native window that the video sink draws
// into, which Qt then leaves alone.
class VideoSurface final : public QWidget {
public:
    std::function<void()> onExpose;       // repaint the last picture
    std::function<void()> onWindowChange; // the native window was made anew
    std::function<void()> onGoing;        // the widget is about to be destroyed

    ~VideoSurface() override
    {
        if (onGoing)
            onGoing();
    }

    // Gives the widget a window of its own, without making its parents or siblings native.
    WId nativeWindow()
    {
        if (!native_) {
            native_ = true;
            QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
            setAttribute(Qt::WA_DontCreateNativeAncestors, true);
            setAttribute(Qt::WA_NativeWindow, true);
            setAttribute(Qt::WA_PaintOnScreen, true);
            setAttribute(Qt::WA_NoSystemBackground, true);
            setAttribute(Qt::WA_OpaquePaintEvent, true);
        }
        return winId();
    }

    QPaintEngine *paintEngine() const override { return native_ ? nullptr : QWidget::paintEngine(); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (native_) {
            if (onExpose)
                onExpose();
            return;
        }
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::WinIdChange && native_ && onWindowChange)
            onWindowChange();
        if (event->type() == QEvent::Resize && native_ && onExpose)
            onExpose();
        return QWidget::event(event);
    }

private:
    bool native_ = false;
};

class GstMediaPlayer final : public MediaPlayer {
public:
    GstMediaPlayer();
    ~GstMediaPlayer() override;
    GstMediaPlayer(const GstMediaPlayer &) = delete;
    GstMediaPlayer &operator=(const GstMediaPlayer &) = delete;

    void setSourcePath(const QString &path) override;
    QString SourcePath() const override { return sourcePath_; }
    void OpenSource(const QString &path) override { setSourcePath(path); }
    void setStartOnOpen(bool on) override { startOnOpen_ = on; }

    void StartPlayback() override;
    void PausePlayback() override;
    void StopPlayback() override;

    double PlayPosition() const override;
    void setPlayPosition(double seconds) override;
    double MediaLength() const override;
    int PlayerState() const override;

    void NextEntry() override;
    void PreviousEntry() override;

    int VolumeLevel() const override { return level_; }
    void setVolumeLevel(int level) override;
    bool SoundMuted() const override { return muted_; }
    void setSoundMuted(bool muted) override;

    QWidget *surface() override { return surface_; }

private:
    enum class Want { Stopped, Paused, Playing };

    bool makePipeline();
    void pickAudioSink();
    void repickAudioSink();
    void pickVideoSink();
    void setState(GstState state);
    void toReady();
    void afterFailure();
    void stopAt(GstState state);
    void flushBus();
    void load(const QUrl &url, bool play);
    void loadEntry(qsizetype index, bool play);
    void loadFromEntry(qsizetype index, bool play);
    void start(GstState target);
    void preroll(GstState target);
    [[noreturn]] void fail(const rt::Error &error);
    [[noreturn]] void failFromBus();
    void giveWindow();
    void onBusReadable();
    void handle(GstMessage *message);
    void onEnd();
    void endList();
    void onError(GstMessage *message);
    void raiseEndOfStream();
    std::optional<rt::Error> errorFrom(GstMessage *message);
    bool hasNextEntry() const { return isList_ && entry_ + 1 < entries_.size(); }
    void seekTo(double seconds);

    QObject context_; // receiver of the bus notifier and of the queued end of a file
    GstElement *playbin_ = nullptr;
    GstBus *bus_ = nullptr;
    GstElement *audioSink_ = nullptr;
    bool audioOnServer_ = false; // the sound goes to the sound server, not to a time keeper
    bool repickAudio_ = false;   // the sound server failed: look for it again at the next file
    GstElement *videoSink_ = nullptr;
    bool videoOverlay_ = false; // the video sink draws into the surface's window
    std::unique_ptr<QSocketNotifier> busNotifier_;
    QPointer<VideoSurface> surface_;
    WId window_ = 0;

    QString sourcePath_;
    QByteArray uri_; // of the file loaded
    bool startOnOpen_ = true;
    int level_ = kStartLevel;
    bool muted_ = false;

    // A list file's entries and the one loaded; isList_ is false for a plain file.
    bool isList_ = false;
    QList<QUrl> entries_;
    qsizetype entry_ = -1;
    bool listEnded_ = false;   // the list has played through; StartPlayback begins it again
    bool playedInRun_ = false; // an entry of this run through the list played to its end

    // The file loaded: none, one that cannot play, or one that plays as wanted.
    bool hasFile_ = false;
    std::optional<rt::Error> failure_;
    Want want_ = Want::Stopped;
    bool ended_ = false;         // played to its end (the pipeline holds still at the end)
    bool inReady_ = true;        // stopped: no streaming thread, position back at the start
    double startAt_ = 0;         // where a stopped file starts
    mutable double lastPosition_ = 0;
    mutable double length_ = -1; // seconds, -1 while not known
    // Every load and stop starts a new generation; a queued end of an older one is dropped.
    quint64 generation_ = 0;
};

GstMediaPlayer::GstMediaPlayer()
{
    auto *surface = new VideoSurface;
    surface->setMouseTracking(true); // the panel listens for moves over the picture
    surface->setAutoFillBackground(false);
    surface_ = surface;
    surface->onExpose = [this] {
        if (videoOverlay_ && videoSink_ && window_)
            gst_video_overlay_expose(reinterpret_cast<GstVideoOverlay *>(videoSink_));
    };
    surface->onWindowChange = [this] { giveWindow(); };
    // The window goes with the widget: no picture may be drawn into it after that.
    surface->onGoing = [this] {
        window_ = 0;
        if (playbin_) {
            setState(GST_STATE_READY);
            inReady_ = true;
        }
        if (videoOverlay_ && videoSink_)
            gst_video_overlay_set_window_handle(reinterpret_cast<GstVideoOverlay *>(videoSink_), 0);
        videoOverlay_ = false;
    };
}

// The pipeline is made for the first file, not with the control: starting GStreamer and trying its
// sinks (a connection to the sound server, one to the display) takes some 20 ms, and the program's
// start, which makes the control, need not wait for a player that may never be used.
bool GstMediaPlayer::makePipeline()
{
    if (!initGStreamer())
        return false;
    playbin_ = gst_element_factory_make("playbin", "tavimor-player");
    if (!playbin_) {
        qCWarning(lcMedia) << "GStreamer's playbin is not installed";
        return false;
    }
    gst_object_ref_sink(playbin_);
    g_object_set(playbin_, "flags", kPlayFlags, nullptr);
    pickAudioSink();
    pickVideoSink();
    setVolumeLevel(level_);
    setSoundMuted(muted_);

    bus_ = gst_element_get_bus(playbin_);
    GPollFD fd{};
    gst_bus_get_pollfd(bus_, &fd);
    busNotifier_ = std::make_unique<QSocketNotifier>(qintptr(fd.fd), QSocketNotifier::Read);
    QObject::connect(busNotifier_.get(), &QSocketNotifier::activated, &context_, [this] { onBusReadable(); });
    return true;
}

GstMediaPlayer::~GstMediaPlayer()
{
    busNotifier_.reset();
    if (playbin_) {
        gst_element_set_state(playbin_, GST_STATE_NULL);
        gst_object_unref(playbin_);
    }
    if (bus_)
        gst_object_unref(bus_);
    if (audioSink_)
        gst_object_unref(audioSink_);
    if (videoSink_)
        gst_object_unref(videoSink_);
    if (VideoSurface *surface = surface_.data()) {
        surface->onExpose = nullptr;
        surface->onWindowChange = nullptr;
        surface->onGoing = nullptr;
        // A surface that no panel took is still ours.
        if (surface->parentWidget() == nullptr)
            delete surface;
    }
}

// The sound server's sink when the server answers, otherwise a sink that keeps time, so that
// files still play to their end without any sound device. Only while the pipeline is in NULL.
void GstMediaPlayer::pickAudioSink()
{
    GstElement *sink = workingElement("pulsesink");
    audioOnServer_ = sink != nullptr;
    if (sink) {
        // The server is handed the sound in pieces of kAudioPieceUs, with kAudioBufferUs ahead of the
        // playing point: a tenth of the wake-ups of the sink's default 10 ms pieces.
        g_object_set(sink, "buffer-time", gint64(kAudioBufferUs), "latency-time", gint64(kAudioPieceUs), nullptr);
    } else {
        sink = timeKeepingSink();
    }
    if (audioSink_)
        gst_object_unref(audioSink_);
    audioSink_ = sink;
    repickAudio_ = false;
    if (sink)
        g_object_set(playbin_, "audio-sink", sink, nullptr);
}

// On X11 the video goes into the surface's window; elsewhere nothing is shown.
void GstMediaPlayer::pickVideoSink()
{
    GstElement *sink = nullptr;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        for (const char *factory : {"xvimagesink", "ximagesink"}) {
            if ((sink = workingElement(factory)))
                break;
        }
    }
    videoOverlay_ = sink != nullptr;
    if (sink) {
        auto *overlay = reinterpret_cast<GstVideoOverlay *>(sink);
        // The window's input is the program's: the sink selects no events on it.
        gst_video_overlay_handle_events(overlay, FALSE);
        g_object_set(sink, "force-aspect-ratio", gboolean(TRUE), nullptr);
    } else {
        sink = timeKeepingSink();
    }
    if (videoSink_)
        gst_object_unref(videoSink_);
    videoSink_ = sink;
    if (sink)
        g_object_set(playbin_, "video-sink", sink, nullptr);
}

// Hands the surface's current window to the video sink.
void GstMediaPlayer::giveWindow()
{
    if (!videoOverlay_ || !videoSink_ || !surface_)
        return;
    window_ = surface_->nativeWindow();
    gst_video_overlay_set_window_handle(reinterpret_cast<GstVideoOverlay *>(videoSink_), guintptr(window_));
}

void GstMediaPlayer::setState(GstState state)
{
    if (gst_element_set_state(playbin_, state) == GST_STATE_CHANGE_FAILURE && state <= GST_STATE_READY)
        qCWarning(lcMedia) << "the pipeline did not go down to state" << int(state);
}

// Down to READY: no streaming thread is left running, and nothing it reported stays on the bus.
void GstMediaPlayer::toReady() { stopAt(GST_STATE_READY); }

// After a failure the pipeline goes down to NULL: playbin's source and decoders are only made anew
// from there (in READY the next file would be read by the failed file's source).
void GstMediaPlayer::afterFailure() { stopAt(GST_STATE_NULL); }

void GstMediaPlayer::stopAt(GstState state)
{
    setState(state);
    inReady_ = true;
    flushBus();
}

void GstMediaPlayer::flushBus()
{
    gst_bus_set_flushing(bus_, TRUE);
    gst_bus_set_flushing(bus_, FALSE);
}

void GstMediaPlayer::setSourcePath(const QString &path)
{
    sourcePath_ = path;
    isList_ = false;
    entries_.clear();
    entry_ = -1;
    listEnded_ = false;
    playedInRun_ = false;

    if (path.isEmpty()) {
        load(QUrl(), false);
        return;
    }
    if (isMediaListPath(path)) {
        isList_ = true;
        if (!QFileInfo::exists(path)) {
            load(QUrl(), false);
            fail(rt::Error(rt::err::FileNotFound));
        }
        entries_ = readMediaList(path);
        if (entries_.isEmpty()) {
            load(QUrl(), false);
            fail(rt::Error(kInvalidFileFormat, QStringLiteral("The list holds no media file.")));
        }
        loadFromEntry(0, startOnOpen_);
        return;
    }
    load(urlOfSourcePath(path), startOnOpen_);
}

// Marks the loaded file as one that cannot play and raises its failure.
[[noreturn]] void GstMediaPlayer::fail(const rt::Error &error)
{
    failure_ = error;
    want_ = Want::Stopped;
    throw error;
}

void GstMediaPlayer::load(const QUrl &url, bool play)
{
    ++generation_;
    hasFile_ = false;
    failure_.reset();
    ended_ = false;
    want_ = Want::Stopped;
    startAt_ = 0;
    lastPosition_ = 0;
    length_ = -1;
    if (!playbin_) {
        if (url.isEmpty())
            return;
        if (!makePipeline())
            fail(rt::Error(kInvalidFileFormat, QStringLiteral("The media player (GStreamer's playbin) is not installed.")));
    }
    toReady();
    if (url.isEmpty())
        return;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        fail(rt::Error(rt::err::FileNotFound));
    if (repickAudio_ || !audioOnServer_)
        repickAudioSink();
    uri_ = uriOf(url).toUtf8();
    g_object_set(playbin_, "uri", uri_.constData(), nullptr);
    hasFile_ = true;
    giveWindow();
    want_ = play ? Want::Playing : Want::Stopped;
    start(play ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

// Starts the stopped file towards the target (preroll). When that fails through the sound server
// rather than the file (the server went away since the last file, without a word while the player
// was stopped), the file starts again without the server, or on a server that has come back.
void GstMediaPlayer::start(GstState target)
{
    const Want want = want_;
    try {
        preroll(target);
    } catch (const rt::Error &) {
        if (!repickAudio_ && !(audioOnServer_ && !soundServerAnswers()))
            throw;
        qCDebug(lcMedia) << "the sound server went away; the file plays without it";
        failure_.reset();
        want_ = want;
        repickAudioSink();
        // After a failed start playbin takes a new sink only with the file set anew.
        g_object_set(playbin_, "uri", uri_.constData(), nullptr);
        giveWindow();
        preroll(target);
    }
}

// Looks for the sound server again, from NULL (a sink may only change there); the volume and the
// mute go to the new sink.
void GstMediaPlayer::repickAudioSink()
{
    setState(GST_STATE_NULL);
    pickAudioSink();
    setVolumeLevel(level_);
    setSoundMuted(muted_);
    setState(GST_STATE_READY);
}

// Takes a stopped pipeline towards the target and waits until its decoders run. A failure found on
// the way takes the pipeline down to NULL, marks the file as one that cannot play and is raised.
void GstMediaPlayer::preroll(GstState target)
{
    inReady_ = false;
    const GstStateChangeReturn ret = gst_element_set_state(playbin_, target);
    if (ret != GST_STATE_CHANGE_ASYNC) {
        if (ret == GST_STATE_CHANGE_FAILURE)
            failFromBus();
        return;
    }
    const auto wanted = static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR | GST_MESSAGE_EOS);
    const gint64 deadline = g_get_monotonic_time() + gint64(kPrerollMs) * 1000;
    for (;;) {
        const gint64 left = deadline - g_get_monotonic_time();
        if (left <= 0) {
            // Still loading: what it reports later is read from the bus as usual.
            qCDebug(lcMedia) << "the file is still loading after" << kPrerollMs << "ms";
            return;
        }
        GstMessage *m = gst_bus_timed_pop_filtered(bus_, guint64(left) * 1000, wanted);
        if (!m)
            continue;
        const GstMessageType type = m->type;
        if (type == GST_MESSAGE_ERROR) {
            const std::optional<rt::Error> error = errorFrom(m);
            gst_message_unref(m);
            afterFailure();
            fail(*error);
        }
        if (type == GST_MESSAGE_EOS) {
            // A file that ends at once: its end is handled from the bus like any other.
            gst_bus_post(bus_, m);
            return;
        }
        const bool ours = m->src == asObject(playbin_);
        gst_message_unref(m);
        if (ours)
            return;
    }
}

// A state change that failed outright: its error is on the bus.
void GstMediaPlayer::failFromBus()
{
    GstMessage *m = gst_bus_pop_filtered(bus_, GST_MESSAGE_ERROR);
    const std::optional<rt::Error> error = errorFrom(m);
    if (m)
        gst_message_unref(m);
    afterFailure();
    fail(error.value_or(rt::Error(kInvalidFileFormat, QStringLiteral("The file cannot be played."))));
}

void GstMediaPlayer::loadEntry(qsizetype index, bool play)
{
    entry_ = index;
    listEnded_ = false;
    load(entries_.at(index), play);
}

// Loads the list's entry at the index, or the first one after it that can be played; raises the
// last failure when none can.
void GstMediaPlayer::loadFromEntry(qsizetype index, bool play)
{
    for (qsizetype i = index; i < entries_.size(); ++i) {
        try {
            loadEntry(i, play);
            return;
        } catch (const rt::Error &) {
            if (i + 1 == entries_.size())
                throw;
        }
    }
}

std::optional<rt::Error> GstMediaPlayer::errorFrom(GstMessage *message)
{
    if (!message || message->type != GST_MESSAGE_ERROR)
        return std::nullopt;
    GError *error = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    const rt::Error e = errorOf(error);
    qCDebug(lcMedia) << "error from" << (message->src ? message->src->name : "") << ":" << (error ? error->message : "")
                     << (debug ? debug : "");
    // A failing sound server: the next file looks for it again.
    GstObject *audio = asObject(audioSink_);
    if (audio && (message->src == audio || gst_object_has_as_ancestor(message->src, audio)))
        repickAudio_ = true;
    g_clear_error(&error);
    g_free(debug);
    return e;
}

void GstMediaPlayer::onBusReadable()
{
    if (!bus_)
        return;
    while (GstMessage *m = gst_bus_pop(bus_)) {
        handle(m);
        gst_message_unref(m);
    }
}

void GstMediaPlayer::handle(GstMessage *message)
{
    switch (message->type) {
    case GST_MESSAGE_EOS:
        onEnd();
        break;
    case GST_MESSAGE_ERROR:
        onError(message);
        break;
    case GST_MESSAGE_DURATION_CHANGED:
        length_ = -1;
        break;
    default:
        break;
    }
}

void GstMediaPlayer::onEnd()
{
    if (!hasFile_ || failure_ || ended_ || inReady_)
        return;
    playedInRun_ = true;
    if (isList_ && hasNextEntry()) {
        try {
            loadFromEntry(entry_ + 1, true);
        } catch (const rt::Error &) {
            endList();
        }
        return;
    }
    ended_ = true;
    want_ = Want::Stopped;
    listEnded_ = isList_;
    // Held at its end: the sound server's stream is corked and a seek does not play on.
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
    raiseEndOfStream();
}

// The list has ended with the last entry that played; the entries after it cannot be played.
void GstMediaPlayer::endList()
{
    failure_.reset();
    ended_ = true;
    want_ = Want::Stopped;
    listEnded_ = true;
    raiseEndOfStream();
}

// An error while the file plays: it stops and cannot play; a list goes on with its next entry.
void GstMediaPlayer::onError(GstMessage *message)
{
    const std::optional<rt::Error> error = errorFrom(message);
    if (!hasFile_ || failure_ || inReady_)
        return;
    qCDebug(lcMedia) << "the file stopped with" << error->number() << error->description();
    afterFailure();
    failure_ = error;
    want_ = Want::Stopped;
    if (!isList_)
        return;
    try {
        if (hasNextEntry()) {
            loadFromEntry(entry_ + 1, true);
            return;
        }
    } catch (const rt::Error &) {
    }
    if (playedInRun_)
        endList();
}

// The end of a file reaches the program from the event loop, outside the bus reading, since its
// handler may load the next file.
void GstMediaPlayer::raiseEndOfStream()
{
    const quint64 generation = generation_;
    QMetaObject::invokeMethod(
        &context_,
        [this, generation] {
            if (generation == generation_ && EndOfStream)
                EndOfStream(0);
        },
        Qt::QueuedConnection);
}

void GstMediaPlayer::StartPlayback()
{
    if (isList_ && listEnded_) {
        playedInRun_ = false;
        loadFromEntry(0, true);
        return;
    }
    if (failure_)
        throw *failure_;
    if (!hasFile_)
        throw rt::Error(rt::err::InvalidProcedureCall, QStringLiteral("No media file is open."));
    if (inReady_) {
        // Stopped: the decoders start again, then the file goes on from where it was set to start.
        want_ = Want::Playing;
        const double from = startAt_;
        start(from > 0 ? GST_STATE_PAUSED : GST_STATE_PLAYING);
        if (from > 0) {
            seekTo(from);
            setState(GST_STATE_PLAYING);
        }
        return;
    }
    if (ended_) {
        ended_ = false;
        seekTo(0);
    }
    want_ = Want::Playing;
    if (gst_element_set_state(playbin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        failFromBus();
}

void GstMediaPlayer::PausePlayback()
{
    if (!hasFile_ || failure_ || want_ != Want::Playing || inReady_)
        return;
    want_ = Want::Paused;
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
}

void GstMediaPlayer::StopPlayback()
{
    // A list that was about to go on stays where it is.
    ++generation_;
    want_ = Want::Stopped;
    ended_ = false;
    startAt_ = 0;
    if (playbin_ && hasFile_ && !failure_)
        toReady();
}

void GstMediaPlayer::seekTo(double seconds)
{
    const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (gst_element_seek_simple(playbin_, GST_FORMAT_TIME, flags, gint64(std::llround(seconds * double(kNsPerSecond)))))
        lastPosition_ = seconds;
}

double GstMediaPlayer::PlayPosition() const
{
    if (!hasFile_ || failure_)
        return 0.0;
    if (inReady_)
        return startAt_;
    gint64 position = 0;
    if (gst_element_query_position(playbin_, GST_FORMAT_TIME, &position) && position >= 0)
        lastPosition_ = double(position) / double(kNsPerSecond);
    return lastPosition_;
}

void GstMediaPlayer::setPlayPosition(double seconds)
{
    if (!std::isfinite(seconds) || !hasFile_ || failure_)
        return;
    seconds = std::max(seconds, 0.0);
    const double length = MediaLength();
    if (length > 0)
        seconds = std::min(seconds, length);
    if (inReady_) {
        startAt_ = seconds;
        return;
    }
    // A file held at its end stays stopped; it goes on from the new place when started.
    ended_ = false;
    seekTo(seconds);
}

double GstMediaPlayer::MediaLength() const
{
    if (!hasFile_ || failure_)
        return 0.0;
    if (length_ < 0 && !inReady_) {
        gint64 duration = 0;
        if (gst_element_query_duration(playbin_, GST_FORMAT_TIME, &duration) && duration >= 0)
            length_ = double(duration) / double(kNsPerSecond);
    }
    return std::max(length_, 0.0);
}

int GstMediaPlayer::PlayerState() const
{
    if (!hasFile_ || failure_ || ended_)
        return mpStopped;
    switch (want_) {
    case Want::Playing: return mpPlaying;
    case Want::Paused: return mpPaused;
    case Want::Stopped: break;
    }
    return mpStopped;
}

void GstMediaPlayer::NextEntry()
{
    if (hasNextEntry())
        loadFromEntry(entry_ + 1, true);
}

void GstMediaPlayer::PreviousEntry()
{
    if (isList_ && entry_ > 0)
        loadEntry(entry_ - 1, true);
}

void GstMediaPlayer::setVolumeLevel(int level)
{
    level_ = std::clamp(level, kQuietestLevel, kLoudestLevel);
    if (playbin_)
        g_object_set(playbin_, "volume", mediaGainForLevel(level_), nullptr);
}

void GstMediaPlayer::setSoundMuted(bool muted)
{
    muted_ = muted;
    if (playbin_)
        g_object_set(playbin_, "mute", gboolean(muted ? TRUE : FALSE), nullptr);
}

} // namespace

double mediaGainForLevel(int level)
{
    const int clamped = std::clamp(level, kQuietestLevel, kLoudestLevel);
    return std::pow(10.0, double(clamped) / 2000.0);
}

std::unique_ptr<MediaPlayer> makeGstMediaPlayer() { return std::make_unique<GstMediaPlayer>(); }

} // namespace platform

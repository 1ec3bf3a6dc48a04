// The media-player control on Qt Multimedia: a QMediaPlayer with an audio output and a video
// widget as its surface. List files are read here and played entry by entry.
#include "platform/media_qt.h"

#include "platform/media_list.h"
#include "platform/media_player.h"

#include <QAudio>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QList>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QVideoWidget>
#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

constexpr int kQuietestLevel = -5000;
constexpr int kLoudestLevel = 0;
constexpr int kStartLevel = -1000;

bool backendPluginInstalled(const QString &name)
{
#if defined(Q_OS_LINUX)
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    const QString file = QStringLiteral("/multimedia/lib%1mediaplugin.so").arg(name);
    return std::any_of(folders.cbegin(), folders.cend(),
                       [&](const QString &folder) { return QFileInfo::exists(folder + file); });
#else
    Q_UNUSED(name);
    return false;
#endif
}

// The back end that Qt loads with the first player of the process (it reads the variable then).
const QByteArray &backendOfFirstPlayer()
{
    static const QByteArray backend = [] {
        chooseMediaBackend();
        return qgetenv("QT_MEDIA_BACKEND");
    }();
    return backend;
}

// Whether an audio output may be given to the player. The GStreamer back end plays without any
// audio device; others (FFmpeg) crash in the player when there is none, so they get no output
// until a device shows up.
bool audioOutputIsSafe()
{
    return backendOfFirstPlayer() == "gstreamer" || !QMediaDevices::audioOutputs().isEmpty();
}

QUrl urlOfSourcePath(const QString &path)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    if (scheme.match(path).hasMatch())
        return QUrl(path);
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

class QtMediaPlayer final : public MediaPlayer {
public:
    QtMediaPlayer();
    ~QtMediaPlayer() override;
    QtMediaPlayer(const QtMediaPlayer &) = delete;
    QtMediaPlayer &operator=(const QtMediaPlayer &) = delete;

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
    void makeBackendPlayer();
    void attachAudioOutput();
    void followDefaultDevice();
    void load(const QUrl &url, bool play);
    void loadEntry(qsizetype index, bool play);
    void onMediaStatus(QMediaPlayer::MediaStatus status);
    void onFailure();
    void scheduleFinish(bool failed);
    void finish(quint64 generation, bool failed);
    bool hasNextEntry() const { return isList_ && entry_ + 1 < entries_.size(); }

    QObject context_; // receiver of the player's signals and of the queued steps
    std::unique_ptr<QMediaPlayer> player_;
    QAudioOutput *audio_ = nullptr; // owned by player_; none while it would not be safe
    QMediaDevices devices_;
    QPointer<QVideoWidget> surface_;

    QString sourcePath_;
    bool startOnOpen_ = true;
    int level_ = kStartLevel;
    bool muted_ = false;

    // A list file's entries and the one loaded; isList_ is false for a plain file.
    bool isList_ = false;
    QList<QUrl> entries_;
    qsizetype entry_ = -1;
    bool listEnded_ = false;    // the list has played through; StartPlayback begins it again
    bool playedInRun_ = false;  // an entry of this run through the list played to its end

    // Every load and stop starts a new generation; queued steps of an older one are dropped.
    quint64 generation_ = 0;
    bool failed_ = false;           // the loaded file cannot be played
    bool failureScheduled_ = false; // its failure is on its way (errors come in pairs)
    bool advancing_ = false;        // a list goes on to its next entry (still playing)
};

QtMediaPlayer::QtMediaPlayer()
{
    auto *surface = new QVideoWidget;
    surface->setMouseTracking(true); // the panel listens for moves over the picture
    surface_ = surface;
    // A surface that its new parent deletes first leaves the player without a picture, not with a
    // dangling sink.
    QObject::connect(surface, &QObject::destroyed, &context_, [this] {
        if (player_)
            player_->setVideoOutput(static_cast<QObject *>(nullptr));
    });
    QObject::connect(&devices_, &QMediaDevices::audioOutputsChanged, &context_, [this] { followDefaultDevice(); });
    makeBackendPlayer();
}

// A QMediaPlayer with its audio output and the surface, made anew for every file: the GStreamer
// back end goes on delivering a failed file's errors after the next source is set, and a player
// (and pipeline) of the file's own keeps them from being taken for errors of the next file.
void QtMediaPlayer::makeBackendPlayer()
{
    if (player_) {
        QMediaPlayer *old = player_.release();
        QObject::disconnect(old, nullptr, &context_, nullptr);
        old->stop();
        old->setVideoOutput(static_cast<QObject *>(nullptr));
        old->setAudioOutput(nullptr);
        old->deleteLater(); // it may be inside one of its own signals
        audio_ = nullptr;    // went with it
    }
    player_ = std::make_unique<QMediaPlayer>();
    if (surface_)
        player_->setVideoOutput(surface_.data());
    attachAudioOutput();

    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, &context_,
                     [this](QMediaPlayer::MediaStatus status) { onMediaStatus(status); });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, &context_,
                     [this](QMediaPlayer::Error error, const QString &) {
                         if (error != QMediaPlayer::NoError)
                             onFailure();
                     });
}

QtMediaPlayer::~QtMediaPlayer()
{
    QObject::disconnect(player_.get(), nullptr, &context_, nullptr);
    player_->stop();
    player_.reset();
    // A surface that no panel took is still ours.
    QWidget *surface = surface_.data();
    if (surface != nullptr && surface->parentWidget() == nullptr)
        delete surface;
}

void QtMediaPlayer::attachAudioOutput()
{
    if (audio_ || !audioOutputIsSafe())
        return;
    audio_ = new QAudioOutput(player_.get());
    audio_->setVolume(static_cast<float>(mediaGainForLevel(level_)));
    audio_->setMuted(muted_);
    player_->setAudioOutput(audio_);
}

void QtMediaPlayer::followDefaultDevice()
{
    if (!audio_) {
        attachAudioOutput();
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isNull() && device != audio_->device())
        audio_->setDevice(device);
}

void QtMediaPlayer::setSourcePath(const QString &path)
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
        entries_ = readMediaList(path);
        if (entries_.isEmpty()) {
            load(QUrl(), false);
            failed_ = true;
            return;
        }
        loadEntry(0, startOnOpen_);
        return;
    }
    load(urlOfSourcePath(path), startOnOpen_);
}

void QtMediaPlayer::load(const QUrl &url, bool play)
{
    ++generation_;
    failed_ = false;
    failureScheduled_ = false;
    advancing_ = false;
    makeBackendPlayer();
    // A fresh player also makes the same path set again a new load that starts from the beginning.
    if (url.isEmpty())
        return;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        onFailure();
        return;
    }
    player_->setSource(url);
    if (play)
        player_->play();
}

void QtMediaPlayer::loadEntry(qsizetype index, bool play)
{
    entry_ = index;
    listEnded_ = false;
    load(entries_.at(index), play);
}

void QtMediaPlayer::onMediaStatus(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::EndOfMedia)
        scheduleFinish(false);
    else if (status == QMediaPlayer::InvalidMedia)
        onFailure();
}

void QtMediaPlayer::onFailure()
{
    failed_ = true;
    if (failureScheduled_)
        return;
    failureScheduled_ = true;
    scheduleFinish(true);
}

// The end or failure of the loaded file is handled from the event loop, outside the back end's
// own signal, because it may load the next entry and calls back into the program.
void QtMediaPlayer::scheduleFinish(bool failed)
{
    if (hasNextEntry())
        advancing_ = true;
    const quint64 generation = generation_;
    QMetaObject::invokeMethod(
        &context_, [this, generation, failed] { finish(generation, failed); }, Qt::QueuedConnection);
}

void QtMediaPlayer::finish(quint64 generation, bool failed)
{
    if (generation != generation_)
        return;
    if (failed)
        player_->stop();
    else
        playedInRun_ = true;

    if (isList_) {
        // An entry that cannot be played is passed over like one that has ended.
        if (hasNextEntry()) {
            loadEntry(entry_ + 1, true);
            return;
        }
        advancing_ = false;
        if (!playedInRun_) {
            // Nothing in the whole list could be played: it behaves like an unplayable file.
            failed_ = true;
            return;
        }
        listEnded_ = true;
    } else if (failed) {
        return;
    }
    if (EndOfStream)
        EndOfStream(0);
}

void QtMediaPlayer::StartPlayback()
{
    if (isList_ && listEnded_) {
        playedInRun_ = false;
        loadEntry(0, true);
        return;
    }
    if (failed_ || player_->source().isEmpty())
        return;
    if (player_->mediaStatus() == QMediaPlayer::EndOfMedia)
        player_->setPosition(0);
    player_->play();
}

void QtMediaPlayer::PausePlayback()
{
    if (player_->playbackState() == QMediaPlayer::PlayingState)
        player_->pause();
}

void QtMediaPlayer::StopPlayback()
{
    // A list that was about to go on stays where it is.
    ++generation_;
    advancing_ = false;
    failureScheduled_ = false;
    player_->stop();
}

double QtMediaPlayer::PlayPosition() const
{
    if (failed_)
        return 0.0;
    return static_cast<double>(player_->position()) / 1000.0;
}

void QtMediaPlayer::setPlayPosition(double seconds)
{
    if (!std::isfinite(seconds) || failed_ || !player_->isSeekable())
        return;
    qint64 ms = std::llround(std::max(seconds, 0.0) * 1000.0);
    const qint64 length = player_->duration();
    if (length > 0)
        ms = std::min(ms, length);
    player_->setPosition(ms);
}

double QtMediaPlayer::MediaLength() const
{
    if (failed_)
        return 0.0;
    return static_cast<double>(std::max<qint64>(player_->duration(), 0)) / 1000.0;
}

int QtMediaPlayer::PlayerState() const
{
    if (advancing_)
        return mpPlaying;
    if (failed_ || player_->mediaStatus() == QMediaPlayer::InvalidMedia ||
        player_->mediaStatus() == QMediaPlayer::EndOfMedia)
        return mpStopped;
    switch (player_->playbackState()) {
    case QMediaPlayer::PlayingState:
        return mpPlaying;
    case QMediaPlayer::PausedState:
        return mpPaused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return mpStopped;
}

void QtMediaPlayer::NextEntry()
{
    if (hasNextEntry())
        loadEntry(entry_ + 1, true);
}

void QtMediaPlayer::PreviousEntry()
{
    if (isList_ && entry_ > 0)
        loadEntry(entry_ - 1, true);
}

void QtMediaPlayer::setVolumeLevel(int level)
{
    level_ = std::clamp(level, kQuietestLevel, kLoudestLevel);
    if (audio_)
        audio_->setVolume(static_cast<float>(mediaGainForLevel(level_)));
}

void QtMediaPlayer::setSoundMuted(bool muted)
{
    muted_ = muted;
    if (audio_)
        audio_->setMuted(muted);
}

} // namespace

void chooseMediaBackend()
{
    if (!qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        return; // a choice made outside the program stands
    if (backendPluginInstalled(QStringLiteral("gstreamer")))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

double mediaGainForLevel(int level)
{
    const int clamped = std::clamp(level, kQuietestLevel, kLoudestLevel);
    return static_cast<double>(QAudio::convertVolume(static_cast<float>(clamped) / 100.0f, QAudio::DecibelVolumeScale,
                                                     QAudio::LinearVolumeScale));
}

std::unique_ptr<MediaPlayer> makeQtMediaPlayer()
{
    backendOfFirstPlayer(); // before Qt Multimedia loads its back end
    return std::make_unique<QtMediaPlayer>();
}

} // namespace platform

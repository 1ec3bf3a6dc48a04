// The real synchronous sound player.
//
// The caller's thread (the user-interface thread) decodes the file and then blocks until the sound
// has ended, running nothing else meanwhile: no timer, no click, no other handler of the program.
// The audio output itself is driven by a worker thread of our own, which owns the QAudioSink, pushes
// the samples and watches the output's played time. So the output gets whatever event processing
// its backend needs without the caller's thread ever entering an event loop.
#include "platform/sound_audio.h"

#include "platform/sound_stream.h"
#include "platform/sound_wav.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <deque>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcSound, "tavimor.sound")

// Larger files are not read; their place is taken by the default sound.
constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
// How long the caller waits beyond the worker's own limit (opening the output takes a moment).
constexpr int kCallerSlackMs = 1000;
// How long a new sound waits for an earlier one that its caller gave up on.
constexpr int kBusyWaitMs = 200;

PcmSound loadSound(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxFileBytes) {
        if (auto sound = decodeWav(file.readAll()))
            return *std::move(sound);
    }
    return defaultChime();
}

std::optional<SampleEncoding> encodingOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8: return SampleEncoding::UInt8;
    case QAudioFormat::Int16: return SampleEncoding::Int16;
    case QAudioFormat::Int32: return SampleEncoding::Int32;
    case QAudioFormat::Float: return SampleEncoding::Float32;
    default: return std::nullopt;
    }
}

QAudioFormat::SampleFormat sampleFormatOf(SampleEncoding encoding)
{
    switch (encoding) {
    case SampleEncoding::UInt8: return QAudioFormat::UInt8;
    case SampleEncoding::Int16: return QAudioFormat::Int16;
    case SampleEncoding::Int32: return QAudioFormat::Int32;
    case SampleEncoding::Float32: return QAudioFormat::Float;
    }
    return QAudioFormat::Int16;
}

QAudioFormat formatOf(const OutputLayout &layout)
{
    QAudioFormat format;
    format.setSampleRate(layout.sampleRate);
    format.setChannelCount(layout.channels);
    format.setSampleFormat(sampleFormatOf(layout.encoding));
    return format;
}

// The sound's own rate and channels when the output takes them (as 16-bit or float samples),
// otherwise the output's preferred format, into which the sound is converted.
OutputLayout chooseLayout(const QAudioDevice &device, const PcmSound &sound)
{
    const int fewest = std::max(1, device.minimumChannelCount());
    const int channels = std::clamp(sound.channels, fewest, std::max(fewest, device.maximumChannelCount()));
    for (SampleEncoding encoding : {SampleEncoding::Int16, SampleEncoding::Float32}) {
        const OutputLayout layout{sound.sampleRate, channels, encoding};
        if (device.isFormatSupported(formatOf(layout)))
            return layout;
    }
    const QAudioFormat preferred = device.preferredFormat();
    const auto encoding = encodingOf(preferred.sampleFormat());
    if (preferred.isValid() && encoding)
        return {preferred.sampleRate(), preferred.channelCount(), *encoding};
    return {sound.sampleRate, channels, SampleEncoding::Int16};
}

class SinkStream final : public PcmStream {
public:
    SinkStream(const QAudioDevice &device, const QAudioFormat &format) : m_sink(device, format) {}

    bool start() override
    {
        m_io = m_sink.start();
        return m_io != nullptr && !failed();
    }
    qint64 write(const char *data, qint64 size) override { return m_io->write(data, size); }
    qint64 processedUSecs() const override { return m_sink.processedUSecs(); }
    bool idle() const override { return m_sink.state() == QAudio::IdleState; }
    bool failed() const override
    {
        const QAudio::Error error = m_sink.error();
        return (error != QAudio::NoError && error != QAudio::UnderrunError)
            || m_sink.state() == QAudio::StoppedState;
    }
    // Only events of the worker thread: the sink's own.
    void pump() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void stop() override { m_sink.stop(); }

private:
    QAudioSink m_sink;
    QIODevice *m_io = nullptr;
};

struct Job {
    QAudioDevice device;
    PcmSound sound;
    std::atomic_bool abandoned{false};
    QSemaphore done;
};

const char *describe(PlayOutcome outcome)
{
    switch (outcome) {
    case PlayOutcome::Ended: return "ended";
    case PlayOutcome::Failed: return "the audio output failed";
    case PlayOutcome::Stalled: return "the audio output stopped making progress";
    case PlayOutcome::TimedOut: return "the audio output was too slow";
    case PlayOutcome::Abandoned: return "abandoned";
    }
    return "";
}

void play(Job &job)
{
    const OutputLayout layout = chooseLayout(job.device, job.sound);
    const QByteArray bytes = renderPcm(job.sound, layout);
    if (bytes.isEmpty())
        return;
    const QAudioFormat format = formatOf(layout);
    // The length of what is played, as the output counts it (resampling may drop a part of a frame).
    const qint64 frames = bytes.size() / format.bytesPerFrame();
    const qint64 durationUs = frames * 1000000 / format.sampleRate();
    SinkStream stream(job.device, format);
    const PlayOutcome outcome = playToEnd(stream, bytes, durationUs, {}, &job.abandoned);
    if (outcome != PlayOutcome::Ended)
        qCWarning(lcSound) << "sound not played to its end:" << describe(outcome);
}

// Plays the jobs handed to it one after the other; an empty job ends the thread.
class SoundThread final : public QThread {
public:
    void post(std::shared_ptr<Job> job)
    {
        QMutexLocker lock(&m_mutex);
        m_queue.push_back(std::move(job));
        m_wake.wakeOne();
    }

protected:
    void run() override
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                QMutexLocker lock(&m_mutex);
                while (m_queue.empty())
                    m_wake.wait(&m_mutex);
                job = std::move(m_queue.front());
                m_queue.pop_front();
            }
            if (!job)
                return;
            play(*job);
            job->done.release();
        }
    }

private:
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<std::shared_ptr<Job>> m_queue;
};

class AudioSoundPlayer final : public SoundPlayer {
public:
    explicit AudioSoundPlayer(AudioOutputPicker picker) : m_picker(std::move(picker)) {}

    ~AudioSoundPlayer() override
    {
        if (!m_thread)
            return;
        if (m_unfinished)
            m_unfinished->abandoned = true;
        m_thread->post(nullptr);
        if (!m_thread->wait(QDeadlineTimer(3000))) {
            // A worker stuck inside the audio backend cannot be destroyed safely; leave it be.
            qCWarning(lcSound) << "sound thread did not stop";
            (void)m_thread.release();
        }
    }

    void playSync(const QString &path) override
    {
        const QAudioDevice device = m_picker ? m_picker() : QAudioDevice();
        if (device.isNull())
            return;
        // A sound whose caller gave up may still hold the worker; do not queue behind it for long.
        if (m_unfinished) {
            if (!m_unfinished->done.tryAcquire(1, kBusyWaitMs))
                return;
            m_unfinished.reset();
        }
        auto job = std::make_shared<Job>();
        job->device = device;
        job->sound = loadSound(path);
        const qint64 durationUs = job->sound.durationUs();
        if (durationUs <= 0)
            return;
        if (!m_thread) {
            m_thread = std::make_unique<SoundThread>();
            m_thread->setObjectName(QStringLiteral("sound"));
            m_thread->start();
        }
        m_thread->post(job);
        const int waitMs = int(durationUs / 1000) + PlayLimits{}.extraMs + kCallerSlackMs;
        if (!job->done.tryAcquire(1, waitMs)) {
            job->abandoned = true;
            m_unfinished = std::move(job);
            qCWarning(lcSound) << "gave up waiting for the sound" << path;
        }
    }

private:
    AudioOutputPicker m_picker;
    std::unique_ptr<SoundThread> m_thread;
    std::shared_ptr<Job> m_unfinished;
};

} // namespace

QAudioDevice systemAudioOutput()
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return {};
    return QMediaDevices::defaultAudioOutput();
}

std::unique_ptr<SoundPlayer> makeAudioSoundPlayer(AudioOutputPicker picker)
{
    return std::make_unique<AudioSoundPlayer>(std::move(picker));
}

std::unique_ptr<SoundPlayer> makeAudioSoundPlayer()
{
    return makeAudioSoundPlayer(systemAudioOutput);
}

} // namespace platform

// The real synchronous sound player.
//
// The caller's thread (the user-interface thread) decodes the file and then waits until the sound
// has ended, running nothing else meanwhile: no timer, no click, no other handler of the program.
// The output is driven by a thread of the player's own through PulseAudio's simple API, whose calls
// block until the server has taken the samples (write) and played them (drain). The server calls
// back into nothing of ours, and the caller never waits on it unguarded: a server that takes no
// samples for a while, or is slower than the sound's length allows, is given up on.
#include "platform/sound_pulse.h"

#include <QFile>
#include <QLoggingCategory>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <semaphore>
#include <thread>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcSound, "tavimor.sound")

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Larger files are not read; their place is taken by the default sound.
constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
// The most a PulseAudio stream takes (PA_RATE_MAX); faster sounds are resampled to 48 kHz.
constexpr int kMaxServerRate = 384000;
// The server's buffer ahead of the playing point: small, so that a short sound starts at once.
constexpr int kTargetLatencyUs = 100000;

PcmSound loadSound(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxFileBytes) {
        if (auto sound = decodeWav(file.readAll()))
            return *std::move(sound);
    }
    return defaultChime();
}

class PulseOutput final : public PcmOutput {
public:
    ~PulseOutput() override
    {
        if (stream_)
            pa_simple_free(stream_);
    }

    bool open(int sampleRate, int channels) override
    {
        pa_sample_spec sampleFormat{};
        sampleFormat.format = PA_SAMPLE_S16LE;
        sampleFormat.rate = std::uint32_t(sampleRate);
        sampleFormat.channels = std::uint8_t(channels);
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = std::uint32_t(pa_usec_to_bytes(kTargetLatencyUs, &sampleFormat));
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(-1);
        int error = 0;
        stream_ = pa_simple_new(nullptr, "Tavimor", PA_STREAM_PLAYBACK, nullptr, "Sound effect", &sampleFormat, nullptr,
                                &attr, &error);
        if (!stream_)
            qCDebug(lcSound) << "no sound server:" << pa_strerror(error);
        return stream_ != nullptr;
    }

    bool write(const char *data, std::size_t size) override
    {
        int error = 0;
        return pa_simple_write(stream_, data, size, &error) == 0;
    }

    bool drain() override
    {
        int error = 0;
        return pa_simple_drain(stream_, &error) == 0;
    }

private:
    pa_simple *stream_ = nullptr;
};

struct Job {
    QByteArray bytes;
    OutputLayout layout;
    Clock::duration length{};
    std::atomic<qint64> accepted{0}; // bytes the output has taken so far
    std::atomic_bool abandoned{false};
    std::binary_semaphore done{0};
};

// Plays the jobs handed to it one after the other on one output, kept open between them for a
// while; an empty job ends the thread.
class SoundThread {
public:
    SoundThread(PcmOutputFactory outputs, SoundLimits limits)
        : outputs_(std::move(outputs)), limits_(limits), thread_([this] { run(); })
    {
    }

    // Ends the thread once it is free; false when it is still busy with an output that does not
    // return, in which case it is left to itself.
    bool finish(milliseconds patience)
    {
        post(nullptr);
        std::unique_lock lock(mutex_);
        if (!idle_.wait_for(lock, patience, [this] { return ended_; })) {
            thread_.detach();
            return false;
        }
        lock.unlock();
        thread_.join();
        return true;
    }

    void post(std::shared_ptr<Job> job)
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void run()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                const auto ready = [this] { return !queue_.empty(); };
                if (output_) {
                    // An open output that nothing uses for a while is closed.
                    if (!wake_.wait_for(lock, milliseconds(limits_.lingerMs), ready)) {
                        lock.unlock();
                        output_.reset();
                        continue;
                    }
                } else {
                    wake_.wait(lock, ready);
                }
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            if (!job)
                break;
            play(*job);
            job->done.release();
        }
        output_.reset();
        std::lock_guard lock(mutex_);
        ended_ = true;
        idle_.notify_all();
    }

    void play(Job &job)
    {
        const OutputLayout &layout = job.layout;
        if (!output_ || openRate_ != layout.sampleRate || openChannels_ != layout.channels) {
            output_.reset();
            auto output = outputs_ ? outputs_() : nullptr;
            if (!output || !output->open(layout.sampleRate, layout.channels))
                return;
            output_ = std::move(output);
            openRate_ = layout.sampleRate;
            openChannels_ = layout.channels;
        }
        const auto started = Clock::now();
        const qint64 frameBytes = qint64(layout.channels) * 2;
        const qint64 piece = std::max<qint64>(frameBytes, qint64(layout.sampleRate) * limits_.pieceMs / 1000 * frameBytes);
        const qint64 total = job.bytes.size();
        for (qint64 at = 0; at < total; at += piece) {
            const qint64 n = std::min(piece, total - at);
            if (job.abandoned || !output_->write(job.bytes.constData() + at, std::size_t(n))) {
                output_.reset(); // what it holds now is of no use to the next sound
                return;
            }
            job.accepted = at + n;
        }
        if (job.abandoned || !output_->drain()) {
            output_.reset();
            return;
        }
        // The server may report the end a moment early; the sound cannot have ended before its
        // length has gone by since it started.
        const auto end = started + job.length;
        while (!job.abandoned && Clock::now() < end)
            std::this_thread::sleep_for(std::min<Clock::duration>(end - Clock::now(), milliseconds(5)));
    }

    PcmOutputFactory outputs_;
    SoundLimits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool ended_ = false;
    // Used by the thread only.
    std::unique_ptr<PcmOutput> output_;
    int openRate_ = 0;
    int openChannels_ = 0;
    std::thread thread_; // last: it starts running once everything above exists
};

class PulseSoundPlayer final : public SoundPlayer {
public:
    PulseSoundPlayer(PcmOutputFactory outputs, SoundLimits limits) : outputs_(std::move(outputs)), limits_(limits) {}

    ~PulseSoundPlayer() override
    {
        if (unfinished_)
            unfinished_->abandoned = true;
        if (thread_ && !thread_->finish(milliseconds(3000))) {
            // A thread stuck inside the output cannot be ended safely; leave it be.
            qCWarning(lcSound) << "sound thread did not stop";
            (void)thread_.release();
        }
    }

    void playSync(const QString &path) override
    {
        // A sound whose caller gave up may still hold the output; do not queue behind it for long.
        if (unfinished_) {
            if (!unfinished_->done.try_acquire_for(milliseconds(limits_.busyWaitMs)))
                return;
            unfinished_.reset();
        }
        const PcmSound sound = loadSound(path);
        auto job = std::make_shared<Job>();
        job->layout = outputLayoutFor(sound);
        job->bytes = renderPcm(sound, job->layout);
        if (job->bytes.isEmpty())
            return;
        const qint64 frames = job->bytes.size() / (job->layout.channels * 2);
        job->length = std::chrono::microseconds(frames * 1000000 / job->layout.sampleRate);
        if (!thread_)
            thread_ = std::make_unique<SoundThread>(outputs_, limits_);
        thread_->post(job);
        if (!waitForEnd(*job)) {
            job->abandoned = true;
            unfinished_ = std::move(job);
            qCWarning(lcSound) << "gave up waiting for the sound" << path;
        }
    }

private:
    // Waits until the job is done; false when the output stalled or was too slow.
    bool waitForEnd(Job &job) const
    {
        const auto stall = milliseconds(limits_.stallMs);
        const auto deadline = Clock::now() + job.length + milliseconds(limits_.extraMs);
        auto lastProgress = Clock::now();
        qint64 lastAccepted = -1;
        for (;;) {
            const auto now = Clock::now();
            const qint64 accepted = job.accepted;
            if (accepted != lastAccepted) {
                lastAccepted = accepted;
                lastProgress = now;
            }
            if (now >= deadline)
                return false;
            const bool allTaken = accepted == job.bytes.size();
            if (!allTaken && now - lastProgress >= stall)
                return false;
            const auto until = allTaken ? deadline : std::min(deadline, now + milliseconds(limits_.pieceMs));
            if (job.done.try_acquire_until(until))
                return true;
        }
    }

    PcmOutputFactory outputs_;
    SoundLimits limits_;
    std::unique_ptr<SoundThread> thread_;
    std::shared_ptr<Job> unfinished_;
};

} // namespace

std::unique_ptr<PcmOutput> makePulseOutput() { return std::make_unique<PulseOutput>(); }

OutputLayout outputLayoutFor(const PcmSound &sound)
{
    const int rate = sound.sampleRate > kMaxServerRate ? 48000 : sound.sampleRate;
    return {rate, std::clamp(sound.channels, 1, 2), SampleEncoding::Int16};
}

std::unique_ptr<SoundPlayer> makeSoundPlayer(PcmOutputFactory outputs, SoundLimits limits)
{
    return std::make_unique<PulseSoundPlayer>(std::move(outputs), limits);
}

std::unique_ptr<SoundPlayer> makePulseSoundPlayer() { return makeSoundPlayer(makePulseOutput); }

} // namespace platform

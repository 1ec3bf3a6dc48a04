#pragma once
// Playing one block of sample bytes to its end on an output stream, with the guards that keep a
// missing, failing or stuck output from holding the caller.
#include <QByteArray>
#include <QtGlobal>

#include <atomic>

namespace platform {

// What the playback loop needs of an audio output (a QAudioSink in push mode in the program).
class PcmStream {
public:
    virtual ~PcmStream() = default;
    // Opens the stream; false when the output refuses.
    virtual bool start() = 0;
    // Hands over as many bytes as the output takes now; returns their count, or -1 on failure.
    virtual qint64 write(const char *data, qint64 size) = 0;
    // Time of the stream played so far by the output, in microseconds.
    virtual qint64 processedUSecs() const = 0;
    // The output has run out of data.
    virtual bool idle() const = 0;
    // The output has failed (an error other than running out of data, or an unexpected stop).
    virtual bool failed() const = 0;
    // Lets the output do its own work between polls (deliver its events).
    virtual void pump() {}
    virtual void stop() = 0;
};

struct PlayLimits {
    // Give up when neither the played time nor the accepted bytes moved for this long, before the
    // output has played anything or after the sound's length has gone by.
    int stallMs = 500;
    // Never wait longer than the sound's length plus this.
    int extraMs = 1500;
    int pollMs = 3;
};

enum class PlayOutcome {
    Ended,     // the output played the whole sound
    Failed,    // the output refused to start or failed while playing
    Stalled,   // the output stopped making progress
    TimedOut,  // the output was slower than the sound's length plus the allowance
    Abandoned  // the caller stopped waiting
};

// Starts the stream, writes `bytes` (a sound lasting `durationUs`) and returns when the output has
// played all of it: all bytes accepted, at least the sound's length gone by since the start, and the
// output's played time reaching the length or the output running dry. Always stops the stream.
PlayOutcome playToEnd(PcmStream &stream, const QByteArray &bytes, qint64 durationUs,
                      const PlayLimits &limits = {}, const std::atomic_bool *abandon = nullptr);

} // namespace platform

#include "platform/sound_stream.h"

#include <QElapsedTimer>
#include <QThread>

namespace platform {

namespace {

PlayOutcome pollToEnd(PcmStream &stream, const QByteArray &bytes, qint64 durationUs,
                      const PlayLimits &limits, const std::atomic_bool *abandon)
{
    QElapsedTimer clock;
    clock.start();
    if (!stream.start())
        return PlayOutcome::Failed;

    const qint64 capMs = durationUs / 1000 + limits.extraMs;
    qint64 written = 0;
    qint64 lastPlayed = -1;
    qint64 lastProgressMs = 0;
    for (;;) {
        stream.pump();
        if (written < bytes.size()) {
            const qint64 n = stream.write(bytes.constData() + written, bytes.size() - written);
            if (n < 0)
                return PlayOutcome::Failed;
            if (n > 0) {
                written += n;
                lastProgressMs = clock.elapsed();
            }
        }
        if (stream.failed())
            return PlayOutcome::Failed;
        const qint64 played = stream.processedUSecs();
        const qint64 nowMs = clock.elapsed();
        if (played != lastPlayed) {
            lastPlayed = played;
            lastProgressMs = nowMs;
        }
        // The output's clock may run a little ahead of ours; the sound cannot have ended before
        // its length has gone by. Waiting for that is no stall.
        const bool outputDone = written == bytes.size() && (played >= durationUs || stream.idle());
        if (outputDone && nowMs * 1000 >= durationUs)
            return PlayOutcome::Ended;
        if (abandon && abandon->load())
            return PlayOutcome::Abandoned;
        // A clock that has started may pause now and then while the output smooths its timing;
        // before the sound's length has gone by that is no stall, the overall limit bounds it.
        const bool mayStall = played <= 0 || nowMs * 1000 >= durationUs;
        if (!outputDone && mayStall && nowMs - lastProgressMs > limits.stallMs)
            return PlayOutcome::Stalled;
        if (nowMs > capMs)
            return PlayOutcome::TimedOut;
        QThread::msleep(ulong(limits.pollMs));
    }
}

} // namespace

PlayOutcome playToEnd(PcmStream &stream, const QByteArray &bytes, qint64 durationUs,
                      const PlayLimits &limits, const std::atomic_bool *abandon)
{
    const PlayOutcome outcome = pollToEnd(stream, bytes, durationUs, limits, abandon);
    stream.stop();
    return outcome;
}

} // namespace platform

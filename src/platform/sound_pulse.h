#pragma once
// The real sound player's seams: the blocking output it plays through (PulseAudio's simple API in
// the program) and the limits of its guard, so that tests can run it on outputs that misbehave.
#include "platform/sound.h"
#include "platform/sound_wav.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

// A blocking audio output of 16-bit samples. Used on the player's own thread only.
class PcmOutput {
public:
    virtual ~PcmOutput() = default;
    // Connects for sounds of this rate and channel count; false when there is no sound server or
    // it refuses. A missing server answers at once.
    virtual bool open(int sampleRate, int channels) = 0;
    // Returns once the output has taken all the bytes (whole frames); false on a failure.
    virtual bool write(const char *data, std::size_t size) = 0;
    // Returns once everything written has been played; false on a failure.
    virtual bool drain() = 0;
};

using PcmOutputFactory = std::function<std::unique_ptr<PcmOutput>()>;

// The output on the system's PulseAudio server (libpulse-simple).
std::unique_ptr<PcmOutput> makePulseOutput();

struct SoundLimits {
    // Give up when the output has taken no bytes for this long while some are still to go.
    int stallMs = 500;
    // Never wait longer than the sound's length plus this.
    int extraMs = 1500;
    // How long a new sound waits for one whose caller gave up on it (it may still hold the output).
    int busyWaitMs = 200;
    // The open output is kept this long after a sound for the next one, then closed: an idle stream
    // would keep the sound server mixing silence.
    int lingerMs = 2000;
    // The sound is handed over in pieces of this length, so that its progress can be watched.
    int pieceMs = 40;
};

// The player on outputs from the factory: each sound decoded here (a file that is missing or no
// WAV plays the default chime), converted to 16-bit samples at its own rate and played on a
// thread of the player's own, while the caller waits for its end under the limits.
std::unique_ptr<SoundPlayer> makeSoundPlayer(PcmOutputFactory outputs, SoundLimits limits = {});

// The sound as the output plays it: 16-bit samples at its own rate, mono or stereo (more channels
// give their first two), rates beyond the server's limit resampled to 48 kHz.
OutputLayout outputLayoutFor(const PcmSound &sound);

} // namespace platform

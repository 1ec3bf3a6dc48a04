#pragma once
// Synchronous sound: play() returns only when the sound has ended.
#include <QString>
#include <memory>

namespace platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays the file to its end. A missing or unplayable file plays the built-in default sound in
    // its place; with no sound server it returns at once. Never throws for the sound itself.
    virtual void playSync(const QString &path) = 0;
};

// The real player: WAV files decoded by us and played on the system's PulseAudio server, guarded
// against a missing, vanished or stuck server (sound_pulse.h).
std::unique_ptr<SoundPlayer> makePulseSoundPlayer();

} // namespace platform

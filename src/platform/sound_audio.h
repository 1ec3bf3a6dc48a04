#pragma once
// The real sound player's seams: which audio output it plays on, so that tests can run it with
// none.
#include "platform/sound.h"

#include <QAudioDevice>

#include <functional>

namespace platform {

// Returns the output to play on, or a null device when there is none. Asked on every sound, on the
// caller's thread, so that an output plugged in or removed meanwhile is seen.
using AudioOutputPicker = std::function<QAudioDevice()>;

// The system's default output; null when the system lists no output at all.
QAudioDevice systemAudioOutput();

std::unique_ptr<SoundPlayer> makeAudioSoundPlayer(AudioOutputPicker picker);

} // namespace platform

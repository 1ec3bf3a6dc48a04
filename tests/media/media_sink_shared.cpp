// The PulseAudio null sink and the generated sound files of the player's own tests, built into this
// binary too for the panel's tests with the real player.
#include "platform/media_sink.cpp" // NOLINT(bugprone-suspicious-include)

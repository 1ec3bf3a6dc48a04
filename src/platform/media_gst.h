#pragma once
// The media-player control on GStreamer (makeGstMediaPlayer in media_player.h): the volume scale it
// plays at.

namespace platform {

// The linear gain of a VolumeLevel. The level counts hundredths of a decibel: 0 is full volume,
// -1000 is -10 dB (gain 0.32), -2000 is -20 dB (0.1), -5000 is -50 dB (0.0032). Equal steps of the
// level are equal steps of loudness. Levels outside -5000..0 are taken as the nearer end.
double mediaGainForLevel(int level);

} // namespace platform

#pragma once
// The media-player control on Qt Multimedia (makeQtMediaPlayer in media_player.h) and the choice
// of Qt Multimedia's back end that it relies on.

namespace platform {

// Picks Qt Multimedia's GStreamer back end (QT_MEDIA_BACKEND=gstreamer) unless the environment
// names a back end already. GStreamer keeps playing (and reaches each file's end) when the system
// has no audio device, where the FFmpeg back end crashes. Qt reads the choice once, when the first
// player or audio output is made: main() calls this first, before the QApplication exists.
// makeQtMediaPlayer() calls it as well, which covers programs and tests that did not.
void chooseMediaBackend();

// The linear gain of a VolumeLevel. The level counts hundredths of a decibel: 0 is full volume,
// -1000 is -10 dB (gain 0.32), -2000 is -20 dB (0.1), -5000 is -50 dB (0.0032). Equal steps of the
// level are equal steps of loudness. Levels outside -5000..0 are taken as the nearer end.
double mediaGainForLevel(int level);

} // namespace platform

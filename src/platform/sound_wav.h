#pragma once
// The pure part of the sound player: reading WAV files, the built-in default sound, and turning a
// sound into the sample bytes an audio output takes. No audio device is touched here.
#include <QByteArray>
#include <optional>
#include <vector>

namespace platform {

// A decoded sound: interleaved samples scaled to -1..1, frame after frame.
struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    qint64 frameCount() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
    // Length in microseconds.
    qint64 durationUs() const { return sampleRate > 0 ? frameCount() * 1000000 / sampleRate : 0; }
};

// Decodes a RIFF/WAVE file held in memory: integer PCM of 8 (unsigned), 16, 24 or 32 bits, IEEE
// float of 32 or 64 bits, plain or WAVE_FORMAT_EXTENSIBLE, 1 to 8 channels, any rate. Chunks other
// than "fmt " and "data" are skipped. A data chunk cut short by the end of the file yields the whole
// frames present. Anything else (no RIFF/WAVE header, no or a broken "fmt " chunk, no "data" chunk,
// a compressed or unknown encoding) gives no sound.
std::optional<PcmSound> decodeWav(const QByteArray &file);

// The sound played in place of a file that is missing or cannot be decoded: a soft two-tone chime
// of about 150 ms, mono, 44.1 kHz.
PcmSound defaultChime();

enum class SampleEncoding { UInt8, Int16, Int32, Float32 };

struct OutputLayout {
    int sampleRate = 0;
    int channels = 0;
    SampleEncoding encoding = SampleEncoding::Int16;
};

// The sound as the little-endian sample bytes of the given layout: resampled linearly to its rate,
// mono spread to every channel, several channels folded to mono by their average, other channel
// counts mapped channel by channel (missing ones silent).
QByteArray renderPcm(const PcmSound &sound, const OutputLayout &layout);

} // namespace platform

/*
 * Turns WAV bytes into float samples, and float samples into the bytes an audio output takes.
 * decodeWav walks the chunks of a file, has parseFmt read the format, lets usable reject what
 * cannot be read, and only then calls sampleAt for each sample. defaultChime computes a sound
 * instead, for callers whose file gives none. Both produce interleaved samples in a PcmSound,
 * which renderPcm converts to the rate, channel count and encoding of an OutputLayout. The
 * functions share no mutable state, so they can be called in any order.
 */
#include "platform/sound_wav.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace platform {

namespace {

constexpr quint16 kFormatPcm = 0x0001;
constexpr quint16 kFormatFloat = 0x0003;
constexpr quint16 kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 768000;

// The fixed tail of the KSDATAFORMAT_SUBTYPE_* GUIDs; the first two bytes hold the format code.
constexpr unsigned char kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The address needs no alignment, but the caller must have checked that the bytes exist.
quint16 u16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char *p) { return qFromLittleEndian<quint32>(p); }

struct Format {
    quint16 code = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Rejects only a chunk that is too short or has an unknown sub-format; judging the values is left
// to usable.
std::optional<Format> parseFmt(const char *p, qint64 size)
{
    if (size < 16)
        return std::nullopt;
    Format f;
    f.code = u16(p);
    f.channels = u16(p + 2);
    // Capped before the conversion, since a huge rate would turn negative as an int. The cap of
    // 768001 is still one too many for usable.
    f.sampleRate = int(std::min<quint32>(u32(p + 4), quint32(kMaxRate) + 1));
    f.blockAlign = u16(p + 12);
    f.bits = u16(p + 14);
    if (f.code == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID.
        if (size < 40 || u16(p + 16) < 22)
            return std::nullopt;
        // The tail fills bytes 26 to 39, hence the 40 bytes required above.
        if (std::memcmp(p + 26, kSubFormatTail, sizeof kSubFormatTail) != 0)
            return std::nullopt;
        f.code = u16(p + 24);
    }
    return f;
}

// decodeWav relies on this before dividing by blockAlign, which is at least 1 once this passes.
// Stereo at 24 bits needs a blockAlign of 6 or more.
bool usable(const Format &f)
{
    if (f.channels < 1 || f.channels > kMaxChannels || f.sampleRate < 1 || f.sampleRate > kMaxRate)
        return false;
    if (f.code == kFormatPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        return false;
    if (f.code == kFormatFloat && f.bits != 32 && f.bits != 64)
        return false;
    if (f.code != kFormatPcm && f.code != kFormatFloat)
        return false;
    // Frames may be padded beyond the samples, never shorter than them.
    return f.blockAlign >= f.channels * (f.bits / 8);
}

// Needs a format that passed usable and bits / 8 readable bytes at p. The result lies within -1 to
// 1.
float sampleAt(const char *p, const Format &f)
{
    if (f.code == kFormatFloat) {
        double v;
        if (f.bits == 32) {
            const quint32 bits = u32(p);
            float x;
            std::memcpy(&x, &bits, sizeof x);
            v = x;
        } else {
            const quint64 bits = qFromLittleEndian<quint64>(p);
            std::memcpy(&v, &bits, sizeof v);
        }
        // A NaN would pass through the clamp unchanged, so it becomes silence here.
        if (!std::isfinite(v))
            return 0.0f;
        return float(std::clamp(v, -1.0, 1.0));
    }
    switch (f.bits) {
    case 8:
        // Eight-bit samples are unsigned around 128: 0 gives -1.0 and 128 gives silence.
        return float(int(static_cast<unsigned char>(*p)) - 128) / 128.0f;
    case 16:
        return float(qFromLittleEndian<qint16>(p)) / 32768.0f;
    case 24: {
        const auto b0 = quint32(static_cast<unsigned char>(p[0]));
        const auto b1 = quint32(static_cast<unsigned char>(p[1]));
        const auto b2 = quint32(static_cast<unsigned char>(p[2]));
        // The bytes go to the top of the word so that shifting back extends the sign: FF FF FF
        // becomes -1, not 16777215.
        qint32 v = qint32((b0 << 8) | (b1 << 16) | (b2 << 24)) >> 8;
        return float(v) / 8388608.0f;
    }
    default:
        return float(double(qFromLittleEndian<qint32>(p)) / 2147483648.0);
    }
}

} // namespace

// An empty data chunk still yields a sound, with no frames; renderPcm then returns no bytes for
// it.
std::optional<PcmSound> decodeWav(const QByteArray &file)
{
    const char *base = file.constData();
    qint64 end = file.size();
    if (end < 12 || std::memcmp(base, "RIFF", 4) != 0 || std::memcmp(base + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // A RIFF size that claims less than the file limits the chunks; one that claims more (or 0, as
    // some streaming writers leave it) is ignored.
    const qint64 riffEnd = 8 + qint64(u32(base + 4));
    if (riffEnd >= 12 && riffEnd < end)
        end = riffEnd;

    std::optional<Format> format;
    qint64 dataPos = -1;
    qint64 dataSize = 0;
    qint64 pos = 12;
    // Positions are 64-bit, so a 32-bit chunk size cannot overflow them, and each pass advances by
    // at least 8 bytes.
    while (pos + 8 <= end) {
        const char *id = base + pos;
        const qint64 size = u32(base + pos + 4);
        const qint64 body = pos + 8;
        // The first format chunk counts and later ones are skipped. A truncated one rejects the
        // file, whereas truncated data is merely cut short.
        if (std::memcmp(id, "fmt ", 4) == 0 && !format) {
            if (body + size > end)
                return std::nullopt;
            format = parseFmt(base + body, size);
            if (!format)
                return std::nullopt;
        } else if (std::memcmp(id, "data", 4) == 0 && dataPos < 0) {
            dataPos = body;
            dataSize = std::min(size, end - body);
        }
        // Chunks are padded to an even length.
        pos = body + size + (size & 1);
    }
    // Checked after the walk, so the two chunks may come in either order.
    if (!format || dataPos < 0 || !usable(*format))
        return std::nullopt;

    const Format &f = *format;
    const int width = f.bits / 8;
    // An incomplete last frame is dropped: 10 bytes with a blockAlign of 4 give 2 frames.
    const qint64 frames = dataSize / f.blockAlign;
    PcmSound sound;
    sound.sampleRate = f.sampleRate;
    sound.channels = f.channels;
    sound.samples.resize(std::size_t(frames * f.channels));
    std::size_t out = 0;
    for (qint64 i = 0; i < frames; ++i) {
        const char *frame = base + dataPos + i * f.blockAlign;
        for (int c = 0; c < f.channels; ++c)
            sound.samples[out++] = sampleAt(frame + c * width, f);
    }
    return sound;
}

PcmSound defaultChime()
{
    constexpr int rate = 44100;
    constexpr double length = 0.150;
    struct Note {
        double start, frequency;
    };
    // A falling major third, like a small door chime, each note with a faint octave for a bell-like
    // colour.
    constexpr Note notes[] = {{0.000, 1318.51}, {0.065, 1046.50}};
    constexpr double attack = 0.004;
    constexpr double decay = 0.045;
    constexpr double fadeOut = 0.012;
    constexpr double level = 0.32;

    PcmSound sound;
    sound.sampleRate = rate;
    sound.channels = 1;
    const int frames = int(std::lround(length * rate));
    sound.samples.resize(std::size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        double v = 0.0;
        for (const Note &n : notes) {
            const double u = t - n.start;
            // Before its start a note must add nothing; the exponential would grow for negative
            // times.
            if (u < 0.0)
                continue;
            // The 4 ms rise avoids a click at the start of each note.
            const double envelope = std::min(1.0, u / attack) * std::exp(-u / decay);
            const double phase = 2.0 * std::numbers::pi * n.frequency * u;
            v += envelope * (std::sin(phase) + 0.25 * std::sin(2.0 * phase));
        }
        // Brings the last 12 ms down to zero, so that the cut at the end is not heard; at 144 ms
        // the factor is 0.5.
        const double tail = std::min(1.0, (length - t) / fadeOut);
        // One note with its octave stays within 1.25, so each is held to 0.32 and both together to
        // 0.64, clear of clipping.
        sound.samples[std::size_t(i)] = float(level * v * std::max(0.0, tail) / 1.25);
    }
    return sound;
}

QByteArray renderPcm(const PcmSound &sound, const OutputLayout &layout)
{
    const qint64 inFrames = sound.frameCount();
    if (inFrames == 0 || layout.sampleRate <= 0 || layout.channels <= 0 || sound.sampleRate <= 0)
        return {};
    // Doubling the rate turns 1000 frames into 2000; at least one frame is kept however short the
    // sound.
    const qint64 outFrames =
        std::max<qint64>(1, std::llround(double(inFrames) * layout.sampleRate / sound.sampleRate));
    const double step = double(sound.sampleRate) / layout.sampleRate;
    const int inCh = sound.channels;
    const int outCh = layout.channels;

    // Mono is copied to every output channel, and a mono output gets the average, which cannot
    // exceed the input's range. Otherwise channels map by index, with extra ones dropped and
    // missing ones silent.
    auto input = [&](qint64 frame, int channel) -> double {
        const float *f = sound.samples.data() + frame * inCh;
        if (inCh == outCh)
            return f[channel];
        if (inCh == 1)
            return f[0];
        if (outCh == 1) {
            double sum = 0.0;
            for (int c = 0; c < inCh; ++c)
                sum += f[c];
            return sum / inCh;
        }
        return channel < inCh ? f[channel] : 0.0;
    };

    // Must agree with the bytes written per sample below, as the buffer starts uninitialized.
    int width = 2;
    switch (layout.encoding) {
    case SampleEncoding::UInt8: width = 1; break;
    case SampleEncoding::Int16: width = 2; break;
    case SampleEncoding::Int32:
    case SampleEncoding::Float32: width = 4; break;
    }
    QByteArray bytes(outFrames * outCh * width, Qt::Uninitialized);
    char *out = bytes.data();
    for (qint64 j = 0; j < outFrames; ++j) {
        // Computed from j rather than summed up, so rounding errors do not build up. Position 2.5
        // mixes frames 2 and 3 equally; past the last frame, that frame is repeated.
        const double pos = double(j) * step;
        const qint64 i0 = std::min<qint64>(qint64(pos), inFrames - 1);
        const qint64 i1 = std::min<qint64>(i0 + 1, inFrames - 1);
        const double frac = std::clamp(pos - double(i0), 0.0, 1.0);
        for (int c = 0; c < outCh; ++c) {
            const double v =
                std::clamp(input(i0, c) * (1.0 - frac) + input(i1, c) * frac, -1.0, 1.0);
            switch (layout.encoding) {
            case SampleEncoding::UInt8:
                *out = char(static_cast<unsigned char>(128 + std::lround(v * 127.0)));
                break;
            case SampleEncoding::Int16:
                // Scaling by 32767 keeps 1.0 within range; -1.0 becomes -32767.
                qToLittleEndian<qint16>(qint16(std::lround(v * 32767.0)), out);
                break;
            case SampleEncoding::Int32:
                qToLittleEndian<qint32>(qint32(std::llround(v * 2147483647.0)), out);
                break;
            case SampleEncoding::Float32: {
                const float x = float(v);
                quint32 bits;
                std::memcpy(&bits, &x, sizeof bits);
                qToLittleEndian<quint32>(bits, out);
                break;
            }
            }
            out += width;
        }
    }
    return bytes;
}

} // namespace platform

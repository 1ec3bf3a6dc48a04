// The synchronous sound player: the WAV reader, the default sound, the sample conversion, the
// playback loop's guards on scripted outputs, and whole sounds played into a PulseAudio null sink.
#include "platform/media_sink.h"
#include "platform/sound.h"
#include "platform/sound_pulse.h"
#include "platform/sound_wav.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <numbers>
#include <thread>

namespace {

using platform::decodeWav;
using platform::OutputLayout;
using platform::PcmSound;
using platform::SampleEncoding;

// ---- building WAV files ----

QByteArray le16(quint16 v)
{
    // The buffer gets its two bytes first because qToLittleEndian writes into storage that must
    // already be there. le16(0x4000) gives 00 40 on a host of either byte order.
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The id must hold at least four characters, as exactly four are copied. Without a declaredSize
// the header tells the body's true size. With one it tells that number whatever the body holds,
// which is how the tests build files that lie: six bytes of data declared as 400.
QByteArray chunk(const char *id, const QByteArray &body, qint64 declaredSize = -1)
{
    QByteArray c(id, 4);
    c += le32(quint32(declaredSize >= 0 ? declaredSize : body.size()));
    c += body;
    // RIFF chunks start at even offsets, and the pad byte is not counted in the size field.
    // "INFOabc" is declared as 7 and followed by one zero, so a reader that skips only 7 bytes
    // lands in the middle of the next header. A chunk with a declared size gets no pad.
    if (body.size() % 2 == 1 && declaredSize < 0)
        c += '\0';
    return c;
}

// A RIFF/WAVE file of the chunks given; its size field is the true one unless given.
QByteArray riff(const QByteArray &chunks, qint64 declaredSize = -1)
{
    // The 4 added counts the "WAVE" tag. The eight bytes of "RIFF" and the size field itself are
    // not part of the size.
    return QByteArray("RIFF") + le32(quint32(declaredSize >= 0 ? declaredSize : chunks.size() + 4))
        + QByteArray("WAVE") + chunks;
}

// blockAlign is the bytes per frame; left out, it follows from channels and bits, so 16-bit stereo
// gives 4. A given value may contradict them: one 16-bit channel with 4 makes frames of two sample
// bytes and two filler bytes. The division is integral, so 12-bit mono would come out as 1, and
// the 12-bit case therefore passes 2 itself. The body is 16 bytes, the whole chunk 24.
QByteArray fmt(quint16 code, quint16 channels, quint32 rate, quint16 bits, int blockAlign = -1)
{
    const quint16 align = quint16(blockAlign >= 0 ? blockAlign : channels * bits / 8);
    return chunk("fmt ", le16(code) + le16(channels) + le32(rate) + le32(rate * align) + le16(align)
                             + le16(bits));
}

constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The extensible form of the fmt chunk: the format field holds 0xFFFE and the real code sits in
// the first two bytes of the 16-byte sub-format GUID. The 22 is the size of what follows it: 2
// bytes of valid bits, 4 of channel mask and 16 of GUID. Mask 3 is front left and right, mask 4
// the front centre, so the helper suits one or two channels.
QByteArray fmtExtensible(quint16 subCode, quint16 channels, quint32 rate, quint16 bits, quint16 validBits,
                         bool goodGuid = true)
{
    const quint16 align = quint16(channels * bits / 8);
    QByteArray guid = le16(subCode) + QByteArray(reinterpret_cast<const char *>(kGuidTail), 14);
    // Byte 10 lies behind the two bytes of the code, so the code still reads as a known one and
    // only the rest of the GUID is foreign. A reader that looks at the code alone would accept the
    // file.
    if (!goodGuid)
        guid[10] = 0x11;
    return chunk("fmt ", le16(0xFFFE) + le16(channels) + le32(rate) + le32(rate * align) + le16(align)
                             + le16(bits) + le16(22) + le16(validBits) + le32(channels == 2 ? 3 : 4) + guid);
}

// Takes ints so that values such as 0x80 can be listed without a narrowing error; the low eight
// bits of each are kept.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += char(v);
    return b;
}

QByteArray floatBytes(std::initializer_list<float> values)
{
    QByteArray b;
    for (float v : values) {
        quint32 bits;
        // Copies the bit pattern, where a cast would convert the value. 0.25f has the pattern
        // 0x3E800000 and goes out as 00 00 80 3E.
        std::memcpy(&bits, &v, sizeof bits);
        b += le32(bits);
    }
    return b;
}

// A sine tone as a 16-bit PCM file.
QByteArray toneWav(int rate, int channels, double seconds, double frequency)
{
    // Rounded, not cut, so that a product falling just under a whole number does not lose a frame:
    // 0.3 s at 44100 gives 13230.
    const int frames = int(std::lround(seconds * rate));
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        // The peak of 12000 is about 0.37 of the 16-bit full scale, so the tone stays clear of
        // clipping. Each channel of a frame gets this same value.
        const auto v = qint16(std::lround(12000.0 * std::sin(2.0 * std::numbers::pi * frequency * i / rate)));
        for (int c = 0; c < channels; ++c)
            data += le16(quint16(v));
    }
    return riff(fmt(1, quint16(channels), quint32(rate), 16) + chunk("data", data));
}

// Returns void because the ASSERT macros need it. A failed assertion leaves this function only:
// the test is marked as failed but its caller goes on. The file is closed when the function
// returns, so the player can read the whole content afterwards.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

// Power of one frequency in a stretch of a mono sound (Goertzel).
double powerAt(const PcmSound &s, double frequency, double from, double to)
{
    // Seconds become sample indices, which holds only for one channel. The end is clamped to the
    // samples there are, so a window may reach past the end of the sound.
    const int a = int(from * s.sampleRate);
    const int b = std::min(int(to * s.sampleRate), int(s.samples.size()));
    const double k = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / s.sampleRate);
    double s1 = 0.0, s2 = 0.0;
    for (int i = a; i < b; ++i) {
        // Each step feeds one sample into a resonator tuned to the frequency through k; s1 and s2
        // hold its last two states.
        const double s0 = s.samples[std::size_t(i)] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The squared magnitude at the frequency, taken from the last two states. It is not divided by
    // the number of samples, so it grows with the window: compare only powers taken over windows
    // of equal length.
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// ---- the WAV reader ----

struct DecodeCase {
    const char *name;
    QByteArray file;
    int rate;
    int channels;
    // Interleaved: for stereo the left and right value of the first frame, then those of the
    // second.
    std::vector<float> samples;
};

// GoogleTest finds this overload through the argument's type and prints the name where it would
// otherwise dump the bytes of the file.
void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

class WavDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(WavDecode, GivesTheSamples)
{
    const DecodeCase &c = GetParam();
    const auto sound = decodeWav(c.file);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->sampleRate, c.rate);
    EXPECT_EQ(sound->channels, c.channels);
    // Fatal, because the loop below indexes both vectors with the expected count.
    ASSERT_EQ(sound->samples.size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        EXPECT_NEAR(sound->samples[i], c.samples[i], 1e-6) << "sample " << i;
}

const QByteArray pcm16Stereo = bytes({0x00, 0x80, 0x00, 0x40, 0xFF, 0x7F, 0x00, 0x00}); // -1, .5 | max, 0

// The expected values are the stored integers over the encoding's full scale. Unsigned 8-bit is
// centred on 128, so 0xC0 gives (192 - 128) / 128 = 0.5. The 24-bit FF FF FF is -1, hence -1 /
// 8388608. Valid bits sit at the top of their container, so 0x40000000 is 0.5 with 24 valid bits
// too. In the padded case the 0x11 and 0x22 bytes are filler and must not show up as samples.
INSTANTIATE_TEST_SUITE_P(
    Encodings, WavDecode,
    ::testing::Values(
        DecodeCase{"unsigned 8-bit mono", riff(fmt(1, 1, 8000, 8) + chunk("data", bytes({0x00, 0x80, 0xC0, 0xFF}))),
                   8000, 1, {-1.0f, 0.0f, 0.5f, 127.0f / 128}},
        DecodeCase{"16-bit stereo", riff(fmt(1, 2, 44100, 16) + chunk("data", pcm16Stereo)), 44100, 2,
                   {-1.0f, 0.5f, 32767.0f / 32768, 0.0f}},
        DecodeCase{"24-bit mono", riff(fmt(1, 1, 96000, 24) + chunk("data", bytes({0x00, 0x00, 0x80, 0x00, 0x00, 0x40,
                                                                                     0xFF, 0xFF, 0xFF}))),
                   96000, 1, {-1.0f, 0.5f, -1.0f / 8388608}},
        DecodeCase{"32-bit integer stereo",
                   riff(fmt(1, 2, 48000, 32) + chunk("data", bytes({0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x20}))),
                   48000, 2, {-0.5f, 0.25f}},
        DecodeCase{"32-bit float mono", riff(fmt(3, 1, 22050, 32) + chunk("data", floatBytes({0.25f, -0.75f}))), 22050,
                   1, {0.25f, -0.75f}},
        DecodeCase{"float beyond full scale is clipped, not-a-number silenced",
                   riff(fmt(3, 1, 22050, 32) + chunk("data", floatBytes({1.5f, -3.0f, std::nanf("")}))), 22050, 1,
                   {1.0f, -1.0f, 0.0f}},
        DecodeCase{"64-bit float mono",
                   riff(fmt(3, 1, 11025, 64) + chunk("data", bytes({0, 0, 0, 0, 0, 0, 0xE8, 0xBF}))), 11025, 1,
                   {-0.75f}},
        DecodeCase{"extensible 16-bit stereo", riff(fmtExtensible(1, 2, 44100, 16, 16) + chunk("data", pcm16Stereo)),
                   44100, 2, {-1.0f, 0.5f, 32767.0f / 32768, 0.0f}},
        DecodeCase{"extensible float", riff(fmtExtensible(3, 1, 48000, 32, 32) + chunk("data", floatBytes({-0.5f}))),
                   48000, 1, {-0.5f}},
        DecodeCase{"extensible 24 valid bits in 32-bit containers",
                   riff(fmtExtensible(1, 1, 48000, 32, 24) + chunk("data", bytes({0x00, 0x00, 0x00, 0x40}))), 48000, 1,
                   {0.5f}},
        DecodeCase{"padded frames (block align beyond the samples)",
                   riff(fmt(1, 1, 8000, 16, 4) + chunk("data", bytes({0x00, 0x40, 0x11, 0x11, 0x00, 0xC0, 0x22, 0x22}))),
                   8000, 1, {0.5f, -0.5f}},
        DecodeCase{"an empty data chunk is a sound of no length", riff(fmt(1, 1, 8000, 16) + chunk("data", {})), 8000,
                   1, {}}));

// Worked sizes: the cut data chunk claims 400 bytes and has 6; a stereo frame takes 4, so one
// frame stays and two bytes are dropped. The RIFF size 4 + 24 + 8 + 2 covers the WAVE tag, the fmt
// chunk, the data header and one sample. The data chunk claims 4 bytes there and the file does
// hold them, so only respect for the RIFF size keeps the second sample out. A RIFF size of zero
// must not be taken as such a limit.
INSTANTIATE_TEST_SUITE_P(
    Chunks, WavDecode,
    ::testing::Values(
        DecodeCase{"odd-sized chunk before fmt, with its pad byte",
                   riff(chunk("LIST", "INFOabc") + fmt(1, 1, 8000, 16) + chunk("data", bytes({0x00, 0x40}))), 8000, 1,
                   {0.5f}},
        DecodeCase{"fact and junk between fmt and data",
                   riff(fmt(1, 1, 8000, 16) + chunk("fact", le32(1)) + chunk("JUNK", QByteArray(28, 'x'))
                        + chunk("data", bytes({0x00, 0xC0}))),
                   8000, 1, {-0.5f}},
        DecodeCase{"data before fmt", riff(chunk("data", bytes({0x00, 0x40})) + fmt(1, 1, 8000, 16)), 8000, 1, {0.5f}},
        DecodeCase{"data cut short by the end of the file keeps whole frames",
                   riff(fmt(1, 2, 8000, 16) + chunk("data", bytes({0x00, 0x40, 0x00, 0xC0, 0x00, 0x20}), 400)), 8000, 2,
                   {0.5f, -0.5f}},
        DecodeCase{"bytes after the RIFF size are not samples",
                   riff(fmt(1, 1, 8000, 16) + chunk("data", bytes({0x00, 0x40}), 4), 4 + 24 + 8 + 2)
                       + bytes({0x00, 0x40}),
                   8000, 1, {0.5f}},
        DecodeCase{"a RIFF size of zero, as streaming writers leave it",
                   riff(fmt(1, 1, 8000, 16) + chunk("data", bytes({0x00, 0x40})), 0), 8000, 1, {0.5f}}));

struct RejectCase {
    const char *name;
    QByteArray file;
};

void PrintTo(const RejectCase &c, std::ostream *os) { *os << c.name; }

class WavReject : public ::testing::TestWithParam<RejectCase> {};

TEST_P(WavReject, GivesNoSound) { EXPECT_FALSE(decodeWav(GetParam().file).has_value()); }

// A well-formed data chunk, so that in the cases using it the refusal is owed to what stands
// beside it.
const QByteArray someData = chunk("data", bytes({0x00, 0x40, 0x00, 0x40}));

// Each case should fail for the one reason in its name. left(30) keeps 12 bytes of file header, 8
// of chunk header and 10 of the 16 bytes of fmt. mid(8) strips the header of a plain fmt chunk, so
// its 16-byte body is wrapped again with the extensible code but no extension. The case without
// channels passes a block align of 2, since the computed one would be zero as well.
INSTANTIATE_TEST_SUITE_P(
    Broken, WavReject,
    ::testing::Values(
        RejectCase{"empty file", {}}, RejectCase{"header only", "RIFF"},
        RejectCase{"not WAVE", QByteArray("RIFF") + le32(4) + "AVI "},
        RejectCase{"big-endian RIFX", QByteArray("RIFX") + le32(4) + "WAVE" + fmt(1, 1, 8000, 16) + someData},
        RejectCase{"no fmt chunk", riff(someData)}, RejectCase{"no data chunk", riff(fmt(1, 1, 8000, 16))},
        RejectCase{"fmt chunk cut by the end of the file", riff(fmt(1, 1, 8000, 16)).left(30)},
        RejectCase{"fmt chunk too small", riff(chunk("fmt ", le16(1) + le16(1) + le32(8000)) + someData)},
        RejectCase{"ADPCM", riff(fmt(2, 1, 8000, 4) + someData)},
        RejectCase{"mu-law", riff(fmt(7, 1, 8000, 8) + someData)},
        RejectCase{"12-bit samples", riff(fmt(1, 1, 8000, 12, 2) + someData)},
        RejectCase{"16-bit float", riff(fmt(3, 1, 8000, 16) + someData)},
        RejectCase{"no channels", riff(fmt(1, 0, 8000, 16, 2) + someData)},
        RejectCase{"nine channels", riff(fmt(1, 9, 8000, 16) + someData)},
        RejectCase{"rate zero", riff(fmt(1, 1, 0, 16) + someData)},
        RejectCase{"block align smaller than a frame", riff(fmt(1, 2, 8000, 16, 2) + someData)},
        RejectCase{"extensible with a foreign sub-format",
                   riff(fmtExtensible(1, 2, 44100, 16, 16, false) + someData)},
        RejectCase{"extensible without its extension", riff(chunk("fmt ", fmt(0xFFFE, 1, 8000, 16).mid(8)) + someData)},
        RejectCase{"text", "this is not a sound at all, just some words in a file"}));

TEST(WavReject, SurvivesEveryCutOfAFile)
{
    // Every prefix of a valid file either decodes to whole frames or is refused; none reads
    // beyond the end.
    const QByteArray file = riff(chunk("LIST", "INFOabc") + fmtExtensible(1, 2, 44100, 16, 16) + chunk("data", pcm16Stereo));
    // The bounds take in both the empty file and the complete one of 92 bytes, so the cut falls
    // once inside every header, the pad byte and every sample.
    for (qsizetype n = 0; n <= file.size(); ++n) {
        const auto sound = decodeWav(file.left(n));
        if (sound) {
            // Samples are interleaved stereo, so an odd count would mean half a frame was handed
            // out.
            EXPECT_EQ(sound->samples.size() % 2, 0u) << "cut at " << n;
        }
    }
    // Without this a reader that refuses everything would pass the loop.
    EXPECT_TRUE(decodeWav(file).has_value());
}

// ---- the default sound ----

TEST(DefaultChime, IsAShortSoftFallingTwoTone)
{
    const PcmSound chime = platform::defaultChime();
    // Fatal, because powerAt reads the samples as one channel and divides by the rate.
    ASSERT_EQ(chime.channels, 1);
    ASSERT_GT(chime.sampleRate, 0);
    EXPECT_NEAR(double(chime.durationUs()), 150000.0, 10000.0);

    float peak = 0.0f;
    for (float v : chime.samples)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << "audible";
    EXPECT_LT(peak, 0.9f) << "not clipping";
    // No click at either end.
    EXPECT_LT(std::fabs(chime.samples.front()), 0.02f);
    EXPECT_LT(std::fabs(chime.samples.back()), 0.02f);

    // The higher note first, then the lower one.
    const double high = 1318.51, low = 1046.50;
    // The windows leave out 0.06 to 0.08 s, where one note gives way to the other. Both powers of
    // a comparison come from the same window, as powerAt does not normalise by length.
    EXPECT_GT(powerAt(chime, high, 0.0, 0.06), 10.0 * powerAt(chime, low, 0.0, 0.06));
    EXPECT_GT(powerAt(chime, low, 0.08, 0.15), 10.0 * powerAt(chime, high, 0.08, 0.15));
}

// ---- converting for the output ----

PcmSound sound(int rate, int channels, std::vector<float> samples) { return PcmSound{rate, channels, std::move(samples)}; }

struct RenderCase {
    const char *name;
    PcmSound input;
    OutputLayout layout;
    // The bytes as the output device takes them: little-endian and interleaved.
    QByteArray expected;
};

void PrintTo(const RenderCase &c, std::ostream *os) { *os << c.name; }

class Render : public ::testing::TestWithParam<RenderCase> {};

TEST_P(Render, GivesTheBytes)
{
    const RenderCase &c = GetParam();
    // Compared as hex text so that a failure shows the differing bytes in readable form.
    EXPECT_EQ(platform::renderPcm(c.input, c.layout).toHex(' ').toStdString(), c.expected.toHex(' ').toStdString());
}

// The 16-bit bytes follow from a scale of 32767 with rounding: 0.5 is 16383.5 and becomes 16384,
// and -1 becomes -32767, not -32768. Unsigned 8-bit is 128 plus the value times 127, so -1 gives 1
// and 0.5 gives 0xC0. Averaging 0.5 and -0.25 gives 0.125, which is 4096. At double rate the
// frames 0 and 0.5 become 0, 0.25, 0.5 and 0.5: past the last frame there is nothing to
// interpolate towards, so it is held.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Render,
    ::testing::Values(
        RenderCase{"16-bit", sound(8000, 1, {0.5f, -1.0f, 1.0f}), {8000, 1, SampleEncoding::Int16},
                   le16(16384) + le16(quint16(-32767)) + le16(32767)},
        RenderCase{"unsigned 8-bit", sound(8000, 1, {0.0f, -1.0f, 0.5f}), {8000, 1, SampleEncoding::UInt8},
                   bytes({0x80, 0x01, 0xC0})},
        RenderCase{"32-bit integer", sound(8000, 1, {-0.5f}), {8000, 1, SampleEncoding::Int32},
                   le32(quint32(qint32(-1073741824)))},
        RenderCase{"float", sound(8000, 1, {0.25f}), {8000, 1, SampleEncoding::Float32}, floatBytes({0.25f})},
        RenderCase{"mono to stereo", sound(8000, 1, {0.5f}), {8000, 2, SampleEncoding::Int16},
                   le16(16384) + le16(16384)},
        RenderCase{"stereo to mono averages", sound(8000, 2, {0.5f, -0.25f}), {8000, 1, SampleEncoding::Int16},
                   le16(4096)},
        RenderCase{"stereo to four channels leaves the rear silent", sound(8000, 2, {0.5f, -0.5f}),
                   {8000, 4, SampleEncoding::Int16}, le16(16384) + le16(quint16(-16384)) + le16(0) + le16(0)},
        RenderCase{"double rate interpolates between frames", sound(8000, 1, {0.0f, 0.5f}),
                   {16000, 1, SampleEncoding::Int16}, le16(0) + le16(8192) + le16(16384) + le16(16384)},
        RenderCase{"half rate keeps every other frame", sound(16000, 1, {0.5f, 0.1f, -0.5f, 0.1f}),
                   {8000, 1, SampleEncoding::Int16}, le16(16384) + le16(quint16(-16384))}));

TEST(Render, ResamplingKeepsLengthAndPitch)
{
    // 0.2 s of 1 kHz at 44.1 kHz, played at 48 kHz: still 0.2 s and still 1 kHz.
    PcmSound tone{44100, 1, {}};
    for (int i = 0; i < 8820; ++i)
        tone.samples.push_back(float(0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / 44100.0)));
    const QByteArray out = platform::renderPcm(tone, {48000, 1, SampleEncoding::Int16});
    // 0.2 s at 48 kHz is 9600 frames of two bytes. Fatal, because the loop below reads that many
    // through a raw pointer.
    ASSERT_EQ(out.size(), 9600 * 2);
    PcmSound back{48000, 1, {}};
    for (int i = 0; i < 9600; ++i)
        back.samples.push_back(float(qFromLittleEndian<qint16>(out.constData() + 2 * i)) / 32768.0f);
    // 1090 Hz is not an arbitrary neighbour: samples passed on without resampling would sound
    // 48000 / 44100 times higher, at about 1088 Hz, and put their power there.
    EXPECT_GT(powerAt(back, 1000.0, 0.0, 0.2), 50.0 * powerAt(back, 1090.0, 0.0, 0.2));
    // The tolerance takes in the small loss from interpolating and the division by 32768 above. A
    // peak far from 0.5 would mean that resampling changed the loudness.
    EXPECT_NEAR(*std::max_element(back.samples.begin(), back.samples.end()), 0.5, 0.01);
}

// ---- the player on scripted outputs ----

// A sound server as the scripted outputs see it: how they behave, and what reached them.
struct Server {
    struct Script {
        bool answers = true;      // false: no server, open fails at once
        double speed = 1.0;       // played time per real time; drain waits for it
        bool drainsAtOnce = false; // reports the end before the sound has been played
        bool takesNoBytes = false; // write blocks until the test lets it go
        bool writeFails = false;
        bool drainFails = false;
    };
    Script script;
    std::mutex mutex;
    std::condition_variable released;
    // Stays set once release() has run: from then on a write that finds takesNoBytes still set
    // passes straight through.
    bool letGo = false;
    // What reached it.
    std::atomic_int opens{0};
    std::atomic_int closes{0};
    std::atomic<qint64> written{0};
    int lastRate = 0;
    int lastChannels = 0;

    void release()
    {
        // The flag changes under the mutex that the waiting write checks it with. Otherwise the
        // notification could fall between that check and the wait, and the write would sleep on.
        std::lock_guard lock(mutex);
        letGo = true;
        released.notify_all();
    }
};

class ScriptedOutput final : public platform::PcmOutput {
public:
    explicit ScriptedOutput(Server &server) : m_server(server) {}
    ~ScriptedOutput() override
    {
        // An output whose open() failed counts no close, so opens minus closes is the number of
        // connections still held.
        if (m_open)
            ++m_server.closes;
    }

    bool open(int rate, int channels) override
    {
        if (!m_server.script.answers)
            return false;
        {
            std::lock_guard lock(m_server.mutex);
            m_server.lastRate = rate;
            m_server.lastChannels = channels;
        }
        // Two bytes per sample, since the player hands over 16-bit samples: 44100 Hz stereo makes
        // 176400 bytes a second. drain() turns bytes back into time with it.
        m_bytesPerSecond = qint64(rate) * channels * 2;
        m_open = true;
        ++m_server.opens;
        return true;
    }
    bool write(const char *, std::size_t size) override
    {
        if (m_server.script.writeFails)
            return false;
        if (m_server.script.takesNoBytes) {
            std::unique_lock lock(m_server.mutex);
            // Waits without a limit, as a hung server would, so getting the caller out is up to
            // the player's guard. The wait gives up the mutex meanwhile, which lets release() take
            // it.
            m_server.released.wait(lock, [this] { return m_server.letGo; });
        }
        // The clock starts at the first write of each sound, after any blocking above. drain()
        // sets m_written back to zero so that the next sound on the same connection starts it
        // afresh.
        if (m_written == 0)
            m_started = std::chrono::steady_clock::now();
        m_written += qint64(size);
        m_server.written += qint64(size);
        return true;
    }
    bool drain() override
    {
        if (m_server.script.drainFails)
            return false;
        if (!m_server.script.drainsAtOnce) {
            // For 0.3 s of 44100 Hz stereo, 52920 bytes over 176400 a second give 300000
            // microseconds; at a speed of 0.1 that grows to 3 s.
            const auto played = std::chrono::microseconds(
                qint64(double(m_written) * 1e6 / double(m_bytesPerSecond) / m_server.script.speed));
            // Measured from the first write, not from the call to drain, so the time spent writing
            // counts as playing time.
            std::this_thread::sleep_until(m_started + played);
        }
        m_written = 0;
        return true;
    }

private:
    Server &m_server;
    bool m_open = false;
    // Not zero, because drain() divides by it.
    qint64 m_bytesPerSecond = 1;
    qint64 m_written = 0;
    std::chrono::steady_clock::time_point m_started;
};

// Counts the ticks of a timer of the caller's thread: while a sound plays none may run.
struct TickCounter {
    // A Qt timer fires only when its thread handles events. Ticks counted during a call therefore
    // prove that the call ran an event loop, where the caller's other timers and slots could have
    // run too.
    QTimer timer;
    int ticks = 0;
    TickCounter()
    {
        // One millisecond, so that even a brief event loop is caught.
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++ticks; });
        timer.start();
    }
};

class SoundFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes the content into the test's temporary directory and returns the path. The directory
    // goes away with the fixture, so the path is good for this test only.
    QString file(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        writeFile(path, content);
        return path;
    }
    QTemporaryDir dir;
};

// Short limits, so that the guard's cases take a fraction of a second.
constexpr platform::SoundLimits kTestLimits{.stallMs = 150, .extraMs = 400, .busyWaitMs = 100, .lingerMs = 300, .pieceMs = 20};

class ScriptedPlayer : public SoundFiles {
protected:
    std::unique_ptr<platform::SoundPlayer> makePlayer(platform::SoundLimits limits = kTestLimits)
    {
        // The player gets a factory, not an output, so that it can make a new one whenever it
        // needs a new connection. Each of them reports to the same server, which is why opens and
        // closes can be counted across connections.
        return platform::makeSoundPlayer([this] { return std::make_unique<ScriptedOutput>(server); }, limits);
    }
    // Plays the file and tells how long the call took; no timer of this thread may tick meanwhile.
    static qint64 timedPlay(platform::SoundPlayer &player, const QString &path)
    {
        // Started before the call and checked after it with no event handling in between, so the
        // count can only rise inside playSync.
        TickCounter counter;
        QElapsedTimer clock;
        clock.start();
        player.playSync(path);
        const qint64 took = clock.elapsed();
        EXPECT_EQ(counter.ticks, 0) << "a timer ran while the sound played";
        return took;
    }
    // Runs before the fixture's members are destroyed, so a write still waiting in the server is
    // let go while the server exists. Without it a test that leaves takesNoBytes set would leave
    // that write blocked.
    void TearDown() override { server.release(); }

    Server server;
};

struct GuardCase {
    const char *name;
    Server::Script script;
    int minMs; // the call takes at least this long for a 300 ms sound
    int maxMs; // and returns before this (the guard's limits being 150 ms without progress and
               // 400 ms past the sound's length; the slow server would take 3 s)
};

void PrintTo(const GuardCase &c, std::ostream *os) { *os << c.name; }

class SoundGuard : public ScriptedPlayer, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SoundGuard, ReturnsInTime)
{
    const GuardCase &c = GetParam();
    // Set before the player is made, so that its first output already behaves as scripted.
    server.script = c.script;
    auto player = makePlayer();
    const qint64 took = timedPlay(*player, file(QStringLiteral("tone.wav"), toneWav(44100, 2, 0.3, 440)));
    EXPECT_GE(took, c.minMs);
    EXPECT_LT(took, c.maxMs);
}

// The bounds come from the 300 ms tone and kTestLimits. Too slow a server is left at 300 + 400 =
// 700 ms, well before the 3 s it would need. One that takes no bytes is left after the 150 ms
// stall limit. The upper bound of 300 for failing outputs is the sound's own length, so waiting
// that length out silently would fail the case.
INSTANTIATE_TEST_SUITE_P(
    Servers, SoundGuard,
    ::testing::Values(GuardCase{"plays in real time: returns at the end", {}, 300, 1500},
                      GuardCase{"reports the end early: still the whole length", {.drainsAtOnce = true}, 300, 1500},
                      GuardCase{"no server: at once", {.answers = false}, 0, 300},
                      GuardCase{"write fails: at once", {.writeFails = true}, 0, 300},
                      GuardCase{"drain fails: at once", {.drainFails = true}, 0, 300},
                      GuardCase{"takes no bytes: given up on after the stall limit", {.takesNoBytes = true}, 150, 1500},
                      GuardCase{"too slow: given up on at the length and the allowance", {.speed = 0.1}, 700, 2000}));

TEST_F(ScriptedPlayer, KeepsTheOutputForSoundsInARowAndClosesItWhenIdle)
{
    auto player = makePlayer();
    const QString a = file(QStringLiteral("a.wav"), toneWav(44100, 2, 0.05, 440));
    const QString b = file(QStringLiteral("b.wav"), toneWav(22050, 1, 0.05, 440));
    // The sounds follow each other at once, well inside the linger time of 300 ms, so the output
    // must not be closed between them.
    for (int i = 0; i < 3; ++i)
        player->playSync(a);
    EXPECT_EQ(server.opens, 1) << "one connection for sounds of one format";
    player->playSync(b);
    EXPECT_EQ(server.opens, 2) << "a sound of another format opens anew";
    EXPECT_EQ(server.closes, 1);
    EXPECT_EQ(server.lastRate, 22050);
    EXPECT_EQ(server.lastChannels, 1);

    // Idle past the linger time: the output is closed, and the next sound opens it again.
    QElapsedTimer clock;
    clock.start();
    // Polls instead of sleeping for a fixed time: the close is due after about 300 ms, and the 3 s
    // only bound the wait on a loaded machine.
    while (server.closes < 2 && clock.elapsed() < 3000)
        QThread::msleep(10);
    EXPECT_EQ(server.closes, 2) << "the idle output was not closed";
    player->playSync(b);
    EXPECT_EQ(server.opens, 3);
}

TEST_F(ScriptedPlayer, AFailedOutputIsOpenedAnewForTheNextSound)
{
    auto player = makePlayer();
    const QString tone = file(QStringLiteral("tone.wav"), toneWav(44100, 2, 0.05, 440));
    player->playSync(tone);
    // The script may change here because playSync has returned and no sound is under way. The
    // first sound opened the output, so this failure hits a kept connection, not a fresh one.
    server.script.drainFails = true;
    player->playSync(tone);
    EXPECT_EQ(server.closes, 1) << "the failed output was kept";
    server.script.drainFails = false;
    player->playSync(tone);
    // Two in all: the failing sound used the first connection, and only the sound after it needed
    // another.
    EXPECT_EQ(server.opens, 2);
}

TEST_F(ScriptedPlayer, ASoundGivenUpOnHoldsUpTheNextOnesOnlyBriefly)
{
    server.script.takesNoBytes = true;
    auto player = makePlayer();
    // Two seconds long, so that the bound of 1000 ms below can only be met by giving up, not by
    // playing to the end.
    const QString tone = file(QStringLiteral("tone.wav"), toneWav(44100, 2, 2.0, 440));
    const QString beep = file(QStringLiteral("beep.wav"), toneWav(44100, 2, 0.1, 880));
    EXPECT_LT(timedPlay(*player, tone), 1000) << "a stuck server held the caller";
    // The stuck sound still holds the output: the next one waits a moment and is not played.
    const qint64 took = timedPlay(*player, beep);
    EXPECT_GE(took, kTestLimits.busyWaitMs);
    EXPECT_LT(took, 1000);
    // Still the first connection: the beep was dropped without an output being opened for it.
    EXPECT_EQ(server.opens, 1);

    // Once the server goes on, the next sound plays on a new connection.
    server.script.takesNoBytes = false;
    server.release();
    const qint64 played = timedPlay(*player, beep);
    // At least the beep's 100 ms, so it was really played this time and not dropped like the one
    // before.
    EXPECT_GE(played, 100);
    EXPECT_EQ(server.opens, 2) << "the connection of the abandoned sound was used again";
}

struct FormatCase {
    const char *name;
    QByteArray content; // empty: no file at all
    int rate;
    int channels;
    // Counted at the output's rate, not the file's: 1600 frames at 768 kHz reach the output as 100
    // at 48 kHz.
    qint64 frames;
};

void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.name; }

class WhatReachesTheOutput : public ScriptedPlayer, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(WhatReachesTheOutput, IsTheSoundAsSixteenBitSamples)
{
    const FormatCase &c = GetParam();
    server.script.drainsAtOnce = true;
    auto player = makePlayer();
    player->playSync(c.content.isEmpty() ? dir.filePath(QStringLiteral("missing.wav")) : file(QStringLiteral("s.wav"), c.content));
    EXPECT_EQ(server.lastRate, c.rate);
    EXPECT_EQ(server.lastChannels, c.channels);
    // Two bytes per sample whatever the file's encoding: three mono float frames arrive as 6
    // bytes, not 12.
    EXPECT_EQ(server.written, c.frames * c.channels * 2);
}

// Taken from the chime itself, so a change of its length needs no change here. It is computed
// during static initialisation, before main runs, so defaultChime must not depend on a
// QCoreApplication.
const qint64 kChimeFrames = platform::defaultChime().frameCount();

// The four-channel body is 4 channels * 2 bytes * 10 frames, of which two channels go on. The last
// two cases expect the chime's rate and channel count as fixed numbers, so they must follow if the
// chime's format changes.
INSTANTIATE_TEST_SUITE_P(
    Files, WhatReachesTheOutput,
    ::testing::Values(FormatCase{"16-bit stereo at its own rate", toneWav(22050, 2, 0.1, 440), 22050, 2, 2205},
                      FormatCase{"mono stays mono", toneWav(8000, 1, 0.1, 440), 8000, 1, 800},
                      FormatCase{"float", riff(fmt(3, 1, 48000, 32) + chunk("data", floatBytes({0.5f, -0.5f, 0.25f}))),
                                 48000, 1, 3},
                      FormatCase{"four channels: the first two",
                                 riff(fmt(1, 4, 44100, 16) + chunk("data", QByteArray(4 * 2 * 10, '\0'))), 44100, 2, 10},
                      FormatCase{"beyond the server's rates: 48 kHz",
                                 riff(fmt(1, 1, 768000, 16) + chunk("data", QByteArray(2 * 1600, '\0'))), 48000, 1, 100},
                      FormatCase{"missing file: the default chime", {}, 44100, 1, kChimeFrames},
                      FormatCase{"garbage: the default chime", "RIFF....WAVEnothing useful", 44100, 1, kChimeFrames}));

// The real player, in a child process of this test whose sound server does not exist.
using PlayerWithoutDevice = SoundFiles;

TEST_F(PlayerWithoutDevice, SystemWithoutSoundServer)
{
    // The same test body runs in two processes: the parent only starts the child and returns, and
    // the child goes on to the part below.
    if (!media_test::inChild()) {
        media_test::runInChild(false, 30000);
        return;
    }
    auto player = platform::makePulseSoundPlayer();
    const QString tone = file(QStringLiteral("tone.wav"), toneWav(44100, 2, 1.0, 440));
    for (const QString &path : {tone, dir.filePath(QStringLiteral("missing.wav"))}) {
        QElapsedTimer clock;
        clock.start();
        player->playSync(path);
        // Far less than the one second of the tone, so the player must notice the missing server
        // and not wait out the sound's length.
        EXPECT_LT(clock.elapsed(), 300) << path.toStdString();
    }
}

// A null sink left alone idles with a two-second block and then starts every new stream late, by
// about the length of a short sound. A real device starts at once, so the sink is kept running by
// a silent loopback into it, loaded once per process.
QString keepSinkRunning()
{
    // Initialised by the first call and kept for the process, failures included: after a failed
    // setup later tests skip with the same reason and do not load the modules again. An empty
    // string means that the sink is running as wanted.
    static const QString problem = [] {
        if (!media_test::haveProgram(QStringLiteral("pactl")))
            return QStringLiteral("pactl is not installed");
        // The order matters: the loopback names the null source, which must exist by then.
        const QList<QStringList> loads{
            {QStringLiteral("load-module"), QStringLiteral("module-null-source"),
             QStringLiteral("source_name=tavimor_quiet")},
            {QStringLiteral("load-module"), QStringLiteral("module-loopback"), QStringLiteral("source=tavimor_quiet"),
             QStringLiteral("sink=null"), QStringLiteral("latency_msec=20")}};
        for (const QStringList &arguments : loads) {
            QProcess pactl;
            pactl.setProcessChannelMode(QProcess::MergedChannels);
            pactl.start(QStringLiteral("pactl"), arguments);
            if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0)
                return QStringLiteral("pactl %1 failed: %2")
                    .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(pactl.readAll()));
        }
        // The sink keeps its idle block until that has run out: wait until it runs with the
        // loopback's short latency.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 6000) {
            QProcess pactl;
            pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sinks")});
            pactl.waitForFinished(10000);
            const QString listing = QString::fromLocal8Bit(pactl.readAllStandardOutput());
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("Latency: (\\d+) usec")).match(listing);
            // Below 100000 microseconds the sink has left its two-second block for a short one.
            // Only the first latency in the listing is looked at.
            if (m.hasMatch() && m.captured(1).toLongLong() < 100000)
                return QString();
            QThread::msleep(100);
        }
        return QStringLiteral("the null sink did not take up the loopback's latency");
    }();
    return problem;
}

class PlayerOnNullSink : public SoundFiles {
protected:
    void SetUp() override
    {
        // The base's SetUp has to be called by hand, since this override replaces it; it checks
        // the temporary directory.
        SoundFiles::SetUp();
        const media_test::NullSink &sink = media_test::NullSink::instance();
        // A skip in SetUp returns from it and keeps the test body from running, so the body never
        // meets the player pointer still null. The sink comes first because keepSinkRunning loads
        // its modules into that server.
        if (!sink.running())
            GTEST_SKIP() << "no PulseAudio null sink to play into: " << sink.problem().toStdString();
        if (const QString problem = keepSinkRunning(); !problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
        player = platform::makePulseSoundPlayer();
    }

    // Plays the file and tells how long the call took; no timer of this thread may tick meanwhile.
    qint64 timedPlay(const QString &path)
    {
        TickCounter counter;
        QElapsedTimer clock;
        clock.start();
        player->playSync(path);
        const qint64 took = clock.elapsed();
        EXPECT_EQ(counter.ticks, 0) << "a timer ran while the sound played";
        return took;
    }

    std::unique_ptr<platform::SoundPlayer> player;
};

struct SinkCase {
    const char *name;
    QByteArray content; // empty: no file at all
    int lengthMs;
};

void PrintTo(const SinkCase &c, std::ostream *os) { *os << c.name; }

class PlayerOnNullSinkFiles : public PlayerOnNullSink, public ::testing::WithParamInterface<SinkCase> {};

// The sound is heard to its end and the call returns soon after.
constexpr int kLateMs = 150;

TEST_P(PlayerOnNullSinkFiles, ReturnsWhenTheSoundHasEnded)
{
    const SinkCase &c = GetParam();
    const QString path = c.content.isEmpty() ? dir.filePath(QStringLiteral("missing.wav"))
                                             : file(QStringLiteral("sound.wav"), c.content);
    const qint64 took = timedPlay(path);
    // The lower bound catches a sound cut off before its end, the upper one a call that lingers
    // after it.
    EXPECT_GE(took, c.lengthMs);
    EXPECT_LE(took, c.lengthMs + kLateMs);
}

QByteArray floatTone(int rate, double seconds)
{
    QByteArray data;
    for (int i = 0; i < int(seconds * rate); ++i) {
        const float v = float(0.3 * std::sin(2.0 * std::numbers::pi * 660.0 * i / rate));
        data += floatBytes({v});
    }
    return riff(fmt(3, 1, quint32(rate), 32) + chunk("data", data));
}

QByteArray extensible24(int rate, double seconds)
{
    QByteArray data;
    for (int i = 0; i < int(seconds * rate); ++i) {
        // The peak of 2000000 is about a quarter of the 24-bit full scale of 8388607.
        const auto v = qint32(std::lround(2000000.0 * std::sin(2.0 * std::numbers::pi * 550.0 * i / rate)));
        // Three bytes per sample, the lowest first. The right shift keeps the sign, so -1 goes out
        // as FF FF FF. Both channels get the same value, which makes frames of six bytes.
        for (int ch = 0; ch < 2; ++ch)
            data += bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF});
    }
    return riff(fmtExtensible(1, 2, quint32(rate), 24, 24) + chunk("data", data));
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, PlayerOnNullSinkFiles,
    ::testing::Values(SinkCase{"16-bit stereo 44.1 kHz, 0.3 s", toneWav(44100, 2, 0.3, 880), 300},
                      SinkCase{"16-bit mono 8 kHz, 0.5 s", toneWav(8000, 1, 0.5, 440), 500},
                      SinkCase{"float mono 48 kHz, 0.3 s", floatTone(48000, 0.3), 300},
                      SinkCase{"24-bit extensible stereo 96 kHz, 0.2 s", extensible24(96000, 0.2), 200},
                      SinkCase{"missing file: the default chime", {}, 150},
                      SinkCase{"garbage file: the default chime", "RIFF....WAVEnothing useful", 150}));

TEST_F(PlayerOnNullSink, SoundsInARow)
{
    // As the alarm plays its sound: four times, each to its end.
    const QString path = file(QStringLiteral("alarm.wav"), toneWav(44100, 2, 0.25, 990));
    // The bounds hold for each play on its own, so a stream kept from the play before may neither
    // shorten the next sound nor delay it.
    for (int i = 0; i < 4; ++i) {
        const qint64 took = timedPlay(path);
        EXPECT_GE(took, 250) << "play " << i;
        EXPECT_LE(took, 250 + kLateMs) << "play " << i;
    }
}

// The program's streams on the sound server (pactl reaches the test's own server).
int streamsOfThisProcess()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(10000);
    const QString listing = QString::fromLocal8Bit(pactl.readAllStandardOutput());
    // Matches the process id among each stream's properties, so streams of other owners, such as
    // the loopback that keeps the sink running, are not counted. A pactl that gives no output
    // yields zero.
    return int(listing.count(QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid())));
}

TEST_F(PlayerOnNullSink, LeavesNoStreamOnTheServerWhenIdle)
{
    // A stream left open would have the server mix silence for it all the time.
    if (!media_test::haveProgram(QStringLiteral("pactl")))
        GTEST_SKIP() << "pactl is not installed";
    player->playSync(file(QStringLiteral("beep.wav"), toneWav(44100, 2, 0.1, 880)));
    // Asked right after the sound, while the player still holds its stream. It also shows that the
    // count can find the stream at all, without which the zero below would prove nothing.
    EXPECT_EQ(streamsOfThisProcess(), 1) << "the stream is kept for the next sound a moment";
    QElapsedTimer clock;
    clock.start();
    // Each round starts a pactl process, hence the longer pause. The loop ends as soon as the
    // stream is gone; the 10 s only bound a failing run.
    while (streamsOfThisProcess() > 0 && clock.elapsed() < 10000)
        QThread::msleep(100);
    EXPECT_EQ(streamsOfThisProcess(), 0);
}

} // namespace

#pragma once
// Helpers of the media player's tests: a PulseAudio null sink of the test process's own, and sound
// files generated at run time.
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace media_test {

// A PulseAudio server with one null sink, in a temporary folder of its own (its own runtime folder
// and home), started on the first call and ended when the process ends. From then on the process's
// PULSE_SERVER names it, so the players of the tests play into it.
class NullSink {
public:
    static NullSink &instance();
    ~NullSink();
    NullSink(const NullSink &) = delete;
    NullSink &operator=(const NullSink &) = delete;

    bool running() const { return pid_ > 0; }
    const QString &problem() const { return problem_; } // why it is not running
    QString serverAddress() const { return server_; }   // "unix:<socket>"

private:
    NullSink();
    void start();

    std::unique_ptr<QTemporaryDir> dir_;
    long long pid_ = 0;
    QString server_;
    QString problem_;
};

// Writes a stereo 44.1 kHz 16-bit sine tone of the given length (sox); false when sox fails.
bool makeTone(const QString &path, double seconds, int frequency);
// Encodes a WAV file as a 128 kbit/s MP3 (lame); false when lame fails or is missing.
bool encodeMp3(const QString &wavPath, const QString &mp3Path);
// Whether a program is on the PATH.
bool haveProgram(const QString &name);

} // namespace media_test

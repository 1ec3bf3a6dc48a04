#pragma once
// Helpers of the media player's tests: a PulseAudio null sink of the test process's own, and sound
// files generated at run time.
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <utility>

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

    // Ends the server, as a sound server that goes away while the program runs.
    void stop();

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

// Whether this process is the child that runInChild started for the current test.
bool inChild();

// Runs the current test again in a child process of this test binary whose sound server does not
// exist (or, with `ownServer`, whose null sink is its own, which the test may stop), and checks
// that it passed there: it neither hung within `timeoutMs` nor crashed. `variables` are set in the
// child's environment besides.
void runInChild(bool ownServer, int timeoutMs, const QList<std::pair<QString, QString>> &variables = {});

// Writes a stereo 44.1 kHz 16-bit sine tone of the given length (sox); false when sox fails.
bool makeTone(const QString &path, double seconds, int frequency);
// Encodes a WAV file as a 128 kbit/s MP3 (lame); false when lame fails or is missing.
bool encodeMp3(const QString &wavPath, const QString &mp3Path);
// Whether a program is on the PATH.
bool haveProgram(const QString &name);

} // namespace media_test

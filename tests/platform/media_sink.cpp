/*
 * Gives the media tests a private PulseAudio server, tone files made by sox and lame, and a way to
 * run one test again in a child process. The first call of instance() runs start(), which launches
 * the daemon, waits for its socket and pid file and then points PULSE_SERVER at it, so that call
 * has to come before a player connects. Each failure in start() leaves pid_ at 0 and a text in
 * problem_ for the tests to print. runInChild starts this same binary with a marker variable in
 * its environment, and inChild() looks for that marker on the other side.
 */
#include "platform/media_sink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/types.h>

namespace media_test {

namespace {

// True only when the program ended by itself within timeoutMs with exit code 0. waitForFinished
// also returns false for a program that could not be started, so a missing tool and a hung one
// look the same to the caller. With the streams on the null device the tool can neither wait for
// input nor block on a full pipe.
bool runQuietly(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
                int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Signal 0 delivers nothing and only asks whether the process exists; EPERM means that it exists
// but belongs to another user.
bool processAlive(long long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

} // namespace

NullSink &NullSink::instance()
{
    static NullSink sink;
    return sink;
}

NullSink::NullSink() { start(); }

void NullSink::start()
{
    if (!haveProgram(QStringLiteral("pulseaudio"))) {
        problem_ = QStringLiteral("pulseaudio is not installed");
        return;
    }
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavimor-sink-XXXXXX"));
    if (!dir_->isValid()) {
        problem_ = QStringLiteral("no temporary folder for the sound server");
        return;
    }
    const QString runtime = dir_->filePath(QStringLiteral("run"));
    const QString home = dir_->filePath(QStringLiteral("home"));
    QDir().mkpath(runtime);
    QDir().mkpath(home);
    // Mode 0700, which the XDG specification asks of a runtime folder.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("HOME"), home);
    // Inherited values would lead the daemon out of its temporary folder, to the user's
    // configuration or to another server.
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("PULSE_SERVER"));
    env.remove(QStringLiteral("PULSE_COOKIE"));
    // It ends by itself a minute after its last client left, should this process die before
    // ending it.
    const QStringList arguments{QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=60"),
                                QStringLiteral("--system=false"), QStringLiteral("-n"),
                                QStringLiteral("--log-level=error"),
                                QStringLiteral("--load=module-null-sink sink_name=null"),
                                QStringLiteral("--load=module-native-protocol-unix")};
    // With --daemonize=yes the launched command returns while the daemon lives on, so the daemon's
    // number has to come from the pid file and not from QProcess.
    if (!runQuietly(QStringLiteral("pulseaudio"), arguments, env, 15000)) {
        problem_ = QStringLiteral("pulseaudio did not start");
        return;
    }
    const QString socket = runtime + QStringLiteral("/pulse/native");
    const QString pidFile = runtime + QStringLiteral("/pulse/pid");
    QElapsedTimer clock;
    clock.start();
    while (!(QFileInfo::exists(socket) && QFileInfo::exists(pidFile)) && clock.elapsed() < 5000)
        QThread::msleep(20);
    QFile pidText(pidFile);
    if (!QFileInfo::exists(socket) || !pidText.open(QIODevice::ReadOnly)) {
        problem_ = QStringLiteral("pulseaudio started but opened no socket");
        return;
    }
    pid_ = pidText.readAll().trimmed().toLongLong();
    // Text that is not a number converts to 0. kill() takes 0 and negative numbers as process
    // groups, so only a positive number may stay in pid_.
    if (pid_ <= 0) {
        problem_ = QStringLiteral("pulseaudio left no process number");
        pid_ = 0;
        return;
    }
    server_ = QStringLiteral("unix:") + socket;
    // Set last, so a start that failed leaves the environment of this process as it was.
    qputenv("PULSE_SERVER", server_.toLocal8Bit());
    qputenv("PULSE_COOKIE", (home + QStringLiteral("/.config/pulse/cookie")).toLocal8Bit());
}

NullSink::~NullSink() { stop(); }

void NullSink::stop()
{
    // Makes the destructor's call do nothing after a test has already stopped the server.
    if (pid_ <= 0)
        return;
    ::kill(static_cast<pid_t>(pid_), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    // Waits up to 3 s for the daemon to go, so that callers find it gone and dir_ is not removed
    // while it still uses the folder.
    while (processAlive(pid_) && clock.elapsed() < 3000)
        QThread::msleep(20);
    pid_ = 0;
    problem_ = QStringLiteral("the server was stopped");
}

namespace {
constexpr const char *kChildVariable = "TAVIMOR_TEST_CHILD";
} // namespace

bool inChild() { return qEnvironmentVariableIsSet(kChildVariable); }

void runInChild(bool ownServer, int timeoutMs, const QList<std::pair<QString, QString>> &variables)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath(QStringLiteral("run")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child's null sink, when it has one, is started by the child itself and names itself there.
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir.filePath(QStringLiteral("no-server")));
    // This process may itself carry a PULSE_SERVER set by NullSink, which the child would inherit;
    // with ownServer the child starts without one.
    if (ownServer)
        env.remove(QStringLiteral("PULSE_SERVER"));
    // Inserted last, so a caller's value wins over those above.
    for (const auto &[name, value] : variables)
        env.insert(name, value);

    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()))});
    ASSERT_TRUE(child.waitForStarted(10000));
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(5000);
        FAIL() << "the child hung:\n" << child.readAll().toStdString();
    }
    const std::string output = child.readAll().toStdString();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child crashed:\n" << output;
    // Has to come before the check for a pass: a skipped test also exits with 0, but gtest then
    // reports 0 passed tests.
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos)
        GTEST_SKIP() << "skipped in the child:\n" << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    // Exit code 0 is not enough, since a filter that matches no test gives it too.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

bool haveProgram(const QString &name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

// A 0.6 s tone holds 44100 * 0.6 * 2 channels * 2 bytes = 105840 bytes of samples, so the size
// check turns down only a file with next to nothing in it.
bool makeTone(const QString &path, double seconds, int frequency)
{
    return runQuietly(QStringLiteral("sox"),
                      {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                       QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), path, QStringLiteral("synth"),
                       QString::number(seconds), QStringLiteral("sine"), QString::number(frequency)},
                      QProcessEnvironment::systemEnvironment(), 15000) &&
           QFileInfo(path).size() > 44;
}

bool encodeMp3(const QString &wavPath, const QString &mp3Path)
{
    return haveProgram(QStringLiteral("lame")) &&
           runQuietly(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("128"),
                                               wavPath, mp3Path},
                      QProcessEnvironment::systemEnvironment(), 15000) &&
           QFileInfo(mp3Path).size() > 0;
}

} // namespace media_test

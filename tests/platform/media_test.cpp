// The media-player control on GStreamer, playing generated sound files into a PulseAudio null
// sink of the test's own.
#include "platform/media_gst.h"
#include "platform/media_player.h"
#include "platform/media_sink.h"
#include "platform/sound.h"
#include "runtime/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <cmath>
#include <functional>
#include <optional>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using platform::MediaPlayer;
using platform::mpPaused;
using platform::mpPlaying;
using platform::mpStopped;

// Runs the event loop until the condition holds or the time is up; tells whether it held.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0, and one that becomes true during the last round still counts.
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Callbacks that arrive through the event loop, such as those that count ends, can run
        // only here; the short sleep keeps the loop from taking a whole processor while it waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Runs the event loop for the whole time, since its condition never holds. The tests use it to
// give an unwanted late event the chance to arrive before they check that none did.
void pump(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}

// The tolerance is inclusive and in the unit of the values, which is seconds for the lengths and
// positions here.
bool near(double value, double expected, double tolerance) { return std::fabs(value - expected) <= tolerance; }

// Returns void because ASSERT_TRUE needs that. A failure leaves only this helper, so the calling
// test goes on but is marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The first play of a process waits for the sound server; each file then takes about its own
// length plus the back end's latency.
constexpr int kEndTimeoutMs = 15000;

// Each test gets a fresh fixture: its own folder, its own player and a count of ends that begins
// at 0. A skip or a fatal failure in SetUp keeps the test body from running, so the bodies may
// rely on player being set.
class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the player is made, because the first call of instance() sets the
        // PULSE_SERVER by which the player finds the null sink.
        const media_test::NullSink &sink = media_test::NullSink::instance();
        if (!sink.running())
            GTEST_SKIP() << "no PulseAudio null sink to play into: " << sink.problem().toStdString();
        if (!media_test::haveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox is not installed; it makes the sound files";
        ASSERT_TRUE(dir.isValid());
        player = platform::makeGstMediaPlayer();
        player->EndOfStream = [this](int) { ++ends; };
    }

    // Reports a failed sox with ADD_FAILURE, as the ASSERT macros cannot be used in a function
    // that returns a value. The path comes back either way, and the test then goes on to fail at
    // opening it.
    QString tone(const QString &name, double seconds, int frequency = 440)
    {
        const QString path = dir.filePath(name);
        if (!media_test::makeTone(path, seconds, frequency))
            ADD_FAILURE() << "sox could not make " << path.toStdString();
        return path;
    }

    // The flag is set before the source, so opening also starts the file. It stays set on the
    // player, which is why tests that later call setSourcePath directly expect the new file to be
    // playing without a call of StartPlayback.
    void open(const QString &path)
    {
        player->setStartOnOpen(true);
        player->OpenSource(path);
    }

    // The length doubles as a sign of which file is loaded. The list tests therefore give their
    // entries lengths that differ by far more than the 0.05 s tolerance, such as 0.6 and 0.9.
    bool waitForLength(double seconds, int timeoutMs = kEndTimeoutMs)
    {
        return waitFor([&] { return near(player->MediaLength(), seconds, 0.05); }, timeoutMs);
    }

    // Counts from the start of the test and not from the last call, so the wait for a second end
    // passes 2. It returns as soon as the count is reached; to show that no further end follows, a
    // test pumps and then compares ends exactly.
    bool waitForEnds(int count) { return waitFor([&] { return ends >= count; }, kEndTimeoutMs); }

    // Declared before player and so destroyed after it: the player is gone before the folder with
    // its files is removed.
    QTemporaryDir dir;
    std::unique_ptr<MediaPlayer> player;
    int ends = 0;
};

// ---- one file from start to end ----

struct Format {
    const char *name;
    bool mp3;
};

// gtest prints the parameter of a failed test with this operator; without it the message would
// show the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const Format &c) { return out << c.name; }

class MediaPlayerFormatTest : public MediaPlayerTest, public ::testing::WithParamInterface<Format> {};

// Plays one short file twice and times both runs, once from opening and once from StartPlayback
// after the end.
TEST_P(MediaPlayerFormatTest, PlaysToItsEndOnceAndAgainOnStart)
{
    QString path = tone(QStringLiteral("tone.wav"), 0.6);
    if (GetParam().mp3) {
        const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
        if (!media_test::encodeMp3(path, mp3))
            GTEST_SKIP() << "lame is not installed; it makes the MP3 file";
        path = mp3;
    }

    QElapsedTimer clock;
    clock.start();
    open(path);
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    EXPECT_EQ(player->SourcePath(), path);
    ASSERT_TRUE(waitForEnds(1)) << "no EndOfStream";
    const qint64 firstRun = clock.elapsed();
    EXPECT_EQ(player->PlayerState(), mpStopped);
    EXPECT_TRUE(near(player->MediaLength(), 0.6, 0.05)) << player->MediaLength();
    // Longer than the 0.6 s file, so a run that had wrongly begun again would reach its end within
    // this time and be counted.
    pump(700);
    EXPECT_EQ(ends, 1) << "EndOfStream is raised once for each end";
    EXPECT_EQ(player->PlayerState(), mpStopped);

    // After its end the file plays again from its start: it takes about its length once more.
    clock.restart();
    player->StartPlayback();
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    ASSERT_TRUE(waitForEnds(2)) << "no EndOfStream after the second start";
    const qint64 secondRun = clock.elapsed();
    // A start that stayed at the end would finish almost at once, while a full run takes about 600
    // ms. The limit of 450 leaves 150 ms for inexact timing.
    EXPECT_GE(secondRun, 450) << "the second run did not start from the beginning";
    EXPECT_EQ(player->PlayerState(), mpStopped);

    // RecordProperty puts the times into gtest's XML report, and the line below shows them on the
    // console.
    RecordProperty("open_to_end_ms", static_cast<int>(firstRun));
    RecordProperty("start_to_end_ms", static_cast<int>(secondRun));
    std::cout << "[ timing   ] " << GetParam().name << " 0.6 s: open to EndOfStream " << firstRun
              << " ms, StartPlayback to EndOfStream " << secondRun << " ms\n";
}

// The last argument turns the name into the end of the test's name, as in
// Formats/MediaPlayerFormatTest.PlaysToItsEndOnceAndAgainOnStart/mp3. gtest accepts only letters,
// digits and underscores there, and each name has to be unique within its suite.
INSTANTIATE_TEST_SUITE_P(Formats, MediaPlayerFormatTest,
                         ::testing::Values(Format{"wav", false}, Format{"mp3", true}),
                         [](const ::testing::TestParamInfo<Format> &param) { return std::string(param.param.name); });

// ---- transport ----

TEST_F(MediaPlayerTest, PauseHoldsThePositionAndStartResumesThere)
{
    open(tone(QStringLiteral("long.wav"), 2.0));
    // Lets the file get well away from 0 first, since a position held near 0 could not be told
    // from a restart.
    ASSERT_TRUE(waitFor([&] { return player->PlayPosition() > 0.3; }, kEndTimeoutMs));

    player->PausePlayback();
    EXPECT_EQ(player->PlayerState(), mpPaused);
    // The pipeline may report a last step of position while it settles, more so on a busy machine;
    // playing on would move it by the whole half second.
    pump(300);
    const double held = player->PlayPosition();
    pump(500);
    EXPECT_EQ(player->PlayerState(), mpPaused);
    EXPECT_TRUE(near(player->PlayPosition(), held, 0.05)) << held << " became " << player->PlayPosition();
    EXPECT_EQ(ends, 0);

    player->StartPlayback();
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    pump(200);
    // With held at 0.35, a file that started over would stand near 0.2 after these 200 ms, below
    // the limit of 0.30.
    EXPECT_GE(player->PlayPosition(), held - 0.05) << "playing started over instead of going on from " << held;
    ASSERT_TRUE(waitFor([&] { return player->PlayPosition() > held + 0.1; }, kEndTimeoutMs))
        << "playing did not go on";
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(player->PlayerState(), mpStopped);
}

TEST_F(MediaPlayerTest, SettingTheSamePathAgainStartsOver)
{
    const QString path = tone(QStringLiteral("long.wav"), 2.0);
    open(path);
    // Gets beyond 0.9 s so that the check after the restart is clear: 300 ms later a restarted
    // file stands near 0.3 and one that played on near 1.2, with the limit of 0.8 between them.
    ASSERT_TRUE(waitFor([&] { return player->PlayPosition() > 0.9; }, kEndTimeoutMs));

    player->setSourcePath(path);
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    pump(300);
    EXPECT_LT(player->PlayPosition(), 0.8) << "the file did not start over";
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    ASSERT_TRUE(waitForEnds(1));
    // The restarted run has taken its full 2 s by now, so an end belonging to the run that was cut
    // off would have come due as well.
    pump(300);
    EXPECT_EQ(ends, 1) << "the run that was cut off raised an end";

    // Also after its end.
    player->setSourcePath(path);
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    EXPECT_TRUE(waitForEnds(2));
}

// Moves the position while paused, then while stopped. Each move is polled for up to 3 s, so the
// test does not depend on the new position being readable at once.
TEST_F(MediaPlayerTest, PositionMovesAndStopRewinds)
{
    open(tone(QStringLiteral("long.wav"), 2.0));
    ASSERT_TRUE(waitForLength(2.0));
    player->PausePlayback();

    player->setPlayPosition(1.5);
    EXPECT_TRUE(waitFor([&] { return near(player->PlayPosition(), 1.5, 0.05); }, 3000)) << player->PlayPosition();
    // A negative position counts as the beginning. The move to 1.5 before it makes sure that there
    // is a distance to go back.
    player->setPlayPosition(-5.0);
    EXPECT_TRUE(waitFor([&] { return player->PlayPosition() < 0.05; }, 3000)) << player->PlayPosition();
    player->setPlayPosition(0.7);
    EXPECT_TRUE(waitFor([&] { return near(player->PlayPosition(), 0.7, 0.05); }, 3000)) << player->PlayPosition();
    EXPECT_EQ(player->PlayerState(), mpPaused);

    player->StartPlayback();
    // Playing on from 0.7 passes 0.8 soon, which shows that the start keeps the position that was
    // set during the pause.
    ASSERT_TRUE(waitFor([&] { return player->PlayPosition() > 0.8; }, kEndTimeoutMs));
    player->StopPlayback();
    EXPECT_EQ(player->PlayerState(), mpStopped);
    // The player is stopped here, so this checks that a position can also be set in that state.
    player->setPlayPosition(0);
    EXPECT_TRUE(waitFor([&] { return player->PlayPosition() < 0.05; }, 3000)) << player->PlayPosition();
    pump(300);
    EXPECT_EQ(ends, 0) << "a stopped file has not ended";

    player->StartPlayback();
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    ASSERT_TRUE(waitForEnds(1));
}

TEST_F(MediaPlayerTest, SeekingPastTheEndEndsTheFile)
{
    open(tone(QStringLiteral("long.wav"), 2.0));
    ASSERT_TRUE(waitFor([&] { return player->PlayPosition() > 0.1; }, kEndTimeoutMs));
    // From about 0.1 s this aims at about 5.1 s, far behind the end of the 2.0 s file. The player
    // has to treat that as reaching the end and not as an error.
    player->setPlayPosition(player->PlayPosition() + 5.0);
    ASSERT_TRUE(waitFor([&] { return ends == 1; }, 3000)) << "no end after a seek past it";
    EXPECT_EQ(player->PlayerState(), mpStopped);
}

// Clearing the path while a file plays must stop it without raising EndOfStream, since the file
// was taken away and did not end.
TEST_F(MediaPlayerTest, AnEmptyPathStopsAndClears)
{
    open(tone(QStringLiteral("long.wav"), 2.0));
    ASSERT_TRUE(waitFor([&] { return player->PlayPosition() > 0.1; }, kEndTimeoutMs));

    player->setSourcePath(QString());
    EXPECT_EQ(player->SourcePath(), QString());
    EXPECT_EQ(player->PlayerState(), mpStopped);
    EXPECT_THROW(player->StartPlayback(), rt::Error) << "nothing is there to play";
    // Gives something still on its way from the cleared file time to arrive; it must bring back
    // neither the state nor the length.
    pump(500);
    EXPECT_EQ(player->PlayerState(), mpStopped);
    EXPECT_EQ(player->MediaLength(), 0.0);
    EXPECT_EQ(ends, 0);
}

TEST_F(MediaPlayerTest, StepsOnAPlainFileDoNothing)
{
    const QString path = tone(QStringLiteral("long.wav"), 2.0);
    open(path);
    ASSERT_TRUE(waitFor([&] { return player->PlayPosition() > 0.4; }, kEndTimeoutMs));
    const double before = player->PlayPosition();

    player->NextEntry();
    player->PreviousEntry();
    // The position was above 0.4 before the two calls. A file that had started over would stand
    // near 0.2 now, so the comparison with before tells the two apart.
    pump(200);
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    EXPECT_GE(player->PlayPosition(), before) << "the file started over";
    EXPECT_EQ(player->SourcePath(), path);
    EXPECT_TRUE(near(player->MediaLength(), 2.0, 0.05));
}

// ---- list files ----

struct ListFile {
    // Describes one kind of list: name ends the test's name, file is what the list is saved as,
    // and text builds its content. The builder is a plain function pointer, so the lambdas given
    // for it must not capture anything; the path comes in as their argument.
    const char *name;
    const char *file;
    QByteArray (*text)(const QString &second); // the list, given the second entry's absolute path
};

std::ostream &operator<<(std::ostream &out, const ListFile &c) { return out << c.name; }

class MediaPlayerListTest : public MediaPlayerTest, public ::testing::WithParamInterface<ListFile> {};

// Writes a list of a 0.6 s and a 0.9 s tone and follows it through MediaLength, which shows the
// entry that is loaded. The first entry is named relative to the list's folder and the second by
// its absolute path, so both ways of finding a file are covered.
TEST_P(MediaPlayerListTest, PlaysItsEntriesInTurnAndEndsAfterTheLast)
{
    tone(QStringLiteral("first.wav"), 0.6, 440);
    const QString second = tone(QStringLiteral("second.wav"), 0.9, 660);
    const QString list = dir.filePath(QString::fromUtf8(GetParam().file));
    writeFile(list, GetParam().text(second));

    open(list);
    EXPECT_EQ(player->SourcePath(), list);
    ASSERT_TRUE(waitForLength(0.6)) << "the first entry did not load";
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    ASSERT_TRUE(waitForLength(0.9)) << "the list did not go on to its second entry";
    // Checked as soon as the second entry shows its length, when one entry has finished and the
    // list as a whole has not.
    EXPECT_EQ(ends, 0) << "an entry that is not the last raised the end";
    EXPECT_EQ(player->PlayerState(), mpPlaying);

    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(player->PlayerState(), mpStopped);
    // Leaves time for a second end, or for the list to begin again by itself.
    pump(500);
    EXPECT_EQ(ends, 1);

    // Started after its end, the list begins again with its first entry.
    player->StartPlayback();
    EXPECT_TRUE(waitForLength(0.6));
    EXPECT_EQ(player->PlayerState(), mpPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MediaPlayerListTest,
    ::testing::Values(ListFile{"m3u", "mix.m3u",
                               [](const QString &second) {
                                   // The comment, the #EXTM3U line and the empty line must all be
                                   // passed over and not taken for entries.
                                   return QByteArray("#EXTM3U\n# the first entry is relative\nfirst.wav\n\n") +
                                          second.toUtf8() + "\n";
                               }},
                      ListFile{"asx", "mix.asx",
                               [](const QString &second) {
                                   // The second entry is written as a file URL in its encoded
                                   // form, so the player has to turn it back into a path.
                                   return QByteArray(R"(<asx version="3.0"><entry><ref href="first.wav"/></entry>)") +
                                          "<entry><ref href=\"" + QUrl::fromLocalFile(second).toEncoded() +
                                          "\"/></entry></asx>";
                               }}),
    [](const ::testing::TestParamInfo<ListFile> &param) { return std::string(param.param.name); });

// The two entries last 2.0 s and 1.5 s, so MediaLength tells which one is loaded after each step.
// Both ends of the list are tried, and a step beyond either must leave the current entry playing.
TEST_F(MediaPlayerTest, NextAndPreviousStepThroughAList)
{
    tone(QStringLiteral("a.wav"), 2.0, 440);
    tone(QStringLiteral("b.wav"), 1.5, 660);
    writeFile(dir.filePath(QStringLiteral("ab.m3u")), "a.wav\nb.wav\n");
    open(dir.filePath(QStringLiteral("ab.m3u")));
    ASSERT_TRUE(waitForLength(2.0));

    player->NextEntry();
    ASSERT_TRUE(waitForLength(1.5)) << "next did not move to the second entry";
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    // Above 0.2 s, a restart shows up after the 150 ms of pumping below: the position would then
    // be near 0.15 and so below the value noted before.
    ASSERT_TRUE(waitFor([&] { return player->PlayPosition() > 0.2; }, kEndTimeoutMs));

    // Past the last entry there is nothing: the second one plays on.
    const double before = player->PlayPosition();
    player->NextEntry();
    pump(150);
    EXPECT_GE(player->PlayPosition(), before);
    EXPECT_TRUE(near(player->MediaLength(), 1.5, 0.05));

    player->PreviousEntry();
    ASSERT_TRUE(waitForLength(2.0)) << "previous did not move back to the first entry";
    ASSERT_TRUE(waitFor([&] { return player->PlayPosition() > 0.2; }, kEndTimeoutMs));
    const double onFirst = player->PlayPosition();
    player->PreviousEntry();
    pump(150);
    EXPECT_GE(player->PlayPosition(), onFirst);
    EXPECT_TRUE(near(player->MediaLength(), 2.0, 0.05));
    EXPECT_EQ(ends, 0);
}

// Puts a file that does not exist and one without sound between two good ones. The player has to
// pass over both without raising an end or stopping.
TEST_F(MediaPlayerTest, AListPassesOverEntriesThatCannotPlay)
{
    tone(QStringLiteral("first.wav"), 0.6, 440);
    tone(QStringLiteral("last.wav"), 0.9, 660);
    writeFile(dir.filePath(QStringLiteral("noise.wav")), "this is no sound file at all\n");
    writeFile(dir.filePath(QStringLiteral("gaps.m3u")), "first.wav\nmissing.wav\nnoise.wav\nlast.wav\n");

    open(dir.filePath(QStringLiteral("gaps.m3u")));
    ASSERT_TRUE(waitForLength(0.6));
    ASSERT_TRUE(waitForLength(0.9)) << "the list stopped at an entry that cannot play";
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(player->PlayerState(), mpStopped);
}

// ---- sources that cannot play ----

struct BadSource {
    // One source that cannot play. With content nullptr the test writes no file, and number is the
    // error that both opening and StartPlayback have to raise.
    const char *name;
    const char *file;
    const char *content; // nullptr: the file does not exist
    int number;          // the error raised
};

std::ostream &operator<<(std::ostream &out, const BadSource &c) { return out << c.name; }

class MediaPlayerBadSourceTest : public MediaPlayerTest, public ::testing::WithParamInterface<BadSource> {};

// The error of a call, or none.
std::optional<rt::Error> errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const rt::Error &e) {
        return e;
    }
    return std::nullopt;
}

// Opens a source that cannot play, checks the error and the state left behind, and then plays a
// good file on the same player.
TEST_P(MediaPlayerBadSourceTest, RaisesItsFailureAndLeavesThePlayerUsable)
{
    const BadSource &source = GetParam();
    const QString path = dir.filePath(QString::fromUtf8(source.file));
    if (source.content)
        writeFile(path, source.content);

    const std::optional<rt::Error> opened = errorOf([&] { open(path); });
    ASSERT_TRUE(opened.has_value()) << "opening it raised nothing";
    EXPECT_EQ(opened->number(), source.number) << opened->description().toStdString();
    EXPECT_FALSE(opened->description().isEmpty());
    // The path stays set although opening failed, which is what lets StartPlayback below fail
    // again with the same number.
    EXPECT_EQ(player->SourcePath(), path);
    EXPECT_EQ(player->PlayerState(), mpStopped);
    EXPECT_EQ(player->MediaLength(), 0.0);
    EXPECT_EQ(player->PlayPosition(), 0.0);

    // Playing it raises the same failure; the other calls change nothing.
    const std::optional<rt::Error> started = errorOf([&] { player->StartPlayback(); });
    ASSERT_TRUE(started.has_value()) << "StartPlayback raised nothing";
    EXPECT_EQ(started->number(), source.number);
    // Called without errorOf on purpose: these calls must not raise even after a failed open, and
    // an exception here would fail the test.
    player->NextEntry();
    player->setPlayPosition(3.0);
    player->PausePlayback();
    pump(500);
    EXPECT_EQ(player->PlayerState(), mpStopped);
    EXPECT_EQ(ends, 0) << "a file that cannot play has not played to its end";

    // The next good file plays as usual.
    open(tone(QStringLiteral("good.wav"), 0.6));
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    // ends is still 0 after the failure, so the first end counted is that of the good file.
    EXPECT_TRUE(waitForEnds(1));
}

// The error depends on what is found. A missing file or list gives FileNotFound, and so does a
// list whose entries are all missing. A file that exists but holds no sound, a list without
// entries and an ASX file that breaks off give 321.
INSTANTIATE_TEST_SUITE_P(
    Sources, MediaPlayerBadSourceTest,
    ::testing::Values(BadSource{"missing_file", "nothere.wav", nullptr, rt::err::FileNotFound},
                      BadSource{"not_a_sound", "noise.wav", "this is no sound file at all\n", 321},
                      BadSource{"text_renamed_mp3", "notes.mp3", "Shopping: milk, bread, eggs.\nCall Anna.\n", 321},
                      BadSource{"missing_list", "nothere.m3u", nullptr, rt::err::FileNotFound},
                      BadSource{"empty_list", "empty.m3u", "#EXTM3U\n", 321},
                      BadSource{"list_of_missing_files", "gone.m3u", "gone1.wav\ngone2.mp3\n", rt::err::FileNotFound},
                      BadSource{"broken_asx", "broken.asx", "<asx><entry><ref href=", 321}),
    [](const ::testing::TestParamInfo<BadSource> &param) { return std::string(param.param.name); });

TEST_F(MediaPlayerTest, AFileWithoutADecoderRaisesGStreamersMessage)
{
    // H.264 video: encoded by GStreamer's x264enc here, decoded by no plug-in that is installed.
    const QString video = dir.filePath(QStringLiteral("clip.mp4"));
    QProcess make;
    make.start(QStringLiteral("gst-launch-1.0"),
               {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=10"), QStringLiteral("!"),
                QStringLiteral("x264enc"), QStringLiteral("!"), QStringLiteral("mp4mux"), QStringLiteral("!"),
                QStringLiteral("filesink"), QStringLiteral("location=") + video});
    // waitForFinished is false both for a tool that hangs and for one that is not installed, so
    // each of these cases skips the test.
    if (!make.waitForFinished(30000) || make.exitCode() != 0 || !QFileInfo::exists(video))
        GTEST_SKIP() << "gst-launch-1.0 with x264enc could not make the video";
    const std::optional<rt::Error> error = errorOf([&] { open(video); });
    // Whether opening fails depends on the plug-ins of the machine. Where the video opens there is
    // no error to look at, so the test skips instead of failing.
    if (!error)
        GTEST_SKIP() << "an H.264 decoder is installed here";
    EXPECT_EQ(error->number(), 321);
    EXPECT_FALSE(error->description().isEmpty());
    EXPECT_EQ(player->PlayerState(), mpStopped);
}

// On a player that has had no file, only StartPlayback raises an error. Pausing, stopping and
// setting a position are accepted without effect, and the position still reads 0 after 2.0 was
// set.
TEST_F(MediaPlayerTest, StartBeforeAnyFileRaises)
{
    const std::optional<rt::Error> error = errorOf([&] { player->StartPlayback(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->description().isEmpty());
    EXPECT_EQ(player->PlayerState(), mpStopped);
    player->PausePlayback();
    player->StopPlayback();
    player->setPlayPosition(2.0);
    EXPECT_EQ(player->PlayerState(), mpStopped);
    EXPECT_EQ(player->PlayPosition(), 0.0);
}

// The stream this process plays into the test's sound server, as the server reports it: its
// volume in decibels and whether it is muted; none while the process has no stream there.
struct ServerStream {
    double decibels = 0;
    bool muted = false;
};

// Asks pactl, which inherits PULSE_SERVER and so talks to the null sink's server. Returns nothing
// when pactl fails, when this process has no stream there or when its block holds no readable
// volume; callers poll it until the stream appears.
std::optional<ServerStream> ourServerStream()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        return std::nullopt;
    // The closing quote belongs to the search text: without it process 123 would also match a
    // stream of process 1234.
    const QString ours = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    // One block per stream, each from its "Sink Input #" line.
    const QStringList blocks = QString::fromUtf8(pactl.readAllStandardOutput()).split(QStringLiteral("Sink Input #"));
    for (const QString &block : blocks) {
        if (!block.contains(ours))
            continue;
        ServerStream stream;
        stream.muted = block.contains(QStringLiteral("Mute: yes"));
        // Takes the first value in decibels on the volume line. From "Volume: front-left: 44650 /
        // 68% / -10.00 dB" it captures -10.00; the 68 is passed over because no dB follows it.
        static const QRegularExpression volume(QStringLiteral("Volume: [^\n]*?/\\s*(-?[0-9.]+|-inf) dB"));
        const QRegularExpressionMatch m = volume.match(block);
        if (!m.hasMatch())
            return std::nullopt;
        // A silent stream is reported as -inf, which becomes a very low number so that comparisons
        // still work.
        stream.decibels = m.captured(1) == QLatin1String("-inf") ? -1e9 : m.captured(1).toDouble();
        return stream;
    }
    return std::nullopt;
}

// GStreamer is started, and the sinks tried, only for the first file; the volume and the mute set
// before that reach its stream.
TEST_F(MediaPlayerTest, MakesItsPipelineForTheFirstFileWithTheVolumeSetBefore)
{
    if (!media_test::haveProgram(QStringLiteral("pactl")))
        GTEST_SKIP() << "pactl is not installed; it reads the stream's volume";
    // GStreamer stays initialised for the life of a process, so this holds only when no earlier
    // test in the same process has opened a file.
    EXPECT_FALSE(gst_is_initialized()) << "the player started GStreamer when it was made";
    player->setVolumeLevel(-1000);
    player->setSoundMuted(true);
    EXPECT_FALSE(gst_is_initialized());

    // The tone lasts 3 s so that the stream is still there while pactl is started, possibly
    // several times, to look for it.
    open(tone(QStringLiteral("quiet.wav"), 3.0));
    EXPECT_TRUE(gst_is_initialized());
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    std::optional<ServerStream> stream;
    // The assignment inside the condition keeps the reading that ended the wait, and the checks
    // below use that one.
    ASSERT_TRUE(waitFor([&] { return (stream = ourServerStream()).has_value(); }, 5000)) << "no stream on the server";
    // The level counts hundredths of a decibel, so -1000 has to arrive at the server as -10.0 dB.
    EXPECT_NEAR(stream->decibels, -10.0, 0.1);
    EXPECT_TRUE(stream->muted);
}

TEST_F(MediaPlayerTest, WhatAFailedFileReportsLateNeverReachesTheNextOne)
{
    // The failed file and the next one are set without the bus being read in between.
    const QString noise = dir.filePath(QStringLiteral("noise.mp3"));
    writeFile(noise, QByteArray(64 * 1024, 'x'));
    // Made before the bad file is opened, so that nothing but the two open calls stands between
    // the failure and the next file.
    const QString good = tone(QStringLiteral("good.wav"), 0.6);
    EXPECT_TRUE(errorOf([&] { open(noise); }).has_value());
    open(good);
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    ASSERT_TRUE(waitForEnds(1)) << "the good file did not play to its end";
    EXPECT_TRUE(near(player->MediaLength(), 0.6, 0.05));

    // Nor does a file cut off by the next one end that one.
    const QString longer = tone(QStringLiteral("long.wav"), 2.0);
    open(longer);
    ASSERT_TRUE(waitFor([&] { return player->PlayPosition() > 0.2; }, kEndTimeoutMs));
    open(good);
    // One end came from the first run of the good file and one comes from this run. The long file
    // was cut off and must add none, neither now nor during the pumping that follows.
    ASSERT_TRUE(waitForEnds(2));
    pump(500);
    EXPECT_EQ(ends, 2);
}

// ---- volume, mute and surface (no sound needed) ----

TEST(MediaPlayerVolume, LevelStartsAtMinus1000AndKeepsItsRange)
{
    auto player = platform::makeGstMediaPlayer();
    EXPECT_EQ(player->VolumeLevel(), -1000);
    const std::pair<int, int> cases[] = {{-5000, -5000}, {-2350, -2350}, {0, 0},
                                         {-4999, -4999}, {-6000, -5000}, {250, 0}};
    for (const auto &[set, read] : cases) {
        player->setVolumeLevel(set);
        EXPECT_EQ(player->VolumeLevel(), read) << "set " << set;
    }
    EXPECT_FALSE(player->SoundMuted());
    player->setSoundMuted(true);
    EXPECT_TRUE(player->SoundMuted());
    player->setSoundMuted(false);
    EXPECT_FALSE(player->SoundMuted());
}

TEST(MediaPlayerVolume, LevelCountsHundredthsOfADecibel)
{
    const std::pair<int, double> cases[] = {{0, 1.0},        {-600, 0.501},     {-1000, 0.3162},
                                            {-2000, 0.1},    {-5000, 0.003162}, {-9000, 0.003162},
                                            {500, 1.0}};
    for (const auto &[level, gain] : cases)
        EXPECT_NEAR(platform::mediaGainForLevel(level), gain, gain * 0.01) << "level " << level;
    // Stops at -250, which is compared with 0. Above 0 the gain no longer rises, so a further step
    // would break the strict comparison.
    for (int level = -5000; level < 0; level += 250)
        EXPECT_LT(platform::mediaGainForLevel(level), platform::mediaGainForLevel(level + 250)) << level;
}

TEST(MediaPlayerSurface, BelongsToThePanelThatTakesIt)
{
    // A QPointer becomes null when its widget is deleted, which lets the test see who deletes the
    // surface and when.
    QPointer<QWidget> surface;
    {
        QWidget panel;
        auto player = platform::makeGstMediaPlayer();
        surface = player->surface();
        ASSERT_TRUE(surface);
        // From here on the panel is the surface's Qt parent and deletes it together with itself,
        // so the player must not delete it as well.
        surface->setParent(&panel);
        player.reset(); // the player leaves the panel's surface alone
        EXPECT_TRUE(surface);
    }
    EXPECT_FALSE(surface);

    // A panel that goes first takes the surface with it; the player stays usable.
    auto player = platform::makeGstMediaPlayer();
    {
        QWidget panel;
        player->surface()->setParent(&panel);
    }
    // The surface no longer exists at this point. The call has to fail with the ordinary error for
    // a missing file and must not touch the deleted widget.
    EXPECT_THROW(player->setSourcePath(QStringLiteral("/nonexistent/tone.wav")), rt::Error);
    player->StopPlayback();
    EXPECT_EQ(player->PlayerState(), mpStopped);
}

// ---- no audio device, or one that goes away ----

// In a child process whose PulseAudio server does not exist the player neither crashes nor hangs,
// and the file still plays to its end.
TEST(MediaPlayerNoDevice, NeitherCrashesNorHangs)
{
    if (!media_test::inChild()) {
        if (!media_test::haveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox is not installed; it makes the sound file";
        // The parent only starts the child and judges its result; the code below the return runs
        // in the child alone. The 60 s allowed are longer than kEndTimeoutMs, so an end that never
        // comes is reported by the child's own check and not as a hang.
        media_test::runInChild(false, 60000);
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tonePath = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(media_test::makeTone(tonePath, 0.6, 440));
    auto player = platform::makeGstMediaPlayer();
    int ends = 0;
    player->EndOfStream = [&](int) { ++ends; };
    player->setStartOnOpen(true);
    player->OpenSource(tonePath);
    EXPECT_TRUE(waitFor([&] { return ends == 1; }, kEndTimeoutMs)) << "no end without an audio device";
    EXPECT_EQ(player->PlayerState(), mpStopped);
    // Without a device a second start, volume, mute and stop have to work as well, and not just
    // the first run to the end.
    player->StartPlayback();
    EXPECT_EQ(player->PlayerState(), mpPlaying);
    player->setVolumeLevel(-2000);
    player->setSoundMuted(true);
    player->StopPlayback();
    EXPECT_EQ(player->PlayerState(), mpStopped);
}

// What the tests of a sound server that goes away have in the child process: a server of its own,
// a folder for the tones and a player that counts its ends.
struct OwnServer {
    // The order of the members matters. The sink comes first, so PULSE_SERVER is set before the
    // player is made, and the player comes after dir, so it is destroyed before its files are.
    media_test::NullSink &sink = media_test::NullSink::instance();
    QTemporaryDir dir;
    std::unique_ptr<MediaPlayer> player = platform::makeGstMediaPlayer();
    int ends = 0;

    OwnServer()
    {
        // The callback keeps a pointer to this object, which therefore has to stay where it was
        // created; the tests hold it as a local variable.
        player->EndOfStream = [this](int) { ++ends; };
        player->setStartOnOpen(true);
    }
    QString tone(const QString &name, double seconds)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(media_test::makeTone(path, seconds, 440));
        return path;
    }
};

// Asked in the parent, before a child is started for a test that needs both a server of its own
// and tones.
bool haveServerTools() { return media_test::haveProgram(QStringLiteral("sox")) && media_test::haveProgram(QStringLiteral("pulseaudio")); }

// Its server goes away while a file plays: the file stops, the next one plays to its end without
// the server, and a sound returns at once.
TEST(MediaPlayerNoDevice, AServerThatGoesAwayLeavesThePlayersWorking)
{
    if (!media_test::inChild()) {
        if (haveServerTools()) media_test::runInChild(true, 60000);
        return;
    }
    OwnServer own;
    ASSERT_TRUE(own.sink.running()) << own.sink.problem().toStdString();
    const QString longer = own.tone(QStringLiteral("long.wav"), 3.0);
    const QString shorter = own.tone(QStringLiteral("short.wav"), 0.6);
    auto sound = platform::makePulseSoundPlayer();
    // Plays once while the server is there, so that the later call meets a sound player that has
    // already used it.
    sound->playSync(shorter);
    own.player->OpenSource(longer);
    ASSERT_TRUE(waitFor([&] { return own.player->PlayPosition() > 0.3; }, kEndTimeoutMs));

    own.sink.stop();
    EXPECT_TRUE(waitFor([&] { return own.player->PlayerState() == mpStopped; }, 5000)) << "the file went on without its server";
    QElapsedTimer clock;
    clock.start();
    sound->playSync(shorter);
    // The tone itself lasts 600 ms, so a limit of 300 shows that the call neither played it
    // through nor waited for a server.
    EXPECT_LT(clock.elapsed(), 300) << "a sound waited for the server that went away";

    own.player->OpenSource(shorter);
    EXPECT_EQ(own.player->PlayerState(), mpPlaying);
    EXPECT_TRUE(waitFor([&] { return own.ends == 1; }, kEndTimeoutMs)) << "no end after the server went away";
}

// Its server goes away while the player is stopped: the stopped file starts again, and so does the
// next one.
TEST(MediaPlayerNoDevice, AServerThatGoesAwayBetweenFilesLeavesThePlayerWorking)
{
    if (!media_test::inChild()) {
        if (haveServerTools()) media_test::runInChild(true, 60000);
        return;
    }
    OwnServer own;
    ASSERT_TRUE(own.sink.running()) << own.sink.problem().toStdString();
    const QString tone = own.tone(QStringLiteral("tone.wav"), 0.6);
    own.player->OpenSource(tone);
    ASSERT_TRUE(waitFor([&] { return own.ends == 1; }, kEndTimeoutMs));
    own.player->StopPlayback();
    pump(200);

    own.sink.stop();
    // Lets the loss of the server reach the stopped player through the event loop before it is
    // started again.
    pump(500);
    own.player->StartPlayback();
    EXPECT_EQ(own.player->PlayerState(), mpPlaying);
    EXPECT_TRUE(waitFor([&] { return own.ends == 2; }, kEndTimeoutMs)) << "no end of the restarted file";
    own.player->OpenSource(tone);
    EXPECT_EQ(own.player->PlayerState(), mpPlaying);
    // ends runs on over the whole test: 1 with the server, 2 for the same file restarted without
    // it and 3 for the file opened anew.
    EXPECT_TRUE(waitFor([&] { return own.ends == 3; }, kEndTimeoutMs)) << "no end of the next file";
}

} // namespace

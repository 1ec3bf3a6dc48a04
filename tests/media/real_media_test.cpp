// The media panel with the real player, playing generated WAV and MP3 files into a PulseAudio null
// sink of the test's own: a playlist steps through its entries in order, loop repeats an entry, random
// play follows its picks, loop with "Play" repeats a single file through the display tick, and what
// the player cannot play is reported by the panel's own messages. Skipped where the sink or the tools
// that make the files are missing.
#include "media/frmMedia.h"
#include "media_fixture.h"
#include "platform/media_player.h"
#include "platform/media_sink.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class RealMedia : public AppFixture {
protected:
    void SetUp() override
    {
        const media_test::NullSink &sink = media_test::NullSink::instance();
        if (!sink.running()) GTEST_SKIP() << "no PulseAudio null sink: " << sink.problem().toStdString();
        if (!media_test::haveProgram(QStringLiteral("sox")) || !media_test::haveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox and lame make the sound files";
        platform::services().mediaPlayers = [] { return platform::makeGstMediaPlayer(); };
        writeFile(QStringLiteral("Alarm.dat"), "12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n");
        loadMain().Show();
        frmMedia &f = media();
        // Every end of a file, with the entry that was current when it ended.
        const auto handler = f.Media1->EndOfStream;
        f.Media1->EndOfStream = [this, handler](int a) {
            ends.push_back(media().plyLIST.ListIndex());
            handler(a);
        };
    }
    void TearDown() override { rt::setRandomSource(nullptr); }

    frmMedia &media() { return get<frmMedia>(); }

    // A tone of 0.4 s as an MP3 (or a WAV), in the program folder.
    QString tone(const QString &name, int frequency, bool mp3 = true)
    {
        const QString wav = path(name + QStringLiteral(".wav"));
        EXPECT_TRUE(media_test::makeTone(wav, 0.4, frequency));
        if (!mp3) return wav;
        const QString out = path(name + QStringLiteral(".mp3"));
        EXPECT_TRUE(media_test::encodeMp3(wav, out));
        return out;
    }
    QString playlist(const QStringList &entries)
    {
        QByteArray bytes;
        for (const QString &e : entries) bytes += e.toUtf8() + "\r\n";
        writeFile(QStringLiteral("set.avp"), bytes);
        return path(QStringLiteral("set.avp"));
    }
    // Runs the program until the number of ends is reached or the time is up.
    bool waitForEnds(std::size_t count, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (ends.size() < count && t.elapsed() < ms) pumpEvents(10);
        return ends.size() >= count;
    }
    // Runs the program for a while and says whether it ended no further file.
    bool noMoreEnds(int ms)
    {
        const std::size_t before = ends.size();
        pumpEvents(ms);
        return ends.size() == before;
    }

    std::vector<int> ends;
};

TEST_F(RealMedia, APlaylistOfThreeFilesPlaysInOrderAndStopsAfterTheLast)
{
    const QStringList files{tone(QStringLiteral("one"), 440), tone(QStringLiteral("two"), 550), tone(QStringLiteral("three"), 660)};
    platform.fileDialogs.answer(playlist(files));
    media().Label1_Click();
    ASSERT_TRUE(dialogs.boxes().empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(waitForEnds(3, 20000)) << ends.size() << " of 3 files ended";
    EXPECT_EQ(ends, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(noMoreEnds(1500));
    EXPECT_EQ(media().Media1->PlayerState(), platform::mpStopped);
    EXPECT_EQ(media().plyLIST.ListIndex(), 2);
    EXPECT_EQ(media().mediafile.Caption(), QStringLiteral("set.avp - three.mp3 (3 of 3)"));
    EXPECT_FALSE(media().Anitime.Enabled()) << "stopped: no frames";
    EXPECT_TRUE(media().Ani.Visible());
}

TEST_F(RealMedia, LoopRepeatsTheEntryUntilItIsTurnedOff)
{
    const QStringList files{tone(QStringLiteral("one"), 440), tone(QStringLiteral("two"), 550)};
    media().medLoop_Click();
    platform.fileDialogs.answer(playlist(files));
    media().Label1_Click();
    ASSERT_TRUE(waitForEnds(3, 20000)) << ends.size() << " ends";
    EXPECT_EQ(ends, (std::vector<int>{0, 0, 0}));
    media().medLoop_Click();
    ASSERT_TRUE(waitForEnds(5, 20000)) << ends.size() << " ends";
    EXPECT_EQ(ends[3], 0);
    EXPECT_EQ(ends[4], 1);
    EXPECT_TRUE(noMoreEnds(1500));
}

TEST_F(RealMedia, RandomPlayFollowsItsPicks)
{
    const QStringList files{tone(QStringLiteral("one"), 440), tone(QStringLiteral("two"), 550), tone(QStringLiteral("three"), 660)};
    // The picks: at "List", then at each end.
    static const double fractions[] = {0.9, 0.1, 0.5, 0.9, 0.1, 0.5};
    static int next = 0;
    next = 0;
    rt::setRandomSource([] { return fractions[next++ % 6]; });
    media().randomtrk.setValue(1);
    platform.fileDialogs.answer(playlist(files));
    media().Label1_Click();
    ASSERT_TRUE(waitForEnds(4, 25000)) << ends.size() << " ends";
    EXPECT_EQ(std::vector<int>(ends.begin(), ends.begin() + 4), (std::vector<int>{2, 0, 1, 2}));
    media().randomtrk.setValue(0);
}

TEST_F(RealMedia, LoopAndPlayRepeatASingleFileThroughTheDisplayTick)
{
    const QString file = tone(QStringLiteral("single"), 500, false);
    platform.fileDialogs.answer(file);
    media().medLoad_Click();
    ASSERT_TRUE(waitForEnds(1, 10000)) << "the loaded file did not end";
    EXPECT_TRUE(noMoreEnds(1200)) << "without Play it plays once";
    media().medLoop_Click();
    media().medPlay_Click();
    ASSERT_TRUE(waitForEnds(4, 20000)) << ends.size() << " ends";
    media().medStop_Click();
    pumpEvents(300);
    EXPECT_TRUE(noMoreEnds(1500)) << "Stop ends the loop";
    EXPECT_EQ(media().medpl.Caption(), QStringLiteral("0"));
}

// ---- what the player cannot play ----

struct LoadFailure {
    const char *name;
    const char *file;
    const char *content; // nullptr: the file does not exist
    const char *leadIn;  // the start of the message
};

void PrintTo(const LoadFailure &c, std::ostream *os) { *os << c.name; }

class RealMediaLoadFailure : public RealMedia, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(RealMediaLoadFailure, IsReportedAndChangesNoMoreThanACancel)
{
    const LoadFailure &c = GetParam();
    if (c.content) writeFile(QString::fromUtf8(c.file), c.content);
    frmMedia &f = media();
    platform.fileDialogs.answer(path(QString::fromUtf8(c.file)));
    f.medLoad_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const QString prompt = dialogs.boxes()[0].prompt;
    EXPECT_TRUE(prompt.startsWith(QString::fromUtf8(c.leadIn))) << prompt.toStdString();
    EXPECT_FALSE(prompt.endsWith(QStringLiteral(": "))) << "the description is missing";
    EXPECT_EQ(dialogs.boxes()[0].style, int(vbOKOnly));
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("NO FILE"));
    EXPECT_FALSE(f.Media1.Visible());
    EXPECT_EQ(f.playlistfile.Caption(), QStringLiteral("0"));

    // "Play" then reports that the file cannot be played, and leaves the single-file mark.
    dialogs.clear();
    f.medPlay_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_TRUE(dialogs.boxes()[0].prompt.startsWith(QStringLiteral("Error playing file - "))) << dialogs.boxes()[0].prompt.toStdString();
    EXPECT_EQ(f.medpl.Caption(), QStringLiteral("0"));

    // The next good file plays to its end, with nothing reported.
    dialogs.clear();
    platform.fileDialogs.answer(tone(QStringLiteral("good"), 440, false));
    f.medLoad_Click();
    ASSERT_TRUE(waitForEnds(1, 10000)) << "the good file did not play to its end";
    EXPECT_TRUE(dialogs.boxes().empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("good.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealMediaLoadFailure,
    ::testing::Values(LoadFailure{"a missing file", "gone.mp3", nullptr, "Error loading file - 53 : File not found"},
                      LoadFailure{"a text file renamed .mp3", "notes.mp3", "Shopping: milk, bread, eggs.\r\nCall Anna.\r\n",
                                  "Error loading file - 321 : "},
                      LoadFailure{"a WAV file with nothing after its header", "cut.wav", "RIFF0000WAVEnothing of use here",
                                  "Error loading file - 321 : "}));

TEST_F(RealMedia, PlayBeforeAnyLoadIsReportedAndLeavesTheMark)
{
    frmMedia &f = media();
    f.medPlay_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error playing file - 5 : No media file is open."));
    EXPECT_EQ(f.medpl.Caption(), QStringLiteral("0"));
    // With loop on, the display tick then has nothing to repeat.
    dialogs.clear();
    f.medLoop_Click();
    pumpEvents(500);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(f.Media1->PlayerState(), platform::mpStopped);
}

} // namespace

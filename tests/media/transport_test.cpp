// The media panel's transport buttons, its display tick and the hover colours of its buttons.
#include "media/frmMedia.h"
#include "media_fixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

constexpr long kLit = 0x000080;
constexpr long kRest = 0x404040;

class Transport : public MediaFixture {
protected:
    void threeEntries()
    {
        list(writePlaylist(QStringLiteral("three.avp"), {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")}));
        forget();
    }
};

TEST_F(Transport, PlayInSingleFileModePlaysAndMarksTheFile)
{
    frmMedia &f = media();
    load(QStringLiteral("/m/a.mp3"));
    f.medPause_Click();
    EXPECT_EQ(player().state, 1);
    f.medPlay_Click();
    EXPECT_EQ(player().startCalls, 1);
    EXPECT_EQ(player().state, 2);
    EXPECT_EQ(f.medpl.Caption(), QStringLiteral("1"));
    // Before anything was loaded "Play" still calls the player; its failure is reported.
    f.medpl.setCaption(QStringLiteral("0"));
    player().failStart = rt::Error(5);
    f.medPlay_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error playing file - 5 : Invalid procedure call or argument"));
    EXPECT_EQ(dialogs.boxes()[0].style, int(vbOKOnly));
    EXPECT_EQ(f.medpl.Caption(), QStringLiteral("0")) << "a failed play leaves the mark";
}

TEST_F(Transport, PlayInPlaylistModeTakesTheFirstRuleThatApplies)
{
    frmMedia &f = media();
    threeEntries();
    f.plyLIST.setListIndex(1);

    // Playing: the entry starts again from its beginning.
    player().state = 2;
    player().position = 42;
    f.medPlay_Click();
    EXPECT_EQ(player().sources, QStringList{QStringLiteral("/m/b.mp3")});
    EXPECT_EQ(player().startCalls, 1);
    EXPECT_EQ(player().position, 0);

    // Paused: it goes on where it was.
    forget();
    player().state = 1;
    player().position = 7;
    f.medPlay_Click();
    EXPECT_TRUE(player().sources.isEmpty());
    EXPECT_EQ(player().startCalls, 1);
    EXPECT_EQ(player().position, 7);
    EXPECT_EQ(player().state, 2);

    // Random play: a pick, its path and a play call.
    forget();
    f.randomtrk.setValue(1);
    randomFraction(0.0);
    player().state = 0;
    f.medPlay_Click();
    EXPECT_EQ(f.plyLIST.ListIndex(), 0);
    EXPECT_EQ(player().sources, QStringList{QStringLiteral("/m/a.mp3")});
    EXPECT_EQ(player().startCalls, 1);

    // An empty entry: nothing; "Play" never marks in playlist mode.
    forget();
    f.plyLIST.AddItem(QString());
    f.plyLIST.setListIndex(3);
    f.medPlay_Click();
    EXPECT_TRUE(player().sources.isEmpty());
    EXPECT_EQ(player().startCalls, 0);
    EXPECT_EQ(f.medpl.Caption(), QStringLiteral("0"));
}

TEST_F(Transport, StopDoesNothingBeforeTheFirstLoadThenStopsRewindsAndClearsTheMark)
{
    frmMedia &f = media();
    f.medpl.setCaption(QStringLiteral("1"));
    f.medStop_Click();
    EXPECT_EQ(player().stopCalls, 0);
    EXPECT_EQ(f.medpl.Caption(), QStringLiteral("1"));

    load(QStringLiteral("/m/a.wav"));
    player().position = 12.5;
    f.medStop_Click();
    EXPECT_EQ(player().stopCalls, 1);
    EXPECT_EQ(player().state, 0);
    EXPECT_EQ(player().position, 0);
    EXPECT_EQ(f.medpl.Caption(), QStringLiteral("0"));

    player().failStop = rt::Error(5);
    f.medpl.setCaption(QStringLiteral("1"));
    f.medStop_Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error stopping file - 5 : Invalid procedure call or argument")});
    EXPECT_EQ(f.medpl.Caption(), QStringLiteral("1"));
}

TEST_F(Transport, PauseAndTheFiveSecondStepsIgnoreTheirFailures)
{
    frmMedia &f = media();
    load(QStringLiteral("/m/a.wav"));
    player().position = 3;
    f.medFF_Click();
    EXPECT_EQ(player().position, 8);
    f.medRW_Click();
    f.medRW_Click();
    EXPECT_EQ(player().position, -2) << "no bound of its own";
    f.medPause_Click();
    EXPECT_EQ(player().pauseCalls, 1);

    player().failPosition = rt::Error(380);
    player().failPause = rt::Error(5);
    f.medFF_Click();
    f.medRW_Click();
    f.medPause_Click();
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Transport, LoopSwitchesItsMarkAndItsHighlight)
{
    frmMedia &f = media();
    EXPECT_EQ(f.medLoop.BackColor(), kRest);
    f.medLoop_Click();
    EXPECT_EQ(f.MEDlp.Caption(), QStringLiteral("1"));
    EXPECT_EQ(f.medLoop.BackColor(), kLit);
    f.Timer1.fire();
    EXPECT_EQ(f.medLoop.BackColor(), kLit) << "the tick does not touch Loop";
    f.medLoop_Click();
    EXPECT_EQ(f.MEDlp.Caption(), QStringLiteral("0"));
    EXPECT_EQ(f.medLoop.BackColor(), kRest);
}

// ---- The display tick -------------------------------------------------------------------------

// On its own timer the display tick rests while nothing is loaded and nothing plays (each tick
// would find the same), and follows the player again from the click that loads a file.
TEST_F(Transport, TheDisplayTickRestsUntilSomethingIsLoaded)
{
    frmMedia &f = media();
    get<Main>().mnuMedia_Click();
    int ticks = 0;
    const auto tick = f.Timer1.Tick;
    f.Timer1.Tick = [&] {
        ++ticks;
        tick();
    };
    f.Timer1.setEnabled(true);
    pumpEvents(300); // its first tick, and one after each event of the page's opening
    ASSERT_GE(ticks, 1);
    ticks = 0;
    pumpEvents(450);
    EXPECT_EQ(ticks, 0) << "it ticked on with nothing loaded";
    EXPECT_TRUE(f.Timer1.Resting());
    EXPECT_EQ(f.medStop.BackColor(), kLit) << "the tick before the rest shows the stopped player";

    platform.fileDialogs.answer(QStringLiteral("/m/a.mp3"));
    QTest::mouseClick(f.medLoad.widget(), Qt::LeftButton);
    ASSERT_EQ(player().source, QStringLiteral("/m/a.mp3"));
    player().position = 12;
    pumpEvents(450);
    EXPECT_GE(ticks, 3) << "it does not follow the loaded file";
    EXPECT_FALSE(f.Timer1.Resting());
    EXPECT_TRUE(f.medTIME.Caption().contains(QStringLiteral("12"))) << f.medTIME.Caption().toStdString();
    EXPECT_EQ(f.medPlay.BackColor(), kLit);
    f.Timer1.setEnabled(false);
}

TEST_F(Transport, TheTickShowsThePlayingTimeAndThePositionBar)
{
    frmMedia &f = media();
    load(QStringLiteral("/m/a.wav"));
    player().length = 7300;
    struct Case {
        double position;
        QString time; // after the tick
    };
    const Case cases[] = {
        {0, QStringLiteral("00:00:00")},        // left as it was
        {3725.9, QStringLiteral("01:02:05")},   // whole seconds, the fraction cut off
        {0, QStringLiteral("01:02:05")},        // after a stop both keep their last values
        {32767.2, QStringLiteral("09:06:07")},
        {40000, QStringLiteral("09:06:07")},    // past 16 bits: no longer updated
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        player().position = c.position;
        f.Timer1.fire();
        EXPECT_EQ(f.medTIME.Caption(), c.time);
    }
    // The bar: orange up to its share of the box's width (40000 of 7300 runs past the box).
    const QImage &bar = f.posper.image();
    ASSERT_FALSE(bar.isNull());
    EXPECT_EQ(QColor(bar.pixel(bar.width() - 2, bar.height() / 2)), QColor(255, 127, 0));
    player().position = 3650; // half
    f.Timer1.fire();
    EXPECT_EQ(QColor(f.posper.image().pixel(5, f.posper.image().height() / 2)), QColor(255, 127, 0));
    EXPECT_EQ(QColor(f.posper.image().pixel(f.posper.image().width() - 5, f.posper.image().height() / 2)), QColor(0, 0, 0));
}

TEST_F(Transport, TheTickLoopsASingleFileThatPlayStarted)
{
    frmMedia &f = media();
    load(QStringLiteral("/m/a.wav"));
    struct Case {
        const char *loop, *played;
        int state, starts;
    };
    for (const Case &c : {Case{"1", "1", 0, 1}, Case{"1", "1", 2, 0}, Case{"1", "1", 1, 0}, Case{"0", "1", 0, 0}, Case{"1", "0", 0, 0}}) {
        SCOPED_TRACE(std::string(c.loop) + c.played + std::to_string(c.state));
        f.MEDlp.setCaption(QString::fromLatin1(c.loop));
        f.medpl.setCaption(QString::fromLatin1(c.played));
        player().state = c.state;
        player().startCalls = 0;
        f.Timer1.fire();
        EXPECT_EQ(player().startCalls, c.starts);
    }
    // The test does not look at the mode: a mark left from single-file play loops a playlist entry.
    list(writePlaylist(QStringLiteral("p.avp"), {QStringLiteral("/m/x.mp3")}));
    f.MEDlp.setCaption(QStringLiteral("1"));
    f.medpl.setCaption(QStringLiteral("1"));
    player().state = 0;
    player().startCalls = 0;
    f.Timer1.fire();
    EXPECT_EQ(player().startCalls, 1);
}

TEST_F(Transport, TheTickHighlightsTheButtonOfThePlayersState)
{
    frmMedia &f = media();
    load(QStringLiteral("/m/a.wav"));
    struct Case {
        int state;
        long play, pause, stop;
    };
    for (const Case &c : {Case{2, kLit, kRest, kRest}, Case{1, kRest, kLit, kRest}, Case{0, kRest, kRest, kLit}, Case{3, kRest, kRest, kRest}}) {
        SCOPED_TRACE(c.state);
        player().state = c.state;
        f.Timer1.fire();
        EXPECT_EQ(f.medPlay.BackColor(), c.play);
        EXPECT_EQ(f.medPause.BackColor(), c.pause);
        EXPECT_EQ(f.medStop.BackColor(), c.stop);
    }
    // A state that cannot be read leaves them; the title line still follows.
    player().state = 2;
    f.Timer1.fire();
    list(writePlaylist(QStringLiteral("p.avp"), {QStringLiteral("/m/x.mp3")}));
    player().failState = rt::Error(5);
    f.Timer1.fire();
    EXPECT_EQ(f.medPlay.BackColor(), kLit);
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("p.avp - x.mp3 (1 of 1)"));
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Transport, TheTitleLineNamesTheListFileOrAHandedOverList)
{
    frmMedia &f = media();
    threeEntries();
    f.plyLIST.setListIndex(1);
    f.Timer1.fire();
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("three.avp - b.mp3 (2 of 3)"));
    // A hand-over empties the dialog's file name.
    f.Dialog1.FileName.clear();
    f.Timer1.fire();
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("TRANSFERED PLAYLIST - b.mp3 (2 of 3)"));
    // In single-file mode the tick leaves the name that "Load" wrote.
    load(QStringLiteral("/m/song.wav"));
    f.Timer1.fire();
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("song.wav"));
}

// ---- The hover family -------------------------------------------------------------------------

void moveOver(QWidget *w)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(Transport, AButtonLightsUnderTheMouseUntilTheMouseMovesOverAnotherButtonOrSurface)
{
    frmMedia &f = media();
    Label *buttons[] = {&f.medPlay, &f.medStop, &f.medLoop, &f.medPause, &f.medFF, &f.medRW, &f.medLoad, &f.medNEXT, &f.medPREV, &f.Label1};
    f.medPlay.setBackColor(kLit);
    for (Label *lit : buttons) {
        SCOPED_TRACE(lit->Name().toStdString());
        moveOver(lit->widget());
        for (Label *b : buttons) EXPECT_EQ(b->ForeColor(), b == lit ? 0x00FFFFL : 0x0080FFL) << b->Name().toStdString();
    }
    Control *surfaces[] = {&f.Ani, &f.Media1, &f.mediafile, &f.medTIME, &f.plyLIST};
    for (Control *s : surfaces) {
        SCOPED_TRACE(s->Name().toStdString());
        f.medStop.setForeColor(0x00FFFF);
        moveOver(s->widget());
        for (Label *b : buttons) EXPECT_EQ(b->ForeColor(), 0x0080FFL) << b->Name().toStdString();
    }
    f.medFF.setForeColor(0x00FFFF);
    moveOver(f.widget());
    EXPECT_EQ(f.medFF.ForeColor(), 0x0080FFL);
    // The highlights are not the hover's.
    EXPECT_EQ(f.medPlay.BackColor(), kLit);
    // The random box has no handler: the lit button stays lit.
    f.medFF.setForeColor(0x00FFFF);
    moveOver(f.randomtrk.widget());
    EXPECT_EQ(f.medFF.ForeColor(), 0x00FFFFL);
}

} // namespace

// The main window's volume bar, its label and the mute box, and the volume steps of the start-up.
#include "media/frmMedia.h"
#include "shell/Main.h"
#include "support/app_fixture.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

// Checks how the main window's volume bar, its label and the mute box act on the media panel's
// player. A bar value from 0 to 5000 becomes the level bar - 5000, a percentage and the red part
// of the label's colour; the start-up goes the other way, from the player's level to the bar. The
// player belongs to the panel, so using the bar or the box loads the panel if it is not there yet.
class Volume : public AppFixture {
protected:
    // Looked up at each call rather than kept, because unloading the panel and loading it again
    // brings another player.
    doubles::MediaPlayer &player() { return *dynamic_cast<doubles::MediaPlayer *>(get<frmMedia>().Media1.operator->()); }
    Main &started()
    {
        // With this file present the start-up loads the media panel, and so the player, as well.
        writeFile(QStringLiteral("Alarm.dat"), "12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n");
        return loadMain();
    }
};

TEST_F(Volume, TheBarSetsThePlayerAndTheLabelsCaptionAndColour)
{
    Main &m = started();
    struct Case {
        int bar, level;
        const char *caption;
        int red;
    };
    // The percentage is bar / 50 cut off: 2545 gives 50.9 and shows 50. Red is bar / 10 with
    // halves rounded to the even number, at most 255: 25 gives 2, 35 gives 4, 2545 gives 254 and
    // 5000 gives 255.
    const Case cases[] = {
        {2350, -2650, "47 %", 235}, {0, -5000, "0 %", 0},     {5000, 0, "100 %", 255},  {49, -4951, "0 %", 5},
        {50, -4950, "1 %", 5},      {2545, -2455, "50 %", 254}, {2546, -2454, "50 %", 255}, {25, -4975, "0 %", 2},
        {35, -4965, "0 %", 4},      {15, -4985, "0 %", 2},     {4999, -1, "99 %", 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bar);
        // Setting the value the bar already has would change nothing and so test nothing. In that
        // case, as with 2350 at the start, it is first moved elsewhere; the remainder keeps 5000 +
        // 1 within the range.
        m.VolumeCtrl.setValue(c.bar == m.VolumeCtrl.Value() ? (c.bar + 1) % 5000 : m.VolumeCtrl.Value());
        m.VolumeCtrl.setValue(c.bar);
        EXPECT_EQ(player().volume, c.level);
        EXPECT_EQ(m.Vol.Caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(m.Vol.ForeColor(), rgb(c.red, 255, 0));
    }
    EXPECT_EQ(m.VolumeCtrl.SmallChange(), 10);
    EXPECT_EQ(m.VolumeCtrl.LargeChange(), 40);
}

TEST_F(Volume, DraggingTheThumbFollowsTheSameFormulas)
{
    Main &m = started();
    ASSERT_TRUE(m.VolumeCtrl.Scroll);
    m.VolumeCtrl.setValue(1000);
    // Setting the bar has already given the player -4000, so the level is spoilt to show that the
    // scroll handler writes it itself.
    player().volume = 0;
    m.VolumeCtrl_Scroll();
    EXPECT_EQ(player().volume, -4000);
    EXPECT_EQ(m.Vol.Caption(), QStringLiteral("20 %"));
    EXPECT_EQ(m.Vol.ForeColor(), rgb(100, 255, 0));
}

TEST_F(Volume, MuteSilencesThePlayerLocksTheBarAndKeepsTheColour)
{
    Main &m = started();
    m.VolumeCtrl.setValue(3000);
    const long colour = m.Vol.ForeColor();
    m.snd.setValue(1);
    EXPECT_TRUE(player().muted);
    EXPECT_FALSE(m.VolumeCtrl.Enabled());
    EXPECT_EQ(m.Vol.Caption(), QStringLiteral("MUTE"));
    EXPECT_EQ(m.Vol.ForeColor(), colour);
    m.snd.setValue(0);
    EXPECT_FALSE(player().muted);
    EXPECT_TRUE(m.VolumeCtrl.Enabled());
    // The text is worked out again from the bar, which kept its value: 3000 / 50 is 60.
    EXPECT_EQ(m.Vol.Caption(), QStringLiteral("60 %"));
    EXPECT_EQ(m.Vol.ForeColor(), colour);
    EXPECT_EQ(player().volume, -2000) << "the volume is untouched by the mute";
}

TEST_F(Volume, BeforeThePanelIsLoadedTheBarAndTheBoxLoadItHidden)
{
    // Without Alarm.dat the start-up leaves the media panel unloaded.
    Main &m = loadMain();
    ASSERT_FALSE(isLoaded<frmMedia>());
    m.VolumeCtrl.setValue(100);
    ASSERT_TRUE(isLoaded<frmMedia>());
    EXPECT_FALSE(get<frmMedia>().Visible());
    EXPECT_EQ(player().volume, -4900);
    EXPECT_EQ(m.Vol.Caption(), QStringLiteral("2 %"));

    // Unloading everything gives the mute box its own first load of the panel; otherwise the bar
    // would already have done it.
    Registry::instance().unloadAll();
    Main &again = loadMain();
    ASSERT_FALSE(isLoaded<frmMedia>());
    again.snd.setValue(1);
    ASSERT_TRUE(isLoaded<frmMedia>());
    EXPECT_TRUE(player().muted);
}

TEST_F(Volume, TheStartUpTakesThePlayersVolumeAndAlwaysWritesTheLabel)
{
    struct Case {
        int level, bar;
        const char *caption;
        int red;
    };
    // -2650 gives the design value: the bar does not change, the label is still written.
    for (const Case &c : {Case{-1000, 4000, "80 %", 255}, Case{-2650, 2350, "47 %", 235}, Case{-5000, 0, "0 %", 0}}) {
        SCOPED_TRACE(c.level);
        const int level = c.level;
        // The factory has to be in place before the start-up creates the panel. It holds its own
        // copy of the level and gives each player that volume from the beginning.
        platform::services().mediaPlayers = [level] {
            auto p = std::make_unique<doubles::MediaPlayer>();
            p->volume = level;
            return p;
        };
        Main &m = started();
        EXPECT_TRUE(dialogs.boxes().empty());
        // The bar is the level plus 5000: -1000 gives 4000, which is 80 %, and red would be 400
        // but is held at 255.
        EXPECT_EQ(m.VolumeCtrl.Value(), c.bar);
        EXPECT_EQ(player().volume, c.level);
        EXPECT_EQ(m.Vol.Caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(m.Vol.ForeColor(), rgb(c.red, 255, 0));
        EXPECT_EQ(platform.sound.playedNames(), QStringList{QStringLiteral("Beep.wav")});
        // The next case needs a new panel to get a player from its own factory, and an empty sound
        // list so that one beep is again the whole list.
        Registry::instance().unloadAll();
        platform.sound.played.clear();
    }
}

} // namespace

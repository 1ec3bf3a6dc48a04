// Start-up: the splash, the main window's loading with its error path, the version text.
#include "alarm/frmAlarmConfig.h"
#include "media/frmMedia.h"
#include "panels/frmMemo.h"
#include "shell/Main.h"
#include "shell/frmTitle.h"
#include "shell/services/services.h"
#include "shell/version.h"
#include "runtime/textfile.h"
#include "support/app_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Runs the start-up chain: the splash's tick loads and shows the main window, and that loading
// sets the texts, counts the memos, reads Alarm.dat, takes over the player's volume and plays the
// start sound. An error from the alarm settings onward gives one message and skips the steps left,
// while the window itself stays usable. The loading reads its files and player at once, so tests
// prepare both before loadMain() or the splash's tick, and those that load repeatedly unload all
// forms in between.
class StartUp : public AppFixture {};

TEST(VersionText, JoinsMinorAndRevisionWithoutASeparator)
{
    // Minor and revision run together, so the text cannot be split back into its parts: 2, 1, 12
    // and 2, 11, 2 would both read 2.112.
    EXPECT_EQ(app::versionText(2, 1, 6), QStringLiteral("2.16"));
    EXPECT_EQ(app::versionText(2, 1, 12), QStringLiteral("2.112"));
    EXPECT_EQ(app::versionText(10, 0, 0), QStringLiteral("10.00"));
    EXPECT_EQ(app::versionText(), QStringLiteral("2.16")) << "this release is 2, 1 and 6";
}

TEST_F(StartUp, TheSplashShowsTheVersionAndHandsOverToTheMainWindowOnItsFirstTick)
{
    frmTitle &splash = get<frmTitle>();
    EXPECT_EQ(splash.Label1.Caption(), QStringLiteral("Version 2.16"));
    EXPECT_EQ(splash.Timer1.Interval(), 1000);
    // Fires the tick directly instead of waiting out the 1000 ms. The splash is unloaded by the
    // end of it, so the reference must not be used afterwards.
    splash.Timer1.fire();
    EXPECT_TRUE(isLoaded<Main>());
    EXPECT_TRUE(get<Main>().Visible());
    EXPECT_FALSE(isLoaded<frmTitle>());
    EXPECT_EQ(get<Main>().ver1.Caption(), QStringLiteral("V2.16"));
}

TEST_F(StartUp, ASecondTickWhileTheFirstIsUnderWayDoesNothing)
{
    frmTitle &splash = get<frmTitle>();
    int extraLoads = 0;
    // The loading's message box (no Alarm.dat) is up while the splash's timer ticks again.
    dialogs.onBox = [&](const ScriptedDialogs::Box &) {
        // Guards the nested tick, since a box could also come up when the splash is no longer
        // there.
        if (isLoaded<frmTitle>()) {
            splash.Timer1.fire();
            // Counts the nested ticks, not loadings; the value 1 below proves that the second tick
            // really took place.
            ++extraLoads;
        }
    };
    // The box hook runs inside this call, so the second tick arrives before the first has
    // returned.
    splash.Timer1.fire();
    EXPECT_EQ(extraLoads, 1);
    EXPECT_EQ(dialogs.boxes().size(), 1u) << "the second tick ran the loading again";
    EXPECT_FALSE(isLoaded<frmTitle>());
}

// The order of the loading shows in what is left: the memo panel is there because the memos are
// counted before Alarm.dat is opened, while the alarm and media panels, the player's volume and
// the start sound come later.
TEST_F(StartUp, WithoutAlarmDatTheLoadingStopsAfterItsMessage)
{
    Main &m = loadMain();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error loading alarm data - 53 : File not found"));
    EXPECT_EQ(dialogs.boxes()[0].style, int(vbOKOnly));
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
    EXPECT_TRUE(platform.sound.played.isEmpty()) << "no start sound after the error";
    EXPECT_EQ(m.Vol.Caption(), QStringLiteral("94"));
    // The volume bar keeps 2350, with its caption 94, because the player's level is never taken
    // over.
    EXPECT_EQ(m.VolumeCtrl.Value(), 2350);
    EXPECT_TRUE(isLoaded<frmMemo>());
    EXPECT_FALSE(isLoaded<frmAlarmConfig>());
    EXPECT_FALSE(isLoaded<frmMedia>());
    // The steps before the alarm settings all ran.
    EXPECT_EQ(m.maintxt.Caption(), QStringLiteral("Tavimor loaded at 27/12/2026 - 07:05:30 AM"));
    EXPECT_EQ(m.ver1.Caption(), QStringLiteral("V2.16"));
    EXPECT_EQ(platform.window.regionCalls, 1);
    EXPECT_EQ(platform.tray.adds, 1);
    EXPECT_EQ(platform.tray.tip, QStringLiteral("Tavimor"));
    EXPECT_EQ(m.MainCaption.Caption(), QStringLiteral("Tavimor - Command"));
    EXPECT_EQ(m.WhichButton.Caption(), QStringLiteral("0"));
    EXPECT_FALSE(m.Blank.Visible());
}

TEST_F(StartUp, OnAFirstRunTheMessageComesUnderTheSplashAndTheFirstPageClickLoadsTheRest)
{
    // No Alarm.dat, Programs.dat or Directory.dat: a first run.
    frmTitle &splash = get<frmTitle>();
    splash.Show();
    // Both flags start at the opposite of what is expected, so the checks also fail if no box ever
    // comes up.
    bool splashShownAtMessage = false;
    bool mainShownAtMessage = true;
    dialogs.onBox = [&](const ScriptedDialogs::Box &) {
        splashShownAtMessage = isLoaded<frmTitle>() && get<frmTitle>().Visible();
        // Read while the main window's own loading is still waiting in the box; the window is
        // shown only after that loading returns.
        mainShownAtMessage = get<Main>().Visible();
    };
    splash.Timer1.fire();
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error loading alarm data - 53 : File not found")});
    EXPECT_TRUE(splashShownAtMessage);
    EXPECT_FALSE(mainShownAtMessage);
    Main &m = get<Main>();
    EXPECT_TRUE(m.Visible()) << "the main window shows after OK";
    EXPECT_FALSE(isLoaded<frmTitle>());
    EXPECT_TRUE(platform.sound.played.isEmpty());

    // Removes the hook and the start's message, so that the texts read below come from the page
    // click alone.
    dialogs.onBox = nullptr;
    dialogs.clear();
    m.mnuNotes_Click();
    QStringList loaded;
    for (Form *f : Registry::instance().loadedForms()) loaded << f->Name();
    // The names after frmMemo follow the hide order of the Notes page. The failed start left media
    // and alarm settings unloaded, so here they come in that order too, between frmFavs and
    // frmPlaylist.
    EXPECT_EQ(loaded, (QStringList{QStringLiteral("Main"), QStringLiteral("frmMemo"), QStringLiteral("frmProgs"),
                                   QStringLiteral("frmFavs"), QStringLiteral("frmMedia"), QStringLiteral("frmAlarmConfig"),
                                   QStringLiteral("frmPlaylist"), QStringLiteral("frmNotes")}));
    // The program-slot panel reports its missing file before the folder-slot panel does.
    const QStringList texts = dialogs.texts();
    // Stops the test when the count is wrong, as the next lines index both texts. Two messages
    // also mean that loading the alarm panel by a page click does not report Alarm.dat again.
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    // Only the start of the message is compared, so the error number and text after it are left
    // open.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Error loading programs.dat data - "))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Error loading directory.dat data - "))) << texts[1].toStdString();
    // The alarm settings panel comes with its design values, the alarm off; the volume bar does not
    // follow the player that has now been loaded.
    frmAlarmConfig &alarm = get<frmAlarmConfig>();
    EXPECT_EQ(alarm.AlarmHOUR.Text(), QStringLiteral("12"));
    EXPECT_EQ(alarm.Check1.Value(), 0);
    EXPECT_EQ(m.VolumeCtrl.Value(), 2350);
    EXPECT_EQ(m.Vol.Caption(), QStringLiteral("94"));
    EXPECT_EQ(platform.sound.playedNames(), QStringList{QStringLiteral("Button.wav")});
}

TEST_F(StartUp, AReadableAlarmDatSetsThePanelAndTakesThePlayersVolume)
{
    // Six lines in order: hour, minute, AM or PM, then the three check boxes. The blanks in " 1 "
    // must not stop it from being read as 1.
    writeFile(QStringLiteral("Alarm.dat"), "7\r\n05\r\nPM\r\n 1 \r\n1\r\n0\r\n");
    Main &m = loadMain();
    EXPECT_TRUE(dialogs.boxes().empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(isLoaded<frmAlarmConfig>());
    frmAlarmConfig &a = get<frmAlarmConfig>();
    EXPECT_EQ(a.AlarmHOUR.Text(), QStringLiteral("7"));
    EXPECT_EQ(a.AlarmMIN.Text(), QStringLiteral("05"));
    EXPECT_EQ(a.AMPM.Text(), QStringLiteral("PM"));
    EXPECT_EQ(a.Check1.Value(), 1);
    EXPECT_EQ(a.AlarmOrig.Value(), 1);
    EXPECT_EQ(a.AlarmShut.Value(), 0);
    ASSERT_TRUE(isLoaded<frmMedia>());
    const int level = get<frmMedia>().Media1->VolumeLevel();
    // The bar is the player's level plus 5000, so a level of -2650 would stand at 2350.
    EXPECT_EQ(m.VolumeCtrl.Value(), level + 5000);
    // Caption and colour are worked out by Main's own functions, so this checks that they are
    // applied to the new level, not which values they give.
    EXPECT_EQ(m.Vol.Caption(), Main::VolumeCaption(level + 5000));
    EXPECT_EQ(m.Vol.ForeColor(), Main::VolumeColour(level + 5000));
    EXPECT_EQ(platform.sound.playedNames(), QStringList{QStringLiteral("Beep.wav")});
    EXPECT_EQ(platform.sound.played.value(0), path(QStringLiteral("Sounds/Beep.wav")));
}

TEST_F(StartUp, ABrokenAlarmDatIsReportedWithItsErrorNumber)
{
    struct Case {
        const char *name;
        QByteArray file;
        QString message;
        bool panelLoaded;
        QString hour; // when the panel was loaded
    };
    const std::vector<Case> cases = {
        {"five lines", "7\r\n05\r\nPM\r\n0\r\n0\r\n", QStringLiteral("Error loading alarm data - 62 : Input past end of file"), false, {}},
        {"non-numeric line 4", "9\r\n30\r\nAM\r\non\r\n0\r\n0\r\n", QStringLiteral("Error loading alarm data - 13 : Type mismatch"),
         true, QStringLiteral("9")},
        {"a value no check box takes", "9\r\n30\r\nAM\r\n0\r\n5\r\n0\r\n",
         QStringLiteral("Error loading alarm data - 380 : Invalid property value"), true, QStringLiteral("9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("Alarm.dat"), c.file);
        dialogs.clear();
        platform.sound.played.clear();
        loadMain();
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].prompt, c.message);
        EXPECT_EQ(isLoaded<frmAlarmConfig>(), c.panelLoaded);
        if (c.panelLoaded) {
            EXPECT_EQ(get<frmAlarmConfig>().AlarmHOUR.Text(), c.hour);
            EXPECT_EQ(get<frmAlarmConfig>().Check1.Value(), 0);
        }
        EXPECT_FALSE(isLoaded<frmMedia>());
        EXPECT_TRUE(platform.sound.played.isEmpty());
        // The error path has to close the file as well, since the same file 1 is used again by the
        // next loading.
        EXPECT_FALSE(rt::file1().isOpen()) << "file 1 was left open";
        Registry::instance().unloadAll();
    }
}

TEST_F(StartUp, AVolumeOutsideTheBarsRangeIsReported)
{
    // A valid file with the alarm off, so that the volume is the only thing that can fail.
    writeFile(QStringLiteral("Alarm.dat"), "12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n");
    // The factory has to be replaced before loadMain(), because the player is created during the
    // loading.
    platform::services().mediaPlayers = [] {
        auto p = std::make_unique<doubles::MediaPlayer>();
        p->volume = 800; // bar 5800
        return p;
    };
    Main &m = loadMain();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    // Names the alarm data although the file was fine, because the volume step reports through the
    // same error path.
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error loading alarm data - 380 : Invalid property value"));
    // The refused value leaves the caption as it was; 5800 is not cut down to the end of the bar.
    EXPECT_EQ(m.Vol.Caption(), QStringLiteral("94"));
    EXPECT_TRUE(platform.sound.played.isEmpty());
}

TEST_F(StartUp, TheMemoCountNamesOneMessageOrSeveral)
{
    struct Case {
        int files;
        const char *ending;
    };
    // Only 1 takes the singular; 0 goes with the plural.
    for (const Case &c : {Case{0, "You have 0 messages in your memo."}, Case{1, "You have 1 message in your memo."},
                          Case{2, "You have 2 messages in your memo."}}) {
        SCOPED_TRACE(c.files);
        for (int i = 0; i < c.files; ++i) writeFile(QStringLiteral("Memo/m%1.mem").arg(i), "x");
        Main &m = loadMain();
        EXPECT_EQ(m.MemoMess.Caption(), QStringLiteral(" -------------------------\r\n\r\n") + QLatin1String(c.ending));
        // The count is taken while the main window loads, so the forms have to go before the next
        // case can be counted.
        Registry::instance().unloadAll();
        for (int i = 0; i < c.files; ++i) removeFile(QStringLiteral("Memo/m%1.mem").arg(i));
    }
}

TEST_F(StartUp, AMissingMemoFolderIsReportedAndTheLoadingGoesOn)
{
    QDir(path(QStringLiteral("Memo"))).removeRecursively();
    Main &m = loadMain();
    // At least one, not exactly one: Alarm.dat is missing here too, and its message follows
    // because the loading goes on past the memo error.
    ASSERT_GE(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error loading memo list - 76 : Path not found"));
    EXPECT_TRUE(m.MemoMess.Caption().endsWith(QStringLiteral("You have 0 messages in your memo.")));
}

TEST_F(StartUp, TheWindowIsCentredOnTheScreen)
{
    // No Alarm.dat is written, so the window must be centred even when the loading stops at its
    // error.
    Main &m = loadMain();
    EXPECT_NEAR(m.Left(), Screen::Width() / 2 - m.Width() / 2, 15);
    EXPECT_NEAR(m.Top(), Screen::Height() / 2 - m.Height() / 2, 15);
}

} // namespace

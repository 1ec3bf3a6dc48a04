// The notification-area icon, the way back from it, "Hide" and "X".
#include "alarm/frmAlarmConfig.h"
#include "forms/dialogs.h"
#include "media/frmMedia.h"
#include "media/frmPlaylist.h"
#include "panels/frmFavs.h"
#include "panels/frmMemo.h"
#include "panels/frmNotes.h"
#include "panels/frmProgs.h"
#include "platform/qt_services.h"
#include "window_fixture.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace forms;
using windowtest::WindowTest;

namespace {

// Compared whole with the prompt of the box, so the two spaces between its sentences count as
// well.
const QString kExitQuestion = QStringLiteral(
    "Exiting the program will remove it from the systray and any alarms you have set will not sound.  Are you sure?");

// The order is the one in which "Hide" hides the panels; "X" unloads the same five in another
// order, memo first. Calling this loads whichever of the five is missing, so a test that asks
// whether a panel is loaded uses isLoaded instead.
std::vector<Form *> fivePanels()
{
    return {&get<frmNotes>(), &get<frmProgs>(), &get<frmMemo>(), &get<frmMedia>(), &get<frmFavs>()};
}

// ---- The icon ----------------------------------------------------------------------------------

TEST_F(WindowTest, LoadingAddsTheIconOnceWithTheWindowsIconAndTheTagAsItsTip)
{
    // The data files must be there before the load: without Alarm.dat the start-up stops early.
    writeDataFiles();
    Main &m = loadMain();
    EXPECT_EQ(tray.adds, 1);
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(tray.tip, QStringLiteral("Tavimor"));
    EXPECT_FALSE(tray.icon.isNull());
    EXPECT_EQ(tray.icon, m.Icon());
}

// The rows are applied one after another to the same icon, so each tip has to replace the one
// before. A tag of 66 characters is cut to 64, "Tav", NUL, "imor" ends after three, and the empty
// last tag must clear the "Tav" left by the row before it.
TEST_F(WindowTest, TheTipHoldsAtMost64CharactersAndEndsAtANul)
{
    Main &m = started();
    const QString x64(64, QLatin1Char('x'));
    struct Row {
        QString tag, tip;
    } const rows[] = {
        {x64.left(63), x64.left(63)},
        {x64, x64},
        {x64 + QStringLiteral("yz"), x64},
        {QStringLiteral("Tav") + QChar(u'\0') + QStringLiteral("imor"), QStringLiteral("Tav")},
        {QString(), QString()},
    };
    for (const Row &r : rows) {
        m.setTag(r.tag);
        m.SetTrayIcon();
        EXPECT_EQ(tray.tip, r.tip) << r.tag.size();
    }
}

TEST_F(WindowTest, UnloadingOrDestroyingTheWindowRemovesTheIconAndASecondRemovalDoesNothing)
{
    started();
    // started() leaves the log empty, so the lists below can be compared whole: one entry for the
    // unload, and a second, different one when the window is freed.
    ASSERT_TRUE(Registry::instance().unload<Main>());
    EXPECT_FALSE(tray.shown);
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("icon removed")});
    // The window is freed only once the panels that live in it are gone; freeing it removes the
    // icon once more, which finds nothing to remove.
    Registry::instance().collect();
    // Main is unloaded here but its panels are not, so collecting must not free it yet; a second
    // entry at this point would mean that it did.
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("icon removed")}) << "freed while its panels are loaded";
    for (Form *f : Registry::instance().loadedForms()) Registry::instance().unload(*f);
    Registry::instance().collect();
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("icon removed"), QStringLiteral("icon removal, none shown")}));
}

TEST(QtTrayIcon, WithoutATrayOnTheDesktopTheIconIsNotShownAndRemovingTwiceIsHarmless)
{
    // The headless desktop has no notification area.
    platform::QtTrayIcon icon;
    int messages = 0;
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // add() answers false because no icon can be seen, yet the first remove() still has something
    // to take away and answers true. The second finds nothing and answers false.
    EXPECT_FALSE(icon.add(picture, QStringLiteral("Tavimor"), [&](int) { ++messages; }));
    EXPECT_TRUE(icon.remove());
    EXPECT_FALSE(icon.remove());
    EXPECT_FALSE(icon.isShown());
    EXPECT_EQ(messages, 0);
}

// Runs the main window against the real tray class in place of the recording double, on a desktop
// without a notification area.
class NoTray : public WindowTest {
protected:
    NoTray() { platform::services().tray = &real; }
    ~NoTray() override
    {
        // The forms go first, while the service still points at the real icon, so that Main
        // removes its icon from the object it was added to. Only then is the double put back for
        // the base fixture; the real icon is destroyed after this body.
        Registry::instance().unloadAll();
        platform::services().tray = &tray;
    }
    platform::QtTrayIcon real;
};

TEST_F(NoTray, WithoutATrayTheProgramStartsAndEndsAsUsual)
{
    writeDataFiles();
    Main &m = loadMain();
    EXPECT_EQ(platform.sound.playedNames(), QStringList{QStringLiteral("Beep.wav")});
    EXPECT_TRUE(dialogs.boxes().empty());
    m.lExit_Click();
    // Pressed while the window is already hidden, which must not keep the exit from running to its
    // end. No answer is set for the question, so the test relies on the dialog double's own reply
    // letting the exit go ahead.
    m.Min_Click();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(isLoaded<Main>());
    EXPECT_FALSE(real.isShown());
}

// ---- The way back from the icon ----------------------------------------------------------------

class Icon : public WindowTest {
protected:
    // Starts the program, opens a page and presses "Hide", leaving empty records. The page has to
    // be chosen before hiding, because the restore brings back the panel of the page that was
    // active. Without a page, or with a name other than the two below, the command page stays.
    Main &hidden(const char *page = nullptr)
    {
        Main &m = started();
        if (page) {
            if (QLatin1String(page) == QLatin1String("notes")) m.mnuNotes_Click();
            if (QLatin1String(page) == QLatin1String("playlist")) m.mnuPLAY_Click();
        }
        m.lExit_Click();
        clearRecords();
        return m;
    }
    // The log is shared with icon removals and recorded hides, so the topmost calls are picked
    // out, in the order they were made.
    QStringList topmostLog() const
    {
        QStringList out;
        for (const QString &e : log.entries)
            if (e.startsWith(QLatin1String("topmost"))) out << e;
        return out;
    }
};

TEST_F(Icon, OnlyALeftButtonReleaseBringsTheWindowBack)
{
    Main &m = hidden("notes");
    const int nothing[] = {platform::TrayMouseMove, platform::TrayLeftDown, platform::TrayLeftDoubleClick, platform::TrayRightDown,
                           platform::TrayRightUp, platform::TrayRightDoubleClick, 519, 520, 0, 1};
    for (int message : nothing) {
        // Lit afresh before each message; otherwise the check for orange would pass from the
        // second message on without any reset.
        m.lExit.setForeColor(colors::Yellow);
        tray.send(message);
        EXPECT_FALSE(m.Visible()) << message;
        EXPECT_FALSE(get<frmNotes>().Visible()) << message;
        // Every message of the icon puts the label buttons back to rest.
        EXPECT_EQ(m.lExit.ForeColor(), colors::Orange) << message;
    }
    EXPECT_TRUE(log.entries.isEmpty());

    tray.send(platform::TrayLeftUp);
    EXPECT_TRUE(m.Visible());
    EXPECT_TRUE(get<frmNotes>().Visible());
    // The flag that holds off a nested restore must be down again, or no later click would bring
    // the window back.
    EXPECT_FALSE(m.TrayClickBusy);
}

// The first "on" comes in every row and puts the window in front; the second call follows the
// tick. With ontop 0 it takes topmost off again, with 1 it sets it once more, and with 2 there is
// no second call.
TEST_F(Icon, TheRestoreShowsTheWindowAndItsPanelThenPutsItInFrontAndTopmostAsTicked)
{
    struct Row {
        int ontop;
        QStringList topmost;
    } const rows[] = {
        {0, {QStringLiteral("topmost Main on"), QStringLiteral("topmost Main off")}},
        {1, {QStringLiteral("topmost Main on"), QStringLiteral("topmost Main on")}},
        {2, {QStringLiteral("topmost Main on")}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.ontop);
        Main &m = hidden("notes");
        m.ontop.setValue(r.ontop);
        // Cleared again after hidden() so that nothing logged by changing the tick is counted as
        // part of the restore.
        clearRecords();
        bool shownBeforeTopmost = false;
        window.onTopmost = [&](QWidget *, bool) {
            // The hook runs before its call is recorded, so an empty list marks the first topmost
            // call. At that moment both the window and its panel must already be visible.
            if (window.topmostCalls.empty()) shownBeforeTopmost = m.Visible() && get<frmNotes>().Visible();
        };
        tray.send(platform::TrayLeftUp);
        EXPECT_TRUE(shownBeforeTopmost);
        EXPECT_EQ(topmostLog(), r.topmost);
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_TRUE(platform.sound.played.isEmpty());
        // The hook refers to locals of this pass, so it is dropped before they go out of scope.
        // Unloading everything then lets the next row start the program anew.
        window.onTopmost = nullptr;
        Registry::instance().unloadAll();
    }
}

// A window that the window manager has minimised: the release on the icon brings it back from that
// too, with its panel.
TEST_F(Icon, AWindowMinimisedByTheWindowManagerComesBack)
{
    Main &m = started();
    m.mnuNotes_Click();
    m.widget()->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(m.widget()->windowState() & Qt::WindowMinimized);
    // Sent as a real click would arrive, press then release; the press alone restores nothing.
    tray.send(platform::TrayLeftDown);
    tray.send(platform::TrayLeftUp);
    EXPECT_FALSE(m.widget()->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(m.Visible());
    EXPECT_TRUE(get<frmNotes>().Visible());
}

TEST_F(Icon, AReleaseWhileTheWindowIsShownRunsTheRestoreAllTheSame)
{
    Main &m = started();
    m.mnuNotes_Click();
    // Only the panel is hidden, the window stays up. Its return proves that the restore does not
    // stop early on finding the window visible.
    get<frmNotes>().Hide();
    clearRecords();
    tray.send(platform::TrayLeftUp);
    EXPECT_TRUE(m.Visible());
    EXPECT_TRUE(get<frmNotes>().Visible());
    EXPECT_EQ(topmostLog(), (QStringList{QStringLiteral("topmost Main on"), QStringLiteral("topmost Main off")}));
}

TEST_F(Icon, TheCommandPageComesBackWithoutAPanelAndThePlaylistEditorWithItsWindow)
{
    Main &m = hidden();
    tray.send(platform::TrayLeftUp);
    EXPECT_TRUE(m.Visible());
    for (Form *f : Registry::instance().loadedForms())
        if (f != &m) {
            // The panels are loaded by now, some at the start and the rest by "Hide", so this
            // checks that they stay hidden and not merely that they are absent.
            EXPECT_FALSE(f->Visible()) << f->Name().toStdString();
        }
    Registry::instance().unloadAll();

    Main &again = hidden("playlist");
    // Checked before the release, so that the editor seen afterwards was shown by the restore and
    // had not simply stayed open.
    EXPECT_FALSE(get<frmPlaylist>().Visible());
    tray.send(platform::TrayLeftUp);
    EXPECT_TRUE(again.Visible());
    EXPECT_TRUE(get<frmPlaylist>().Visible());
}

TEST_F(Icon, AMessageThatArrivesDuringTheRestoreOnlyResetsTheColours)
{
    Main &m = hidden("notes");
    // Waiting in the queue, these run while the restore processes pending events.
    bool ranInside = false;
    QTimer::singleShot(0, [&] {
        // True only if the timer fires inside the restore. Without this record the test would also
        // pass if the events ran before or after it, when nothing is being held off.
        ranInside = m.TrayClickBusy;
        m.Min.setForeColor(colors::Yellow);
        tray.send(platform::TrayLeftUp);
        EXPECT_EQ(m.Min.ForeColor(), colors::Grey);
        MouseArgs move;
        // The same release in the form of a mouse move, its number given as x in twips; this must
        // not start a nested restore either.
        move.x = float(platform::TrayLeftUp * kTwipsPerPixel);
        m.MouseMove(move);
    });
    tray.send(platform::TrayLeftUp);
    EXPECT_TRUE(ranInside);
    // One restore with ontop unticked logs two calls, on and off. A nested one would have made it
    // four, the count expected below only after a second, separate release.
    EXPECT_EQ(topmostLog().size(), 2);
    EXPECT_FALSE(m.TrayClickBusy);
    // Once it is over, the next release restores again.
    tray.send(platform::TrayLeftUp);
    EXPECT_EQ(topmostLog().size(), 4);
}

// The topmost double logs a call even when it fails, so the log shows which steps were tried. With
// ontop 0 there are two, and the second can be seen to run after the first has failed.
TEST_F(Icon, AFailingStepIsSkippedSilentlyAndTheNextOnesRun)
{
    // A failure of the platform's own kind, and one of any other kind.
    for (const bool platformError : {true, false}) {
        SCOPED_TRACE(platformError ? "platform error" : "other failure");
        Main &m = hidden("notes");
        m.ontop.setValue(0);
        clearRecords();
        window.failTopmost = platformError;
        if (!platformError) window.onTopmost = [](QWidget *, bool) { throw std::runtime_error("the window system went away"); };
        tray.send(platform::TrayLeftUp);
        EXPECT_TRUE(m.Visible());
        EXPECT_TRUE(get<frmNotes>().Visible());
        // Both topmost steps were tried although the first failed.
        EXPECT_EQ(topmostLog(), (QStringList{QStringLiteral("topmost Main on"), QStringLiteral("topmost Main off")}));
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_FALSE(m.TrayClickBusy);
        window.failTopmost = false;
        window.onTopmost = nullptr;
        // With the failure switched off, a further hide and release must work as usual: the failed
        // restore has left nothing behind that blocks the next.
        m.Hide();
        tray.send(platform::TrayLeftUp);
        EXPECT_TRUE(m.Visible());
        Registry::instance().unloadAll();
    }
}

TEST_F(Icon, AnOrdinaryMouseMoveNeverRestoresWhereverThePointerIs)
{
    Main &m = hidden("notes");
    // 514 is the number of the release message. It is tried as a plain x and as the x in twips of
    // pixel 514, and through both the control's entry and the form's own handler.
    for (float x : {float(platform::TrayLeftUp), float(platform::TrayLeftUp * kTwipsPerPixel)}) {
        MouseArgs move;
        move.x = x;
        m.MouseMove(move);
        m.Form_MouseMove(move);
    }
    EXPECT_FALSE(m.Visible());

    // On the shown window, a real move at pixel 514 only resets the colours.
    m.Show();
    clearRecords();
    m.lExit.setForeColor(colors::Yellow);
    QTest::mouseMove(m.widget(), QPoint(platform::TrayLeftUp, 150));
    EXPECT_EQ(m.lExit.ForeColor(), colors::Orange);
    EXPECT_TRUE(log.entries.isEmpty());
    // Show() on the window alone does not bring the panel back; had the move at pixel 514 counted
    // as a release, the notes would be visible.
    EXPECT_FALSE(get<frmNotes>().Visible());
}

// ---- "Hide" ------------------------------------------------------------------------------------

TEST_F(WindowTest, HideBeforeAnyPageLoadsTheMissingPanelsHiddenAndHidesTheWindow)
{
    // In these tests lExit is the label "Hide" and Min is the label "X".
    Main &m = started();
    ASSERT_EQ(loadedNames(), (QStringList{QStringLiteral("Main"), QStringLiteral("frmMemo"), QStringLiteral("frmAlarmConfig"),
                                          QStringLiteral("frmMedia")}));
    m.lExit_Click();
    // The first four names are those loaded at the start. "Hide" adds the three missing panels
    // behind them, and does not load the memo or media panel again.
    EXPECT_EQ(loadedNames().mid(4), (QStringList{QStringLiteral("frmNotes"), QStringLiteral("frmProgs"), QStringLiteral("frmFavs")}));
    EXPECT_FALSE(m.Visible());
    for (Form *f : fivePanels()) {
        EXPECT_FALSE(f->Visible()) << f->Name().toStdString();
        EXPECT_EQ(f->widget()->parentWidget(), m.widget()) << f->Name().toStdString();
    }
    // The slot panels read their files as they loaded.
    EXPECT_EQ(get<frmProgs>().NAME1.Caption(), QStringLiteral("a"));
    EXPECT_EQ(get<frmFavs>().DIR1.Caption(), QStringLiteral("d"));
    EXPECT_TRUE(platform.sound.played.isEmpty());
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_TRUE(tray.shown);
}

TEST_F(WindowTest, HideHidesTheFivePanelsInItsOrderThenTheWindow)
{
    Main &m = started();
    m.mnuNotes_Click();
    windowtest::HideRecorder hides(log);
    for (Form *f : fivePanels()) {
        f->Show();
        hides.watch(*f);
    }
    get<frmAlarmConfig>().Show();
    hides.watch(get<frmAlarmConfig>());
    hides.watch(m);
    clearRecords();
    m.lExit_Click();
    EXPECT_EQ(log.entries.mid(0, 5), (QStringList{QStringLiteral("hide frmNotes"), QStringLiteral("hide frmProgs"),
                                                  QStringLiteral("hide frmMemo"), QStringLiteral("hide frmMedia"),
                                                  QStringLiteral("hide frmFavs")}));
    // The alarm panel is not hidden by itself: it goes with the window and keeps its state.
    EXPECT_TRUE(log.entries.mid(5).contains(QStringLiteral("hide Main")));
    EXPECT_FALSE(get<frmAlarmConfig>().Visible());
    // Qt's isHidden() is true only for a widget hidden explicitly. The panel is invisible because
    // its parent is, so it will reappear when the window does.
    EXPECT_FALSE(get<frmAlarmConfig>().widget()->isHidden());
}

TEST_F(WindowTest, HideAndExitLightTheirLabelsUnderTheMouse)
{
    Main &m = started();
    QTest::mouseMove(m.Min.widget(), QPoint(5, 5));
    EXPECT_EQ(m.Min.ForeColor(), colors::Yellow);
    QTest::mouseMove(m.lExit.widget(), QPoint(5, 5));
    EXPECT_EQ(m.lExit.ForeColor(), colors::Yellow);
    // Lighting one label puts the other back to rest, each to its own colour: grey for "X", orange
    // for "Hide".
    EXPECT_EQ(m.Min.ForeColor(), colors::Grey);
    QTest::mouseMove(m.widget(), QPoint(10, 200));
    EXPECT_EQ(m.lExit.ForeColor(), colors::Orange);
    // A click on "Hide" through the mouse hides the window.
    QTest::mouseClick(m.lExit.widget(), Qt::LeftButton);
    EXPECT_FALSE(m.Visible());
}

// ---- "X" ---------------------------------------------------------------------------------------

TEST_F(WindowTest, ExitAsksItsQuestionWithoutTheDialogBracket)
{
    Main &m = started();
    dialogs.answer(vbNo);
    m.Min_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const auto &box = dialogs.boxes()[0];
    EXPECT_EQ(box.prompt, kExitQuestion);
    EXPECT_EQ(box.title, QStringLiteral("Exit?"));
    EXPECT_EQ(box.buttons(), vbYesNo);
    EXPECT_EQ(box.icon(), vbQuestion);
    // The mask picks out the bits that choose the default button; zero there means the first, so
    // Enter answers yes.
    EXPECT_EQ(box.style & 0x300, vbDefaultButton1);
    EXPECT_TRUE(window.topmostCalls.empty());
}

TEST_F(WindowTest, ExitAnsweredNoLeavesEverythingAndShowsTheActivePanelAgain)
{
    Main &m = started();
    m.mnuFavs_Click();
    // Hidden by hand so that its being visible after the answer can only come from the "no"
    // branch.
    get<frmFavs>().Hide();
    const QStringList before = loadedNames();
    clearRecords();
    dialogs.answer(vbNo);
    m.Min_Click();
    EXPECT_EQ(loadedNames(), before);
    EXPECT_TRUE(get<frmFavs>().Visible());
    EXPECT_TRUE(m.Visible());
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(log.entries.isEmpty());
}

TEST_F(WindowTest, ExitAnsweredYesUnloadsThePanelsInOrderThenTheWindowWithItsIconThenEnds)
{
    Main &m = started();
    m.mnuMedia_Click();
    windowtest::HideRecorder hides(log);
    for (Form *f : fivePanels()) {
        f->Show();
        hides.watch(*f);
    }
    hides.watch(m);
    bool mainLoadedAtEnd = true;
    // Replaces the fixture's handler, so it has to count the end itself. It also notes whether
    // Main is still loaded at that very moment, which could not be told afterwards.
    setEndHandler([&] {
        ++ends;
        mainLoadedAtEnd = isLoaded<Main>();
        log.add(QStringLiteral("end"));
    });
    clearRecords();
    dialogs.answer(vbYes);
    m.Min_Click();
    // The icon goes before the window is hidden, and the end comes last, once all the unloading is
    // done.
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("hide frmMemo"), QStringLiteral("hide frmNotes"), QStringLiteral("hide frmProgs"),
                                        QStringLiteral("hide frmFavs"), QStringLiteral("hide frmMedia"), QStringLiteral("icon removed"),
                                        QStringLiteral("hide Main"), QStringLiteral("end")}));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(mainLoadedAtEnd);
    EXPECT_FALSE(tray.shown);
    for (bool loaded : {isLoaded<frmMemo>(), isLoaded<frmNotes>(), isLoaded<frmProgs>(), isLoaded<frmFavs>(), isLoaded<frmMedia>()})
        EXPECT_FALSE(loaded);
    // The alarm panel and the playlist editor have no unloading steps: they end with the program.
    EXPECT_TRUE(isLoaded<frmAlarmConfig>());
    EXPECT_TRUE(isLoaded<frmPlaylist>());
}

TEST_F(WindowTest, ExitAnsweredYesLeavesPanelsThatWereNeverLoadedAlone)
{
    // Without Alarm.dat the start-up stops early: only the memo panel is loaded.
    Main &m = loadMain();
    ASSERT_EQ(loadedNames(), (QStringList{QStringLiteral("Main"), QStringLiteral("frmMemo")}));
    // Drops any boxes from the interrupted start, so that the exit question is the only one
    // counted.
    dialogs.clear();
    dialogs.answer(vbYes);
    m.Min_Click();
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    // An exit that reached for a missing panel through get would have loaded it, and its name
    // would remain here.
    EXPECT_TRUE(loadedNames().isEmpty());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(tray.shown);
}

// Alt+F4 or the window manager's close on the main window is its "X", with every panel loaded and
// the alarm checker running: no changes nothing; yes ends as "X" does, and the panels that end only
// with the program (the alarm settings with its checker) keep a window to live in until then.
TEST_F(WindowTest, TheWindowManagersCloseOnTheMainWindowIsTheX)
{
    Main &m = started();
    // With all panels loaded, the close meets both those that "X" unloads and those that it
    // leaves.
    m.mnuNotes_Click(); // every panel is loaded now
    const QStringList before = loadedNames();
    frmAlarmConfig &alarm = get<frmAlarmConfig>();
    clearRecords();

    dialogs.answer(vbNo);
    m.widget()->close();
    EXPECT_EQ(dialogs.texts(), QStringList{kExitQuestion});
    EXPECT_EQ(loadedNames(), before);
    EXPECT_TRUE(m.Visible());
    EXPECT_TRUE(get<frmNotes>().Visible());
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(ends, 0);

    dialogs.clear();
    dialogs.answer(vbYes);
    // A QPointer turns null when its widget is deleted, so it can be tested after the close
    // without touching freed memory.
    QPointer<QWidget> mainWindow = m.widget();
    m.widget()->close();
    EXPECT_EQ(dialogs.texts(), QStringList{kExitQuestion});
    // The end handler here only counts, so the test goes on after the end and can watch what the
    // remaining alarm panel does.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(isLoaded<Main>());
    EXPECT_FALSE(tray.shown);
    ASSERT_TRUE(isLoaded<frmAlarmConfig>());
    pumpEvents(50); // the checker ticks, and the unloaded forms are collected
    EXPECT_TRUE(mainWindow) << "the main window was freed with the alarm panel in it";
    // The control must still have its widget and its text after the collection; both would be lost
    // if the main window had been freed, since the panel is its child.
    ASSERT_TRUE(alarm.AlarmHOUR.widget());
    EXPECT_EQ(alarm.AlarmHOUR.Text(), QStringLiteral("12"));
}

TEST_F(WindowTest, AClickOnXThroughTheMouseAsksAndEnds)
{
    Main &m = started();
    dialogs.answer(vbYes);
    // Goes through the label's widget, so it also covers the wiring from the mouse to Min_Click,
    // which the tests that call the handler directly pass by.
    QTest::mouseClick(m.Min.widget(), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{kExitQuestion});
    EXPECT_EQ(ends, 1);
}

} // namespace

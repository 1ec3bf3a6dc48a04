// The main window's pages, the re-show of the active panel, the dialog bracket, hover and clock.
#include "alarm/frmAlarmConfig.h"
#include "media/frmMedia.h"
#include "media/frmPlaylist.h"
#include "panels/frmFavs.h"
#include "panels/frmMemo.h"
#include "panels/frmNotes.h"
#include "panels/frmProgs.h"
#include "shell/Main.h"
#include "shell/services/services.h"
#include "runtime/appfolder.h"
#include "runtime/texts.h"
#include "support/app_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Drives the started main window through its click, hover and timer handlers and checks what each
// leaves behind. A page click sets the window's caption and page code, hides the other panels,
// shows its own and plays the button sound; the stored code later tells ShowActivePanel and the
// dialog bracket which panel to bring back. Tests begin from a started program or call the free
// functions directly, then read the forms and the recording doubles for sound, window and dialogs.
// Recorded lists are compared whole, so they are emptied before the step under test.
class Pages : public StartedApp {
protected:
    // Looks the forms up anew on each call, so a test that unloads everything and starts again
    // gets the current panels and holds no old pointers.
    static std::vector<Form *> panels()
    {
        return {&get<frmNotes>(), &get<frmProgs>(), &get<frmMemo>(), &get<frmFavs>(), &get<frmMedia>(), &get<frmAlarmConfig>(),
                &get<frmPlaylist>()};
    }
};

// One page: the handler to call, the window title and page code it must set, and the form name of
// the one panel that may stay visible.
struct PageRow {
    void (Main::*handler)();
    const char *title;
    const char *code;
    const char *shown;
};

// The code is what WhichButton holds while the page is open. The playlist page sets 7 like any
// other page, yet ShowActivePanel shows no panel for 7.
const PageRow kPages[] = {
    {&Main::mnuNotes_Click, "Tavimor - Notes", "1", "frmNotes"},
    {&Main::mnuProgs_Click, "Tavimor - Programs", "2", "frmProgs"},
    {&Main::mnuMemo_Click, "Tavimor - Memo", "3", "frmMemo"},
    {&Main::mnuFavs_Click, "Tavimor - Directories", "4", "frmFavs"},
    {&Main::mnuMedia_Click, "Tavimor - Media", "5", "frmMedia"},
    {&Main::Alarmbut_Click, "Tavimor - Alarm Config", "6", "frmAlarmConfig"},
    {&Main::mnuPLAY_Click, "Tavimor - Playlist", "7", "frmPlaylist"},
};

// All rows run in one window without a reset, so from the second row on each click must also hide
// the panel that the row before left open.
TEST_F(Pages, EachPageLabelShowsItsPanelAloneAndPlaysTheButtonSound)
{
    Main &m = started();
    for (const PageRow &row : kPages) {
        SCOPED_TRACE(row.title);
        // The sound list is compared whole below; with the entry of the row before still in it,
        // one click would show two sounds.
        platform.sound.played.clear();
        (m.*row.handler)();
        EXPECT_EQ(m.MainCaption.Caption(), QString::fromLatin1(row.title));
        EXPECT_EQ(m.WhichButton.Caption(), QString::fromLatin1(row.code));
        EXPECT_TRUE(m.Blank.Visible());
        // Checks shown and hidden panels in one pass: for code 2, frmProgs must give true and the
        // other six false.
        for (Form *f : panels()) EXPECT_EQ(f->Visible(), f->Name() == QLatin1String(row.shown)) << f->Name().toStdString();
        EXPECT_EQ(platform.sound.playedNames(), QStringList{QStringLiteral("Button.wav")});
    }
}

// Notes the panels that hide, by name, in the order they hide.
class HideOrder : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a HideOrder that goes out
    // of scope needs no removal from the panels.
    void watch(Form &f) { f.widget()->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Relies on each panel widget's object name being its form name, since the expected lists
        // hold form names.
        if (e->type() == QEvent::Hide) names << o->objectName();
        // Returning false passes the event on, so watching does not change how the panel hides.
        return false;
    }
    QStringList names;
};

// The order matters beyond looks: hiding a panel that is not yet loaded loads it, so this order
// also sets the load order on a first click.
TEST_F(Pages, EachPageHidesTheOtherPanelsInItsOwnOrder)
{
    struct Row {
        void (Main::*handler)();
        QStringList hidden;
    };
    const auto list = [](std::initializer_list<const char *> names) {
        QStringList out;
        for (const char *n : names) out << QString::fromLatin1(n);
        return out;
    };
    // Five of the six other panel pages use the Notes order, with frmNotes in the place of the
    // panel being opened: Favs stands third for Notes, so the Favs page has frmNotes third. The
    // playlist page differs, with frmNotes second and frmProgs last. The two command handlers hide
    // all seven.
    const Row rows[] = {
        {&Main::mnuNotes_Click, list({"frmMemo", "frmProgs", "frmFavs", "frmMedia", "frmAlarmConfig", "frmPlaylist"})},
        {&Main::mnuProgs_Click, list({"frmMemo", "frmNotes", "frmFavs", "frmMedia", "frmAlarmConfig", "frmPlaylist"})},
        {&Main::mnuMemo_Click, list({"frmNotes", "frmProgs", "frmFavs", "frmMedia", "frmAlarmConfig", "frmPlaylist"})},
        {&Main::mnuFavs_Click, list({"frmMemo", "frmProgs", "frmNotes", "frmMedia", "frmAlarmConfig", "frmPlaylist"})},
        {&Main::mnuMedia_Click, list({"frmMemo", "frmProgs", "frmFavs", "frmNotes", "frmAlarmConfig", "frmPlaylist"})},
        {&Main::Alarmbut_Click, list({"frmMemo", "frmProgs", "frmFavs", "frmMedia", "frmNotes", "frmPlaylist"})},
        {&Main::mnuPLAY_Click, list({"frmMemo", "frmNotes", "frmFavs", "frmMedia", "frmAlarmConfig", "frmProgs"})},
        {&Main::comCom_Click, list({"frmNotes", "frmProgs", "frmMemo", "frmMedia", "frmFavs", "frmAlarmConfig", "frmPlaylist"})},
        {&Main::Picture2_Click, list({"frmNotes", "frmProgs", "frmMemo", "frmMedia", "frmFavs", "frmAlarmConfig", "frmPlaylist"})},
    };
    Main &m = started();
    m.comCom_Click(); // all seven loaded
    for (const Row &row : rows) {
        SCOPED_TRACE(row.hidden.join(QLatin1Char(' ')).toStdString());
        // Every panel in view, so that each one that the page hides is seen to hide.
        for (Form *f : panels()) f->Show();
        // A new recorder for each row, attached after the panels are shown, so that it holds only
        // what this handler hides.
        HideOrder order;
        for (Form *f : panels()) order.watch(*f);
        (m.*row.handler)();
        EXPECT_EQ(order.names, row.hidden);
    }
}

TEST_F(Pages, PanelsAreChildrenOfTheMainWindowOverThePanelArea)
{
    Main &m = started();
    m.mnuNotes_Click();
    for (Form *f : panels()) {
        EXPECT_EQ(f->widget()->parentWidget(), m.widget()) << f->Name().toStdString();
        // Child geometry is relative to the main window: the panel area runs from x 187 to 494 and
        // from y 75 to 365. Hidden panels must have it too, as the loop covers all seven.
        EXPECT_EQ(f->widget()->geometry(), QRect(187, 75, 308, 291)) << f->Name().toStdString();
        EXPECT_EQ(f->BackColor(), colors::Black);
    }
}

// There is no shortcut for a page that is already open: the second click must play its sound too,
// hence two entries.
TEST_F(Pages, ClickingTheOpenPageAgainRunsEveryStepAgain)
{
    Main &m = started();
    m.mnuMedia_Click();
    m.mnuMedia_Click();
    EXPECT_TRUE(get<frmMedia>().Visible());
    EXPECT_EQ(platform.sound.playedNames(), (QStringList{QStringLiteral("Button.wav"), QStringLiteral("Button.wav")}));
}

TEST_F(Pages, TheFirstClickOnNotesLoadsTheRemainingPanelsInTheOrderTheyAreHidden)
{
    started();
    // Must hold before the click, because the check below skips exactly these four names.
    ASSERT_EQ(loadedNames(), (QStringList{QStringLiteral("Main"), QStringLiteral("frmMemo"), QStringLiteral("frmAlarmConfig"),
                                          QStringLiteral("frmMedia")}));
    get<Main>().mnuNotes_Click();
    // The hide order for Notes is Memo, Progs, Favs, Media, AlarmConfig, Playlist. Memo, Media and
    // AlarmConfig are loaded already, so Progs, Favs and Playlist are added, and frmNotes comes
    // last because it is shown after the hiding.
    EXPECT_EQ(loadedNames().mid(4), (QStringList{QStringLiteral("frmProgs"), QStringLiteral("frmFavs"), QStringLiteral("frmPlaylist"),
                                                 QStringLiteral("frmNotes")}));
}

TEST_F(Pages, TheCommandPageHidesEveryPanelAndLoadsThoseNotYetLoaded)
{
    Main &m = started();
    m.mnuFavs_Click();
    m.comCom_Click();
    EXPECT_EQ(m.MainCaption.Caption(), QStringLiteral("Tavimor - Command"));
    EXPECT_EQ(m.WhichButton.Caption(), QStringLiteral("0"));
    EXPECT_FALSE(m.Blank.Visible());
    for (Form *f : panels()) EXPECT_FALSE(f->Visible()) << f->Name().toStdString();

    // The forms are gone after this, so m must not be used any more; the second half works on the
    // window from the new start.
    Registry::instance().unloadAll();
    Main &fresh = started();
    fresh.Picture2_Click(); // the strip around the label does the same
    // A start loads four forms, so the click has to load the other four to reach 8.
    EXPECT_EQ(Registry::instance().loadedForms().size(), 8u) << "all seven panels and the main window";
    for (Form *f : panels()) EXPECT_FALSE(f->Visible()) << f->Name().toStdString();
    // The first half clicked pages as well, so a single entry also shows that started() leaves the
    // sound list empty.
    EXPECT_EQ(platform.sound.playedNames(), QStringList{QStringLiteral("Button.wav")});
}

// The code is matched as exact text: a leading blank in " 1" is not trimmed, and an unknown code
// such as "x" shows nothing and raises no error.
TEST_F(Pages, ShowActivePanelShowsThePanelOfTheActivePageOnly)
{
    Main &m = started();
    m.comCom_Click(); // everything loaded and hidden
    const std::vector<std::pair<const char *, const char *>> table = {
        {"0", nullptr}, {"1", "frmNotes"}, {"2", "frmProgs"}, {"3", "frmMemo"}, {"4", "frmFavs"},
        {"5", "frmMedia"}, {"6", "frmAlarmConfig"}, {"7", nullptr}, {"x", nullptr}, {" 1", nullptr}};
    for (const auto &[code, shown] : table) {
        SCOPED_TRACE(code);
        for (Form *f : panels()) f->Hide();
        // Writes the code directly instead of clicking a page, so that any panel seen afterwards
        // was shown by ShowActivePanel and not by a page handler.
        m.WhichButton.setCaption(QString::fromLatin1(code));
        ShowActivePanel();
        // With a null name the && stops before the comparison, so the expected value is false for
        // every panel.
        for (Form *f : panels()) EXPECT_EQ(f->Visible(), shown && f->Name() == QLatin1String(shown)) << f->Name().toStdString();
    }
}

TEST_F(Pages, TheDialogBracketFollowsTheOnTopBox)
{
    Main &m = started();
    m.mnuNotes_Click();
    struct Case {
        int ontop;
        std::vector<bool> calls; // topmost calls on the main window, opening and closing steps
    };
    // An unticked box gives false twice. A ticked box drops topmost for the dialog and takes it
    // back afterwards. The greyed value 2 gives one call in all, since it asks for neither state.
    for (const Case &c : {Case{0, {false, false}}, Case{1, {false, true}}, Case{2, {false}}}) {
        SCOPED_TRACE(c.ontop);
        m.ontop.setValue(c.ontop);
        // Hidden by hand while the page code stays 1, so that the closing steps have a panel to
        // bring back.
        get<frmNotes>().Hide();
        // Emptied after the box is set, so that calls caused by setting the box are not counted as
        // the bracket's.
        platform.window.topmostCalls.clear();
        DialogBracketOpen();
        DialogBracketClose();
        std::vector<bool> calls;
        for (const auto &call : platform.window.topmostCalls) {
            EXPECT_EQ(call.window, QStringLiteral("Main"));
            calls.push_back(call.topmost);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(get<frmNotes>().Visible()) << "the closing steps show the active panel again";
    }
}

TEST_F(Pages, TheOnTopBoxSetsTheTopmostState)
{
    Main &m = started();
    // Clicks the real Qt check box, so the path from the widget through its handler to the topmost
    // state is run, not just the value set.
    static_cast<QCheckBox *>(m.ontop.widget())->click();
    EXPECT_EQ(m.ontop.Value(), 1);
    EXPECT_TRUE(platform.window.isTopmost(m.widget()));
    static_cast<QCheckBox *>(m.ontop.widget())->click();
    EXPECT_FALSE(platform.window.isTopmost(m.widget()));
    platform.window.topmostCalls.clear();
    m.ontop.setValue(2);
    EXPECT_TRUE(platform.window.topmostCalls.empty()) << "the greyed value changes nothing";
}

TEST_F(Pages, LabelsThatAreNoButtonsOnlyShowTheActivePanelAgain)
{
    Main &m = started();
    m.mnuMemo_Click();
    const int before = m.ontop.Value();
    // The panel is hidden again before each click, so every control has to bring it back by
    // itself; the page code remains that of Memo throughout.
    for (Control *c : std::initializer_list<Control *>{&m.Label2, &m.Datelbl, &m.Timelbl, &m.ver1, &m.Label1}) {
        get<frmMemo>().Hide();
        c->Click();
        EXPECT_TRUE(get<frmMemo>().Visible()) << c->Name().toStdString();
    }
    get<frmMemo>().Hide();
    m.Click();
    EXPECT_TRUE(get<frmMemo>().Visible()) << "a click on the window's surface";
    EXPECT_EQ(m.ontop.Value(), before) << "a click on \"On top?\" does not tick the box";
}

TEST_F(Pages, ALitLabelStaysYellowUntilAnotherHoverHandlerResetsIt)
{
    Main &m = started();
    m.mnuNotes.MouseMove({});
    EXPECT_EQ(m.mnuNotes.ForeColor(), colors::Yellow);
    EXPECT_EQ(m.mnuMemo.ForeColor(), colors::Orange);
    // Over controls without hover handling nothing changes.
    for (Control *c : std::initializer_list<Control *>{&m.Timelbl, &m.Datelbl, &m.ver1, &m.Label2}) EXPECT_FALSE(c->MouseMove);
    // Hovering the strip lights the label it surrounds and puts the label lit before back to
    // orange.
    m.Picture2.MouseMove({});
    EXPECT_EQ(m.comCom.ForeColor(), colors::Yellow);
    EXPECT_EQ(m.mnuNotes.ForeColor(), colors::Orange);
    // Lit by hand, so that the reset has something to undo and its resting colour can be told from
    // the orange of the page labels.
    m.aboutshow.setForeColor(colors::Yellow);
    m.MemoMess.MouseMove({});
    EXPECT_EQ(m.comCom.ForeColor(), colors::Orange);
    EXPECT_EQ(m.aboutshow.ForeColor(), colors::Grey) << "the About ? rests grey";
    m.Min.setForeColor(colors::Yellow);
    m.MouseMove({}); // the window's own surface
    EXPECT_EQ(m.Min.ForeColor(), colors::Grey);
}

// The clock labels follow the clock's second and day, forwards and backwards.
TEST_F(Pages, TheClockShowsTimeAndDateOfEachTick)
{
    Main &m = started();
    // The interval is only read here; the ticks below come from fire(), so the test does not wait.
    EXPECT_EQ(m.AlarmTimer.Interval(), 10);
    struct Case {
        QDateTime at;
        const char *time, *date;
    };
    // Each row changes one thing: first only the milliseconds, then the second, then only the day.
    // The day row would fail if the date were refreshed only when the time text changes. The last
    // two rows set the clock back, and hour 0 reads as 12 AM.
    const Case cases[] = {
        {QDateTime(QDate(2027, 1, 2), QTime(13, 4, 5)), "01:04:05 PM", "02/01/2027"},
        {QDateTime(QDate(2027, 1, 2), QTime(13, 4, 5, 990)), "01:04:05 PM", "02/01/2027"},
        {QDateTime(QDate(2027, 1, 2), QTime(13, 4, 6)), "01:04:06 PM", "02/01/2027"},
        {QDateTime(QDate(2027, 1, 3), QTime(13, 4, 6)), "01:04:06 PM", "03/01/2027"}, // the next day, same time
        {QDateTime(QDate(2027, 1, 3), QTime(0, 0, 0)), "12:00:00 AM", "03/01/2027"},  // set back
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "11:59:59 PM", "31/12/2026"},
    };
    for (const Case &c : cases) {
        clock.set(c.at);
        m.AlarmTimer.fire();
        EXPECT_EQ(m.Timelbl.Caption(), QString::fromLatin1(c.time)) << c.at.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(m.Datelbl.Caption(), QString::fromLatin1(c.date)) << c.at.toString(Qt::ISODateWithMs).toStdString();
    }
}

// Left alone after the start (the alarm checker, the clock and the media panel's display timer all
// loaded), on the command page, on the media page or hidden to the notification area, the program
// does not wake while the clock stands within one second; the labels show a new second as soon as
// the clock reaches it.
TEST_F(Pages, AtRestTheProgramWakesOnlyForANewSecond)
{
    struct Case {
        const char *where;
        void (Main::*open)();
    };
    // A null handler leaves the window on the command page, where the start puts it.
    const Case cases[] = {{"command page", nullptr}, {"media page", &Main::mnuMedia_Click}, {"hidden", &Main::lExit_Click}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        Main &m = started();
        // The quiet period proves something only when the panels with timers of their own are
        // loaded.
        ASSERT_TRUE(isLoaded<frmMedia>() && isLoaded<frmAlarmConfig>());
        if (c.open) (m.*c.open)();
        pumpEvents(300); // the first ticks of the timers
        // The counter keeps running, so only its growth over the next half second is judged.
        const quint64 wakeUps = timerWakeUps();
        pumpEvents(500);
        // A timer that really ran every 10 ms would wake about 50 times in these 500 ms.
        EXPECT_LE(timerWakeUps() - wakeUps, 1u) << "the program woke with nothing to show";
        clock.set(clock.now().addSecs(1));
        // No fire() here: the program has to notice the new second by itself within 60 ms.
        pumpEvents(60);
        EXPECT_EQ(m.Timelbl.Caption(), rt::timeText(clock.now().time()));
        Registry::instance().unloadAll();
    }
}

TEST_F(Pages, TheProgramFolderHasOneTrailingSeparator)
{
    EXPECT_EQ(GetAppFolder(), folder());
    EXPECT_TRUE(GetAppFolder().endsWith(QLatin1Char('/')));
    EXPECT_FALSE(GetAppFolder().endsWith(QStringLiteral("//")));
    // The root folder already ends in its separator and must not get a second one; the next
    // override has none and must gain one.
    rt::setAppFolderOverride(QStringLiteral("/"));
    EXPECT_EQ(GetAppFolder(), QStringLiteral("/"));
    rt::setAppFolderOverride(QStringLiteral("/opt/Apps/Desk"));
    EXPECT_EQ(GetAppFolder(), QStringLiteral("/opt/Apps/Desk/"));
}

TEST_F(Pages, PlaySoundFileProcessesPendingEventsFirstAndNamesTheSoundsFolder)
{
    bool ranFirst = false;
    QTimer::singleShot(0, [&] { ranFirst = true; });
    bool seenBeforeSound = false;
    // Copies the flag at the moment of playing. Reading ranFirst after the call would not tell
    // whether the timer ran before or after the sound.
    platform.sound.onPlay = [&](const QString &) { seenBeforeSound = ranFirst; };
    PlaySoundFile(QStringLiteral("Missing.wav"));
    EXPECT_TRUE(seenBeforeSound) << "a waiting timer did not run before the sound";
    EXPECT_EQ(platform.sound.played, QStringList{path(QStringLiteral("Sounds/Missing.wav"))});
    EXPECT_TRUE(dialogs.boxes().empty()) << "a missing sound file shows no message";
}

} // namespace

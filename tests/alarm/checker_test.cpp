// The alarm checker, the alarm action, the notification and the shut-down request.
#include "alarm_fixture.h"

#include "forms/units.h"
#include "runtime/texts.h"
#include "shell/Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class AlarmCheck : public AlarmFixture {
protected:
    // Gives an open panel with the passed texts and boxes. The notification box is set before the
    // shut-down box, and checking one clears the other, so passing 1 for both would leave only the
    // shut-down chosen. The dialogs are cleared last, so that a box raised while the panel opens
    // or saves is not counted against the test.
    frmAlarmConfig &armed(const char *hour, const char *minutes, const char *ampm, int notify, int shutDown, int on = 1)
    {
        frmAlarmConfig &p = openPanel();
        p.AlarmHOUR.setText(QString::fromLatin1(hour));
        p.AlarmMIN.setText(QString::fromLatin1(minutes));
        p.AMPM.setText(QString::fromLatin1(ampm));
        p.AlarmOrig.setValue(notify);
        p.AlarmShut.setValue(shutDown);
        p.Check1.setValue(on);
        dialogs.clear();
        return p;
    }
    int requests() const { return platform.shutDown.requests; }
    // Turns the recorded switches into texts such as "Main:on" in call order, so that one list
    // comparison checks the window, the direction and the order together.
    QStringList topmost() const
    {
        QStringList out;
        for (const auto &c : platform.window.topmostCalls) out << c.window + (c.topmost ? QStringLiteral(":on") : QStringLiteral(":off"));
        return out;
    }
};

// Checks how hour, minutes and AM/PM become a time of day. 12 AM is hour 0, 12 PM stays 12,
// another PM hour gains 12 (7:05 PM is 19:05:00) and another AM hour stands as typed. Text that
// gives no valid time must not be due at any probed time.
TEST_F(AlarmCheck, TheAlarmTimeFollowsTheFourRulesAndIsDueOnlyAtIt)
{
    struct Case {
        const char *hour, *minutes, *ampm;
        // A tick also rewrites the AM/PM text: "pm" becomes "PM", while "XX" and an empty text
        // stay as they are.
        const char *ampmAfter;
        const char *alarmTime; // nullptr: no time of day
    };
    const Case cases[] = {
        {"12", "30", "AM", "AM", "00:30:00"}, {"12", "05", "PM", "PM", "12:05:00"}, {"7", "05", "PM", "PM", "19:05:00"},
        {"07", "05", "PM", "PM", "19:05:00"}, {"7", "5", "AM", "AM", "07:05:00"},   {"7", "05", "pm", "PM", "19:05:00"},
        {"12", "00", "am", "AM", "00:00:00"}, {"11", "59", "PM", "PM", "23:59:00"}, {"1", "00", "AM", "AM", "01:00:00"},
        {"7", "05", "XX", "XX", nullptr},     {"7", "05", "", "", nullptr},         {"ab", "05", "PM", "PM", nullptr},
        {"", "05", "AM", "AM", nullptr},      {"7", "60", "AM", "AM", nullptr},     {"12", "", "PM", "PM", nullptr},
    };
    // Times the invalid ones are probed at, beside the one that each valid case names.
    const QTime probes[] = {QTime(0, 0), QTime(7, 5), QTime(19, 5), QTime(12, 5), QTime(0, 5)};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.hour) + ":" + c.minutes + " " + c.ampm);
        frmAlarmConfig &p = armed(c.hour, c.minutes, c.ampm, 0, 1);
        // The counter outlives the panel of the previous case, so it has to start again from zero
        // here.
        platform.shutDown.requests = 0;
        if (c.alarmTime) {
            const QTime at = QTime::fromString(QString::fromLatin1(c.alarmTime), QStringLiteral("HH:mm:ss"));
            // QTime::addSecs wraps at midnight, so for an alarm at 00:00:00 the second before is
            // 23:59:59 and this step works for that case too.
            setClock(at.addSecs(-1).hour(), at.addSecs(-1).minute(), at.addSecs(-1).second());
            p.Timer1.fire();
            EXPECT_EQ(p.AMPM.Text(), QString::fromLatin1(c.ampmAfter));
            EXPECT_EQ(p.AlarmCon.Caption(), QString::fromLatin1(c.alarmTime));
            EXPECT_EQ(requests(), 0) << "due a second early";
            // The 400 milliseconds show that the checker compares whole seconds. A timer tick
            // rarely lands on the exact start of a second, so an exact comparison would miss the
            // alarm.
            setClock(at.hour(), at.minute(), at.second(), 400);
            p.Timer1.fire();
            EXPECT_EQ(requests(), 1) << "not due at its time";
        } else {
            // The probes are the times a lenient reading could produce. "7:05 XX" taken as AM or
            // PM would be due at 7:05 or 19:05, and an empty hour taken as zero at 0:05. The
            // counter is not reset between probes, so the one check after the loop covers them
            // together.
            for (const QTime &t : probes) {
                setClock(t.hour(), t.minute(), t.second());
                p.Timer1.fire();
            }
            EXPECT_EQ(p.AMPM.Text(), QString::fromLatin1(c.ampmAfter));
            EXPECT_EQ(requests(), 0) << "due at " << p.AlarmCon.Caption().toStdString();
        }
        EXPECT_TRUE(dialogs.boxes().empty());
        // Unloads the forms, so that the next case opens a new panel and inherits neither texts
        // nor the last alarm time.
        Registry::instance().unloadAll();
    }
}

// The checker keeps no note that an alarm has already gone off. Three ticks inside 7:05:00 make
// three requests, the tick at 7:05:01 adds none, and 7:05:00 on the next day makes the fourth.
// 19:05 on that day adds none, because the alarm is set for AM.
TEST_F(AlarmCheck, EveryTickOfTheAlarmSecondIsDueAndSoIsTheSameSecondNextDay)
{
    frmAlarmConfig &p = armed("7", "05", "AM", 0, 1);
    const struct {
        int addDays, h, m, s, ms;
        // A running total since the start of the test, not the number of requests made by this
        // step.
        int requestsAfter;
    } steps[] = {
        {0, 7, 4, 59, 999, 0}, {0, 7, 5, 0, 0, 1}, {0, 7, 5, 0, 500, 2}, {0, 7, 5, 0, 999, 3},
        {0, 7, 5, 1, 0, 3},    {1, 7, 5, 0, 0, 4}, {1, 19, 5, 0, 0, 4},
    };
    // Read once before the loop, because each step changes the clock. Taking the date inside the
    // loop would add the day offsets to one another.
    const QDate today = clock.now().date();
    for (const auto &s : steps) {
        clock.set(QDateTime(today.addDays(s.addDays), QTime(s.h, s.m, s.s, s.ms)));
        p.Timer1.fire();
        EXPECT_EQ(requests(), s.requestsAfter) << "at day +" << s.addDays << " " << s.h << ":" << s.m << ":" << s.s << "." << s.ms;
    }
}

TEST_F(AlarmCheck, NothingHappensWithTheAlarmOffOrWithNoActionChosen)
{
    struct Case {
        const char *name;
        int on, notify, shutDown;
    };
    // The first two cases have an action chosen but the alarm off; the last has the alarm on with
    // neither action. Both conditions are therefore tested apart.
    for (const Case &c : {Case{"alarm off, notification", 0, 1, 0}, Case{"alarm off, shut-down", 0, 0, 1}, Case{"no action", 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        frmAlarmConfig &p = armed("7", "05", "AM", c.notify, c.shutDown, c.on);
        // Opening the panel may already have switched or played something. Clearing both records
        // here leaves only what the ticks below cause.
        platform.window.topmostCalls.clear();
        platform.sound.played.clear();
        // The first, an inner and the last millisecond of the alarm second, where an armed alarm
        // would be due on each tick.
        for (int ms : {0, 300, 999}) {
            setClock(7, 5, 0, ms);
            p.Timer1.fire();
        }
        EXPECT_EQ(requests(), 0);
        EXPECT_FALSE(isLoaded<frmAlarm>());
        EXPECT_TRUE(platform.window.topmostCalls.empty());
        EXPECT_TRUE(platform.sound.played.isEmpty());
        EXPECT_TRUE(dialogs.boxes().empty());
        Registry::instance().unloadAll();
    }
}

// Two ways of failing are told apart. A request that returns false was turned down and stays
// silent, while one that throws an rt::Error is shown in a message box with its number and text.
TEST_F(AlarmCheck, AShutDownThatCannotBeRequestedIsReportedAndARefusalIsNot)
{
    frmAlarmConfig &p = armed("7", "05", "AM", 0, 1);
    setClock(7, 5, 0);
    platform.shutDown.result = false;
    p.Timer1.fire();
    EXPECT_EQ(requests(), 1);
    EXPECT_TRUE(dialogs.boxes().empty());

    platform.shutDown.failWith = rt::Error(rt::err::PathFileAccessError, QStringLiteral("The system bus cannot be reached"));
    p.Timer1.fire();
    p.Timer1.fire();
    // One refused request and two that threw. The count includes failed requests, so an error does
    // not stop the next tick from asking again, and the two throwing ticks give the two boxes
    // below.
    EXPECT_EQ(requests(), 3) << "every tick of the second asks again";
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error shutting down computer - 75 : The system bus cannot be reached"));
    EXPECT_EQ(dialogs.boxes()[0].style, int(vbOKOnly));
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
}

// Adds what the notification needs: random colours that a test can dictate, and a main window in a
// known state. The random source is global, so the destructor takes it off again and later tests
// do not draw from this one.
class AlarmNotification : public AlarmCheck {
protected:
    AlarmNotification() { rt::setRandomSource(&nextRandomFraction); }
    ~AlarmNotification() override { rt::setRandomSource(nullptr); }

    // An alarm at 7:05 PM with the notification, due now, with the alarm page open and the main
    // window hidden to the notification area.
    frmAlarmConfig &due()
    {
        frmAlarmConfig &p = armed("7", "05", "PM", 1, 0);
        Main &m = get<Main>();
        m.Show();
        // Goes through the main window's own button, so that the alarm page becomes the active
        // panel. That is the panel expected to be shown again after OK.
        m.Alarmbut_Click();
        m.Hide();
        dialogs.clear(); // the other panels' first loading reports their missing files
        // The clock moves to the alarm second only when everything else is in place, and the
        // records are cleared after it. Counts in the tests therefore start at their first tick.
        setClock(19, 5, 0, 200);
        platform.sound.played.clear();
        platform.window.topmostCalls.clear();
        return p;
    }
    // What each play of the sound found.
    struct Play {
        bool okEnabled;
        long titleColour;
    };
    std::vector<Play> plays;
    void recordPlays()
    {
        platform.sound.onPlay = [this](const QString &) {
            if (!isLoaded<frmAlarm>()) return;
            frmAlarm &n = get<frmAlarm>();
            plays.push_back({n.OKBUT.Enabled(), n.Alarmnotif.ForeColor()});
        };
    }
};

TEST_F(AlarmNotification, ShowsTheAlarmTimeAndEnablesOkAfterFourPlays)
{
    frmAlarmConfig &p = due();
    // Were the main window left in the middle of the screen, a notification centred on the screen
    // would pass the centring check as well.
    get<Main>().Move(1500, 900, get<Main>().Width(), get<Main>().Height()); // away from the screen's centre
    recordPlays();
    // Assigning a new callback replaces the old one, so the recorder is copied first and called
    // from inside the new one. It runs before the size is tested, so a size of 4 means that the
    // fourth play has just been recorded.
    const auto record = platform.sound.onPlay;
    platform.sound.onPlay = [&](const QString &file) {
        record(file);
        // From the fourth play on, each colour draws red, green and blue from these.
        if (plays.size() == 4) setRandomFractions({0.5, 0.0, 0.999}); // 127.5 goes to the even 128; 254.745 to 255
    };
    // Has to exist before the tick. fire() does not return while the notification is open, so the
    // watcher is what observes it and presses OK in the meantime.
    NotificationWatcher watcher;
    p.Timer1.fire(); // returns when the notification is closed

    ASSERT_EQ(watcher.seen.size(), 1u);
    const auto &seen = watcher.seen[0];
    EXPECT_FALSE(seen.timedOut) << "OK was never enabled";
    // The hour was typed as "7" but appears with two digits and seconds. The label shows the alarm
    // time in twelve-hour form, not the typed text.
    EXPECT_EQ(seen.label, QStringLiteral("Alarm for 07:05:00 PM"));
    EXPECT_TRUE(seen.mainVisibleAtOpen) << "the hidden main window comes back for the notification";
    EXPECT_TRUE(seen.topLevel);
    // Half of what the main window has left over in each direction: (7920 - 4680) / 2 = 1620
    // across and (6045 - 2115) / 2 = 1965 down.
    EXPECT_EQ(seen.offsetFromMain, QPoint((7920 - 4680) / 2, (6045 - 2115) / 2)) << "not centred over the main window";
    EXPECT_EQ(seen.titleColourAtClose, rgb(128, 0, 255));

    EXPECT_EQ(platform.sound.playedNames(), QStringList(4, QStringLiteral("Alarm.wav")));
    EXPECT_EQ(platform.sound.played.value(0), path(QStringLiteral("Sounds/Alarm.wav")));
    ASSERT_EQ(plays.size(), 4u);
    for (const Play &pl : plays) {
        EXPECT_FALSE(pl.okEnabled) << "OK enabled before the fourth play had ended";
        EXPECT_EQ(pl.titleColour, colors::LightGrey) << "the title changed colour during the plays";
    }
    EXPECT_FALSE(isLoaded<frmAlarm>());
    EXPECT_TRUE(get<Main>().Visible());
    EXPECT_TRUE(p.Visible()) << "the active panel is shown again after OK";
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// The switch on followed at once by off brings the main window to the front without keeping it
// there. After OK one more call follows the "On top?" value: off for 0, on for 1, and none for 2.
TEST_F(AlarmNotification, TheMainWindowIsRaisedThenTheTopmostStateFollowsOnTop)
{
    struct Case {
        int ontop;
        QStringList calls;
    };
    const Case cases[] = {
        {0, {"Main:on", "Main:off", "Main:off"}},
        {1, {"Main:on", "Main:off", "Main:on"}},
        {2, {"Main:on", "Main:off"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ontop);
        frmAlarmConfig &p = due();
        get<Main>().ontop.setValue(c.ontop);
        platform.window.topmostCalls.clear();
        QStringList duringNotification;
        NotificationWatcher watcher;
        // Takes a copy of the calls while the notification is still open. Without it, the final
        // list could not show that the raise came before the notification and the last call after
        // it.
        watcher.beforeOk = [&](frmAlarm &) { duringNotification = topmost(); };
        p.Timer1.fire();
        ASSERT_EQ(watcher.seen.size(), 1u);
        EXPECT_EQ(duringNotification, QStringList({"Main:on", "Main:off"})) << "raised before the notification shows";
        EXPECT_EQ(topmost(), c.calls);
        Registry::instance().unloadAll();
    }
}

// Notes, at each topmost switch, whether the alarm settings panel was in view.
class PanelAtTopmost : public doubles::Window {
public:
    bool setTopmost(QWidget *w, bool on) override
    {
        // Noted before the call is passed on, so that it shows the state at the time of the
        // switch. The loaded test comes first because get() would otherwise load the panel just to
        // ask whether it is visible.
        panelShown.push_back(isLoaded<frmAlarmConfig>() && get<frmAlarmConfig>().Visible());
        return doubles::Window::setTopmost(w, on);
    }
    std::vector<bool> panelShown;
};

TEST_F(AlarmNotification, AfterOkTheTopmostStateIsRestoredBeforeTheActivePanelIsShownAgain)
{
    frmAlarmConfig &p = due();
    get<Main>().ontop.setValue(1);
    PanelAtTopmost window;
    // Installed after due(), so the switches made while setting up are not noted. The object lives
    // only in this test, which is why the fixture's own window is put back right after the tick.
    platform::services().window = &window;
    NotificationWatcher watcher;
    // Hiding the panel makes the order visible. If the panel were shown again before the topmost
    // state was restored, the third note would be true instead of false.
    watcher.beforeOk = [&](frmAlarm &) { p.Hide(); };
    p.Timer1.fire();
    platform::services().window = &platform.window;
    ASSERT_EQ(watcher.seen.size(), 1u);
    // Raised with the main window, then restored from "On top?" while the panel is still out of
    // view; only then is the active panel shown again.
    EXPECT_EQ(window.panelShown, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(p.Visible());
    EXPECT_TRUE(window.isTopmost(get<Main>().widget()));
}

// The tick that opened the notification is still running while the sound plays, so other ticks can
// arrive inside it. The callback forces the awkward ones: a checker tick with the alarm still due,
// a tick of the play timer, and a click on OK while it is disabled.
TEST_F(AlarmNotification, TicksDuringTheNotificationOpenNoSecondOneAndAddNoPlays)
{
    frmAlarmConfig &p = due();
    int ticks = 0;
    bool closedByADisabledOk = false;
    platform.sound.onPlay = [&](const QString &) {
        // Bounded, so that a fault shows as extra plays rather than as endless recursion.
        if (!isLoaded<frmAlarm>() || platform.sound.played.size() > 8) return;
        frmAlarm &n = get<frmAlarm>();
        ++ticks;
        p.Timer1.fire(); // the checker finds the alarm still due
        n.Timer2.fire(); // the notification's play timer ticks inside the play
        QTest::mouseClick(n.OKBUT.widget(), Qt::LeftButton);
        // Asks the registry rather than the reference taken above, which would no longer be valid
        // if the click had closed the form.
        if (!isLoaded<frmAlarm>()) closedByADisabledOk = true;
    };
    NotificationWatcher watcher;
    p.Timer1.fire();
    // Proves that the callback got as far as the nested ticks. Without this, the checks below
    // could pass with nothing having been tried.
    EXPECT_GE(ticks, 1);
    EXPECT_FALSE(closedByADisabledOk) << "a click on the disabled OK closed the notification";
    EXPECT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(platform.sound.played.size(), 4);
    // A nested checker tick must return without touching the window. Had it gone on to the
    // restoring step, a further "Main:off" would stand in this list.
    EXPECT_EQ(topmost(), QStringList({"Main:on", "Main:off", "Main:off"}))
        << "a tick during the notification restored the topmost state itself";
}

// The same on the checker's own timer: the click on "OK" is news to it, and it ticks again within
// the alarm second.
TEST_F(AlarmNotification, OnItsOwnTimerTheCheckerOpensAgainANotificationClosedWithinItsSecond)
{
    frmAlarmConfig &p = due();
    NotificationWatcher watcher;
    // The second notification is closed after the alarm second.
    watcher.beforeOk = [&](frmAlarm &) {
        // The watcher has already added the open notification when it calls this, so a size of 2
        // means the second one is on screen.
        if (watcher.seen.size() == 2) setClock(19, 5, 1);
    };
    p.Timer1.setEnabled(true);
    // Limits the wait to ten seconds, so that a notification that fails to appear ends in a failed
    // check and not in a hanging test.
    QElapsedTimer waited;
    waited.start();
    while ((watcher.seen.size() < 2 || isLoaded<frmAlarm>()) && waited.elapsed() < 10000) pumpEvents(20);
    // Gives the running timer a further stretch in which a third notification could open. Stopping
    // at once would leave the exact count of two unproved.
    pumpEvents(200);
    p.Timer1.setEnabled(false);
    EXPECT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(platform.sound.played.size(), 8);
}

TEST_F(AlarmNotification, ANotificationClosedWithinItsSecondOpensAgainOnTheNextTick)
{
    frmAlarmConfig &p = due();
    NotificationWatcher watcher;
    p.Timer1.fire();
    p.Timer1.fire();
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(platform.sound.played.size(), 8) << "each notification plays the sound four times";
    // One second later the alarm is no longer due, so the third tick must leave the count at two.
    setClock(19, 5, 1);
    p.Timer1.fire();
    EXPECT_EQ(watcher.seen.size(), 2u);
}

// The checker on its own timer while the clock stands within one second, so that no change of
// the second can wake it: what the user does in that second is still seen in it.
TEST_F(AlarmCheck, OnItsOwnTimerTheCheckerSeesWhatTheUserDoesWithinTheSecond)
{
    struct Case {
        const char *what;
        std::function<void(frmAlarmConfig &)> act;
        std::function<bool(frmAlarmConfig &)> seen;
    };
    const Case cases[] = {
        {"a click on Alarm On in the alarm second fires it",
         [](frmAlarmConfig &p) { QTest::mouseClick(p.Check1.widget(), Qt::LeftButton); },
         [this](frmAlarmConfig &) { return requests() >= 1; }},
        {"a typed hour is saved",
         [](frmAlarmConfig &p) {
             // Emptied first, because a key typed into a box that holds "7" would add to that text
             // instead of replacing it.
             p.AlarmHOUR.setText(QString());
             QTest::keyClicks(p.AlarmHOUR.widget(), QStringLiteral("9"));
         },
         [this](frmAlarmConfig &) { return alarmFile().startsWith("9\r\n05\r\nAM\r\n"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The alarm starts switched off although the clock stands in its second. For the first
        // case, only the click on the box can then lead to a request.
        frmAlarmConfig &p = armed("7", "05", "AM", 0, 1, 0);
        p.Show();
        setClock(7, 5, 0, 300);
        p.Timer1.setEnabled(true);
        pumpEvents(100);
        // The caption is filled in by a tick, so this shows that the timer is running and has
        // already seen the time as it was before the user acts.
        ASSERT_EQ(p.AlarmCon.Caption(), QStringLiteral("07:05:00")) << "the checker's first tick";
        // The effect must not be there beforehand, or seeing it after the action would say nothing
        // about the action.
        ASSERT_FALSE(c.seen(p));
        c.act(p);
        pumpEvents(200);
        EXPECT_TRUE(c.seen(p));
        Registry::instance().unloadAll();
        platform.shutDown.requests = 0;
    }
}

// A mouse move over the control, as the window system delivers it.
void moveOver(Control &c)
{
    const QPointF at(c.widget()->width() / 2.0, c.widget()->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, c.widget()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(c.widget(), &move);
}

TEST_F(AlarmNotification, OkLightsUnderTheMouseAndTheOtherLabelsResetIt)
{
    frmAlarmConfig &p = due();
    long overOk = 0, overLabel = 0, overTitle = 0;
    NotificationWatcher watcher;
    watcher.beforeOk = [&](frmAlarm &n) {
        moveOver(n.OKBUT);
        overOk = n.OKBUT.ForeColor();
        moveOver(n.Label1);
        overLabel = n.OKBUT.ForeColor();
        // Lights OK once more before moving to the title. It is already orange after the first
        // label, so without this step the title check would pass even if the title reset nothing.
        moveOver(n.OKBUT);
        moveOver(n.Alarmnotif);
        overTitle = n.OKBUT.ForeColor();
    };
    p.Timer1.fire();
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(overOk, colors::Yellow);
    EXPECT_EQ(overLabel, colors::Orange);
    EXPECT_EQ(overTitle, colors::Orange);
}

TEST(AlarmNotificationForm, HasItsDesignValues)
{
    // Loaded on its own, without the panel it reads the alarm time from, it would load the
    // whole program; the design is checked on the constructed form instead.
    frmAlarm *n = nullptr;
    {
        // Constructing without the registry runs no Form_Load.
        n = new frmAlarm();
    }
    EXPECT_EQ(n->Caption(), QStringLiteral("Alarm Notification"));
    EXPECT_EQ(n->BackColor(), colors::Black);
    EXPECT_EQ(n->Width(), 4680);
    EXPECT_EQ(n->Height(), 2115);
    struct Row {
        // A reference, because the rows look at the form's own labels; they must not be used after
        // the form is deleted.
        Label &l;
        const char *caption;
        int left, top, width, height;
        long fore;
        double size;
        bool bold;
    };
    const Row rows[] = {
        {n->Alarmnotif, "Alarm Notification", 120, 180, 4410, 450, colors::LightGrey, 18, false},
        {n->Label1, "Alarm for ", 120, 900, 4410, 270, colors::Orange, 12, true},
        {n->OKBUT, "OK", 1380, 1500, 1710, 390, colors::Orange, 18, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.l.Caption(), QString::fromLatin1(r.caption));
        EXPECT_EQ(r.l.Left(), r.left);
        EXPECT_EQ(r.l.Top(), r.top);
        EXPECT_EQ(r.l.Width(), r.width);
        EXPECT_EQ(r.l.Height(), r.height);
        EXPECT_EQ(r.l.ForeColor(), r.fore);
        EXPECT_EQ(r.l.BackColor(), colors::Black);
        EXPECT_EQ(r.l.FontName(), QStringLiteral("Federation"));
        EXPECT_DOUBLE_EQ(r.l.FontSize(), r.size);
        EXPECT_EQ(r.l.FontBold(), r.bold);
    }
    // OK starts disabled. The form opens in the state in which a click cannot close it, and the
    // plays have to end before that changes.
    EXPECT_FALSE(n->OKBUT.Enabled());
    EXPECT_FALSE(n->alarmtime.Visible());
    EXPECT_EQ(n->Timer2.Interval(), 5);
    EXPECT_EQ(n->Timer1.Interval(), 10);
    // The form was made with new and is unknown to the registry, so unloading would not free it.
    delete n;
}

} // namespace

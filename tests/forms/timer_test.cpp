// The forms' timers: ticks on the granules of one clock, shared wake-ups, the interval rules, the
// ticks that a timer misses while its own tick is still running, timers that follow the clock's
// second and timers that rest while their ticks would change nothing.
#include "forms/controls.h"
#include "forms/form.h"
#include "support/app_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using namespace forms;

namespace {

struct TimerForm : Form {
    TimerForm()
        : Form(QStringLiteral("TimerForm")), fast(*this, QStringLiteral("fast"), 1, false),
          mid(*this, QStringLiteral("mid"), 5, false), slow(*this, QStringLiteral("slow"), 10, false),
          long_(*this, QStringLiteral("long"), 40, false), second(*this, QStringLiteral("second"), 1, false),
          rest(*this, QStringLiteral("rest"), 20, false)
    {
        second.setFollowsSecond(true);
    }
    Timer fast, mid, slow, long_;
    Timer second; // follows the clock's second
    Timer rest;   // rests while the test says so
};

// Times (ms on one elapsed timer) at which a timer ticked.
struct TickLog {
    QElapsedTimer clock;
    std::vector<qint64> at;
    TickLog() { clock.start(); }
    void tick() { at.push_back(clock.elapsed()); }
    // The most ticks that one tick a granule gives from the log's start until now.
    size_t granulesSoFar() const { return size_t(clock.elapsed() / kTimerGranuleMs) + 1; }
};

class Timers : public AppFixture {
protected:
    TimerForm &form = get<TimerForm>();
};

// Intervals under a granule tick once a granule; three timers started a few milliseconds apart
// tick on the same granules and share the program's wake-ups instead of waking it once each.
TEST_F(Timers, ShortIntervalsTickOncePerGranuleAndShareWakeUps)
{
    TickLog fast, mid, slow;
    // (A late tick may come closer than a granule to the next one, as with the system timers, so
    // the rule is checked on the number of ticks.)
    form.fast.Tick = [&] { fast.tick(); };
    form.mid.Tick = [&] { mid.tick(); };
    form.slow.Tick = [&] { slow.tick(); };
    form.fast.setEnabled(true);
    pumpEvents(5);
    form.mid.setEnabled(true);
    pumpEvents(5);
    form.slow.setEnabled(true);
    const quint64 wakeUpsBefore = timerWakeUps();
    pumpEvents(400);
    form.fast.setEnabled(false);
    form.mid.setEnabled(false);
    form.slow.setEnabled(false);
    const quint64 wakeUps = timerWakeUps() - wakeUpsBefore;

    for (const TickLog *log : {&fast, &mid, &slow}) {
        ASSERT_GE(log->at.size(), 5u) << "a timer hardly ticked";
        EXPECT_LE(log->at.size(), log->granulesSoFar()) << "more than one tick a granule";
    }
    const size_t ticks = fast.at.size() + mid.at.size() + slow.at.size();
    EXPECT_LT(wakeUps * 2, ticks) << wakeUps << " wake-ups for " << ticks << " ticks: the timers do not share them";
}

// A longer interval ticks on granules but keeps its mean rate: forty milliseconds is not rounded
// up to three granules.
TEST_F(Timers, ALongerIntervalKeepsItsMeanRate)
{
    TickLog log;
    form.long_.Tick = [&] { log.tick(); };
    form.long_.setEnabled(true);
    pumpEvents(1000);
    form.long_.setEnabled(false);
    ASSERT_GE(log.at.size(), 3u);
    const double mean = double(log.at.back() - log.at.front()) / double(log.at.size() - 1);
    EXPECT_LT(mean, 44.0) << "the ticks drift to whole granules";
    EXPECT_GE(mean, 39.0);
}

// While one timer's tick waits (here in a nested event loop, as a modal form does), the other
// timers keep ticking, and the waiting timer does not tick into itself; afterwards it goes on
// without a burst of the ticks it missed.
TEST_F(Timers, ATimerWaitingInItsTickSkipsItsMissedTicksWhileTheOthersGoOn)
{
    int slowTicks = 0, fastTicks = 0, fastTicksDuringWait = 0, nested = 0, depth = 0;
    form.fast.Tick = [&] { ++fastTicks; };
    form.slow.Tick = [&] {
        ++slowTicks;
        if (++depth > 1) ++nested;
        if (slowTicks == 1) {
            const int before = fastTicks;
            pumpEvents(200);
            fastTicksDuringWait = fastTicks - before;
        }
        --depth;
    };
    form.fast.setEnabled(true);
    form.slow.setEnabled(true);
    pumpEvents(300);
    form.fast.setEnabled(false);
    form.slow.setEnabled(false);

    EXPECT_GE(fastTicksDuringWait, 5) << "the other timer stood still";
    EXPECT_EQ(nested, 0) << "a timer ticked inside its own tick";
    ASSERT_GE(slowTicks, 2) << "the waiting timer did not go on";
    // After the wait about 100 ms remain: some seven granules, not the thirteen missed besides.
    EXPECT_LE(slowTicks, 1 + 100 / kTimerGranuleMs + 2);
}

// Disabling a timer from its own tick stops it; setting the interval to 0 stops it too, and
// enabling it again starts its count afresh.
TEST_F(Timers, StoppingFromTheTickAndByAZeroInterval)
{
    int ticks = 0;
    form.mid.Tick = [&] {
        ++ticks;
        form.mid.setEnabled(false);
    };
    form.mid.setEnabled(true);
    pumpEvents(150);
    EXPECT_EQ(ticks, 1);

    ticks = 0;
    form.slow.Tick = [&] { ++ticks; };
    form.slow.setEnabled(true);
    form.slow.setInterval(0);
    pumpEvents(100);
    EXPECT_EQ(ticks, 0) << "an interval of 0 still ticked";
    form.slow.setInterval(10);
    pumpEvents(100);
    EXPECT_GT(ticks, 0);
}

// Something that a handler may read has changed: an event of no kind the kit knows, as a message
// of the system would come.
void somethingHappens() { QCoreApplication::postEvent(qApp, new QEvent(QEvent::User)); }

// A timer that follows the second, on the settable clock: it ticks once when enabled, then only
// when the clock's second changes or something else happens (an event, another timer's tick),
// never for a repaint or a reading within the same second, and it does not wake the program in
// between.
TEST_F(Timers, ATimerThatFollowsTheSecondTicksOnEachNewSecondAndAfterOtherEvents)
{
    int ticks = 0;
    form.second.Tick = [&] { ++ticks; };
    QWidget painted;
    painted.resize(40, 20);
    painted.show();
    pumpEvents(50);
    clock.set(QDateTime(QDate(2026, 12, 27), QTime(7, 5, 30, 0)));
    form.second.setEnabled(true);
    pumpEvents(60);
    ASSERT_EQ(ticks, 1) << "the first tick after enabling";

    struct Step {
        const char *what;
        std::function<void()> act;
        int ticks; // that follow within 200 ms
    };
    const Step steps[] = {
        {"nothing", [] {}, 0},
        {"a repaint", [&] { painted.update(); }, 0},
        {"the next second", [&] { clock.set(clock.now().addSecs(1)); }, 1},
        {"a later moment of the same second", [&] { clock.set(clock.now().addMSecs(100)); }, 0},
        {"a second back", [&] { clock.set(clock.now().addSecs(-1)); }, 1},
        {"the next day at the same second", [&] { clock.set(clock.now().addDays(1)); }, 1},
        {"an event", [] { somethingHappens(); }, 1},
        {"three events at once", [] { somethingHappens(), somethingHappens(), somethingHappens(); }, 1},
        {"a handler run from a system timer", [] { QTimer::singleShot(5, [] { dispatch([] {}); }); }, 1},
        {"a system timer that runs no handler", [] { QTimer::singleShot(5, [] {}); }, 0},
    };
    for (const Step &s : steps) {
        const int before = ticks;
        const quint64 wakeUps = timerWakeUps();
        s.act();
        pumpEvents(200);
        EXPECT_EQ(ticks - before, s.ticks) << s.what;
        if (s.ticks == 0) {
            EXPECT_EQ(timerWakeUps(), wakeUps) << s.what << ": the program woke for nothing";
        }
    }

    // Another timer's ticks are news to it: it ticks along with them.
    int other = 0;
    form.long_.Tick = [&] { ++other; };
    const int before = ticks;
    form.long_.setEnabled(true);
    pumpEvents(300);
    form.long_.setEnabled(false);
    ASSERT_GE(other, 3);
    EXPECT_GE(ticks - before, other - 1) << "it missed what another timer's ticks did";
    EXPECT_LE(ticks - before, other + 1);

    // Unless that timer's ticks are said to be no news; an event its handler lets through still is.
    form.long_.setTicksAreNews(false);
    other = 0;
    int before2 = ticks;
    form.long_.setEnabled(true);
    pumpEvents(300);
    ASSERT_GE(other, 3);
    EXPECT_EQ(ticks - before2, 0) << "it ticked along with ticks that are no news";
    form.long_.Tick = [&] {
        ++other;
        if (other == 1) somethingHappens();
    };
    other = 0;
    before2 = ticks;
    pumpEvents(300);
    form.long_.setEnabled(false);
    form.long_.setTicksAreNews(true);
    ASSERT_GE(other, 3);
    EXPECT_EQ(ticks - before2, 1) << "it missed the event of a tick that is no news";
}

// On the system clock a timer that follows the second wakes the program about once a second and
// ticks once in each second, none left out.
TEST_F(Timers, OnTheSystemClockItTicksOnceInEverySecond)
{
    rt::setClock(nullptr);
    std::vector<qint64> seconds;
    form.second.Tick = [&] { seconds.push_back(QDateTime::currentMSecsSinceEpoch() / 1000); };
    form.second.setEnabled(true);
    const quint64 wakeUps = timerWakeUps();
    pumpEvents(3300);
    form.second.setEnabled(false);
    const quint64 woke = timerWakeUps() - wakeUps;

    ASSERT_GE(seconds.size(), 4u) << "the first tick and three seconds";
    for (size_t i = 2; i < seconds.size(); ++i) EXPECT_EQ(seconds[i], seconds[i - 1] + 1) << "tick " << i;
    EXPECT_LE(woke, seconds.size() + 1) << "it woke the program between the seconds";
}

// A timer that rests after a tick that finds nothing to follow, until something happens; while
// there is something to follow it keeps its interval, and its ticks are no news to the timers
// that wait for some.
TEST_F(Timers, ATimerRestsWhileItsTicksWouldChangeNothing)
{
    bool idle = true;
    int ticks = 0, followed = 0;
    form.rest.Tick = [&] { ++ticks; };
    form.rest.setRestsWhile([&] { return idle; });
    form.second.Tick = [&] { ++followed; };
    form.rest.setEnabled(true);
    pumpEvents(250);
    EXPECT_EQ(ticks, 1) << "it went on ticking with nothing to follow";
    EXPECT_TRUE(form.rest.Resting());

    const quint64 wakeUps = timerWakeUps();
    pumpEvents(250);
    EXPECT_EQ(timerWakeUps(), wakeUps) << "a resting timer woke the program";

    somethingHappens();
    pumpEvents(250);
    EXPECT_EQ(ticks, 2) << "an event wakes it for one tick";
    EXPECT_TRUE(form.rest.Resting());

    idle = false;
    somethingHappens();
    form.second.setEnabled(true);
    pumpEvents(300);
    const int ticking = ticks - 2;
    EXPECT_GE(ticking, 300 / 20 / 2) << "with something to follow it keeps its interval";
    EXPECT_FALSE(form.rest.Resting());
    EXPECT_LE(followed, 2) << "its ticks, which are no news, woke the timer that follows the second";

    idle = true;
    pumpEvents(100);
    const int rested = ticks;
    pumpEvents(200);
    EXPECT_EQ(ticks, rested);

    // Without the rule it ticks on its interval again.
    form.rest.setRestsWhile({});
    pumpEvents(200);
    EXPECT_GE(ticks - rested, 200 / 20 / 2);
    form.second.setEnabled(false);
    form.rest.setEnabled(false);
}

} // namespace

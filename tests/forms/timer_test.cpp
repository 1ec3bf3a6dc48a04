// The forms' timers: ticks on the granules of one clock, shared wake-ups, the interval rules and
// the ticks that a timer misses while its own tick is still running.
#include "forms/controls.h"
#include "forms/form.h"
#include "support/app_fixture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using namespace forms;

namespace {

struct TimerForm : Form {
    TimerForm()
        : Form(QStringLiteral("TimerForm")), fast(*this, QStringLiteral("fast"), 1, false),
          mid(*this, QStringLiteral("mid"), 5, false), slow(*this, QStringLiteral("slow"), 10, false),
          long_(*this, QStringLiteral("long"), 40, false)
    {
    }
    Timer fast, mid, slow, long_;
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

} // namespace

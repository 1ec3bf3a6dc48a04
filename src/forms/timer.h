#pragma once
// The timers of the forms and the one clock they tick on.
#include "forms/events.h"

#include <QString>
#include <QtGlobal>

namespace forms {

class Container;

// The shortest spacing of timer ticks, in milliseconds: the granule of the system clock.
constexpr int kTimerGranuleMs = 15;

// A timer of the forms. Like the system timers the forms were made for, all timers tick on the
// granules of one clock: an interval shorter than a granule waits for the next one, a longer one
// keeps its mean rate but ticks on the granule at or after each due time, and the timers due on
// one granule tick one after the other in a single wake-up of the program. A timer whose tick is
// still running (its handler waits in a modal form, say) skips the ticks it misses; the others
// keep ticking meanwhile.
class Timer {
public:
    Timer(Container &parent, const QString &name, int intervalMs, bool enabled = true);
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;
    int Interval() const { return interval_; }
    void setInterval(int ms); // 0 stops the timer
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    const QString &Name() const { return name_; }
    // Tests: run one tick now.
    void fire();
    Handler Tick;

private:
    friend class TickClock;
    void update();
    qint64 periodNs() const;
    QString name_;
    int interval_;
    bool enabled_;
    bool running_ = false; // on the clock
    bool ticking_ = false; // its handler runs
    qint64 dueNs_ = 0;     // on the clock's time line
};

// How many times the timers' clock has woken the program so far (for the bench and tests).
quint64 timerWakeUps();

} // namespace forms

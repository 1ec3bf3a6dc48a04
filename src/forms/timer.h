#pragma once
// The timers of the forms and the one clock they tick on.
#include "forms/events.h"

#include <QEvent>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace forms {

class Container;

// The shortest spacing of timer ticks, in milliseconds: the granule of the system clock.
constexpr int kTimerGranuleMs = 15;

// An event type of the kit's own that, like a repaint, is no news for the timers: for the
// bookkeeping that a control posts to itself (a picture box comparing its drawing with what the
// screen shows once a handler's drawings are done).
QEvent::Type quietEventType();

// A timer of the forms. Like the system timers the forms were made for, all timers tick on the
// granules of one clock: an interval shorter than a granule waits for the next one, a longer one
// keeps its mean rate but ticks on the granule at or after each due time, and the timers due on
// one granule tick one after the other in a single wake-up of the program. A timer whose tick is
// still running (its handler waits in a modal form, say) skips the ticks it misses; the others
// keep ticking meanwhile.
//
// Two kinds of timer need not wake the program on every tick, since a tick could change nothing:
// - a timer that follows the second: its handler shows or does something new only when the
//   clock's second has changed or when something else has happened in the program (see
//   setFollowsSecond);
// - a timer that rests while its handler finds nothing to follow (see setRestsWhile).
// "Something else has happened" is anything that may change what a handler reads: an event that
// the program handles (input, a message of the system, a window shown or moved) and every handler
// of the program that runs, a tick of another timer included. Repaints, the layout of widgets and
// the toolkit's own timers (the blink of a caret) are not; nor are the ticks of the timers that
// follow the second or rest, or of those whose ticks are said to be no news (setTicksAreNews).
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

    // The timer follows the clock's second (for a handler that reads the time of day). It ticks
    // on its first due granule after it is enabled, just after each change of the clock's second,
    // and on its first due granule after anything else has happened; it does not wake the program
    // in between. So its handler sees every second and every change that the user or another
    // handler made, as with a tick every granule.
    void setFollowsSecond(bool on);
    // After a tick that finds `idle` true the timer rests: it does not tick until something else
    // has happened, then ticks on at its interval (its first tick on the next due granule) and
    // asks again. For a handler that, while `idle` holds, changes nothing that a second tick
    // would change. An empty function makes the timer tick on its interval again.
    void setRestsWhile(std::function<bool()> idle);
    // Whether the timer rests now.
    bool Resting() const;
    // Off: the handler changes nothing that another handler reads (it draws into a picture of its
    // own, say), so its ticks are no news for the timers that follow the second or rest. Events
    // that the handler lets through (DoEvents) are news as ever.
    void setTicksAreNews(bool on) { ticksAreNews_ = on; }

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
    bool followsSecond_ = false;
    bool ticksAreNews_ = true;
    bool firstTickDue_ = false; // enabled, not ticked since
    qint64 lastSecond_ = 0;     // the clock's second (since the epoch) at its last tick
    std::function<bool()> restsWhile_;
    bool resting_ = false;
    quint64 seenHappenings_ = 0; // the count of happenings when its last tick began
};

// How many times the timers' clock has woken the program so far (for the bench and tests).
quint64 timerWakeUps();

} // namespace forms

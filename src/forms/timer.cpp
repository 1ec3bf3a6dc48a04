// The forms' timers and the one clock they tick on.
#include "forms/timer.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimerEvent>
#include <algorithm>
#include <vector>

namespace forms {

namespace {
constexpr qint64 kNsPerMs = 1000 * 1000;
constexpr qint64 kGranuleNs = kTimerGranuleMs * kNsPerMs;
quint64 wakeUps = 0;
} // namespace

// Wakes the program on the granules of its time line and ticks every timer that is due by then.
// One object for the whole program, made on first use and owned by the application object.
class TickClock : public QObject {
public:
    static TickClock *instance()
    {
        static QPointer<TickClock> clock;
        if (!clock && QCoreApplication::instance()) clock = new TickClock(QCoreApplication::instance());
        return clock;
    }

    qint64 now() const { return time_.nsecsElapsed(); }

    void add(Timer *t)
    {
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
        schedule();
    }

    void remove(Timer *t)
    {
        timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
        schedule();
    }

    // Sets the wake-up for the granule at or after the earliest due time of a timer that can tick.
    void schedule()
    {
        qint64 earliest = -1;
        for (const Timer *t : timers_)
            if (!t->ticking_ && (earliest < 0 || t->dueNs_ < earliest)) earliest = t->dueNs_;
        if (earliest < 0) {
            wake_.stop();
            return;
        }
        const qint64 at = (earliest + kGranuleNs - 1) / kGranuleNs * kGranuleNs;
        if (wake_.isActive() && at == wakeAt_) return;
        const qint64 wait = std::max<qint64>(0, at - now());
        wakeAt_ = at;
        wake_.start(int((wait + kNsPerMs - 1) / kNsPerMs), Qt::PreciseTimer, this);
    }

protected:
    void timerEvent(QTimerEvent *e) override
    {
        if (e->timerId() != wake_.timerId()) {
            QObject::timerEvent(e);
            return;
        }
        ++wakeUps;
        wake_.stop();
        const qint64 t = now();
        // Earliest due first. A tick may open a modal form or process events: the clock is set
        // again before each tick so that the other timers go on meanwhile, and a timer ticked in
        // there is no longer due here.
        while (Timer *next = earliestDue(t)) {
            next->dueNs_ += next->periodNs();
            if (next->dueNs_ <= t) next->dueNs_ = t + next->periodNs(); // missed ticks are dropped
            next->fire();
        }
        schedule();
    }

private:
    explicit TickClock(QObject *parent) : QObject(parent) { time_.start(); }

    Timer *earliestDue(qint64 t) const
    {
        Timer *best = nullptr;
        for (Timer *x : timers_)
            if (!x->ticking_ && x->dueNs_ <= t && (!best || x->dueNs_ < best->dueNs_)) best = x;
        return best;
    }

    QElapsedTimer time_;
    QBasicTimer wake_;
    qint64 wakeAt_ = -1;
    std::vector<Timer *> timers_;
};

quint64 timerWakeUps() { return wakeUps; }

Timer::Timer(Container &, const QString &name, int intervalMs, bool enabled)
    : name_(name), interval_(intervalMs), enabled_(enabled)
{
    update();
}

Timer::~Timer()
{
    if (running_)
        if (TickClock *c = TickClock::instance()) c->remove(this);
}

void Timer::setInterval(int ms)
{
    interval_ = ms;
    update();
}

void Timer::setEnabled(bool e)
{
    enabled_ = e;
    update();
}

qint64 Timer::periodNs() const { return std::max(interval_, kTimerGranuleMs) * kNsPerMs; }

void Timer::update()
{
    // Enabling a timer or setting its interval starts its count again, as with the system timers.
    TickClock *c = TickClock::instance();
    if (!c) return;
    if (enabled_ && interval_ > 0) {
        dueNs_ = c->now() + periodNs();
        running_ = true;
        c->add(this);
    } else if (running_) {
        running_ = false;
        c->remove(this);
    }
}

void Timer::fire()
{
    if (ticking_) {
        if (Tick) dispatch(Tick); // a test's tick inside a tick
        return;
    }
    // While its tick runs the timer is off the clock's schedule; the others are not.
    TickClock *c = running_ ? TickClock::instance() : nullptr;
    ticking_ = true;
    if (c) c->schedule();
    if (Tick) dispatch(Tick);
    ticking_ = false;
    if (c && running_) c->schedule();
}

} // namespace forms

// The forms' timers and the one clock they tick on.
#include "forms/timer.h"

#include "runtime/clock.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimerEvent>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <vector>

namespace forms {

QEvent::Type quietEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

namespace {
constexpr qint64 kNsPerMs = 1000 * 1000;
constexpr qint64 kGranuleNs = kTimerGranuleMs * kNsPerMs;
// A timer that follows the second wakes this long after the second has changed, so that its
// reading of the clock never comes a hair before the change.
constexpr qint64 kAfterSecondNs = 1 * kNsPerMs;
// A wake-up that moves by less than this is not set again.
constexpr qint64 kWakeSlackNs = kNsPerMs;
quint64 wakeUps = 0;

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// Events that change nothing that a handler reads by themselves: repaints, the layout of widgets,
// the bookkeeping of the toolkit's objects and of the kit's controls, and the ticks of timers (a
// tick that runs a handler of the program is news through the handler; the toolkit's own timers,
// such as the blink of a text box's caret, change nothing).
bool changesNothing(QEvent::Type type)
{
    if (type == quietEventType()) return true;
    switch (type) {
    case QEvent::Timer:
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved:
    case QEvent::DeferredDelete:
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
        return true;
    default:
        return false;
    }
}

// The granule at or after a time on the clock's time line.
qint64 granuleAt(qint64 ns) { return (ns + kGranuleNs - 1) / kGranuleNs * kGranuleNs; }
} // namespace

// Wakes the program on the granules of its time line and ticks every timer that is due by then;
// a timer that follows the second is due just after the second changes, and a timer that follows
// the second or rests is due only when something has happened since its last tick began. One
// object for the whole program, made on first use and owned by the application object, which it
// watches for happenings.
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

    bool waitsForHappening(const Timer *t) const { return t->seenHappenings_ == happenings_; }

    bool resting(const Timer *t) const { return t->restsWhile_ && t->resting_ && waitsForHappening(t); }

    // Between ticks: a timer that follows the second and has seen everything that happened.
    bool asleepTillSecond(const Timer *t) const { return t->followsSecond_ && !t->firstTickDue_ && waitsForHappening(t); }

    // Sets the wake-up for the earliest time at which a timer can be due.
    void schedule()
    {
        qint64 earliest = -1;
        qint64 wallMs = 0;
        bool wallRead = false;
        const qint64 t = now();
        for (const Timer *x : timers_) {
            if (x->ticking_ || resting(x)) continue;
            qint64 at = granuleAt(x->dueNs_);
            if (asleepTillSecond(x)) {
                if (!wallRead) {
                    wallMs = rt::clock().msecsSinceEpoch();
                    wallRead = true;
                }
                // Once the second has changed it is due on its next granule; until then it
                // sleeps till just after the change.
                if (floorDiv(wallMs, 1000) == x->lastSecond_)
                    at = std::max(at, t + (1000 - (wallMs - floorDiv(wallMs, 1000) * 1000)) * kNsPerMs + kAfterSecondNs);
            }
            if (earliest < 0 || at < earliest) earliest = at;
        }
        if (earliest < 0) {
            wake_.stop();
            return;
        }
        if (wake_.isActive() && std::abs(earliest - wakeAt_) < kWakeSlackNs) return;
        const qint64 wait = std::max<qint64>(0, earliest - t);
        wakeAt_ = earliest;
        wake_.start(int((wait + kNsPerMs - 1) / kNsPerMs), Qt::PreciseTimer, this);
    }

    // Something has happened that a handler may read: the timers that wait for it are due.
    void happened()
    {
        ++happenings_;
        // A wake-up within the next granule comes early enough for every timer.
        if (wake_.isActive() && wakeAt_ <= now() + kGranuleNs) return;
        schedule();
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
        const qint64 second = floorDiv(rt::clock().msecsSinceEpoch(), 1000);
        // Earliest due first. A tick may open a modal form or process events: the clock is set
        // again before each tick so that the other timers go on meanwhile, and a timer ticked in
        // there is no longer due here.
        while (Timer *next = earliestDue(t, second)) {
            next->dueNs_ += next->periodNs();
            if (next->dueNs_ <= t) next->dueNs_ = t + next->periodNs(); // missed ticks are dropped
            if (next->followsSecond_) {
                next->lastSecond_ = second;
                next->firstTickDue_ = false;
            }
            // What happens from here on, inside its own tick too, is news for it.
            next->seenHappenings_ = happenings_;
            next->resting_ = false;
            next->fire();
            if (next->running_ && next->restsWhile_) next->resting_ = asksToRest(*next);
        }
        schedule();
    }

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (!changesNothing(e->type())) happened();
        return false;
    }

private:
    explicit TickClock(QObject *app) : QObject(app)
    {
        time_.start();
        app->installEventFilter(this);
        rt::setClockChangeListener([this] { schedule(); });
    }
    ~TickClock() override { rt::setClockChangeListener({}); }

    static bool asksToRest(const Timer &x)
    {
        try {
            return x.restsWhile_();
        } catch (const std::exception &) {
            return false; // what cannot be read may change: it keeps ticking
        }
    }

    bool due(const Timer *x, qint64 t, qint64 second) const
    {
        if (x->ticking_ || resting(x) || x->dueNs_ > t) return false;
        return !asleepTillSecond(x) || x->lastSecond_ != second;
    }

    Timer *earliestDue(qint64 t, qint64 second) const
    {
        Timer *best = nullptr;
        for (Timer *x : timers_)
            if (due(x, t, second) && (!best || x->dueNs_ < best->dueNs_)) best = x;
        return best;
    }

    QElapsedTimer time_;
    QBasicTimer wake_;
    qint64 wakeAt_ = -1;
    quint64 happenings_ = 0;
    std::vector<Timer *> timers_;
};

quint64 timerWakeUps() { return wakeUps; }

void timersHearOfHandler()
{
    if (TickClock *c = TickClock::instance()) c->happened();
}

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

void Timer::setFollowsSecond(bool on)
{
    followsSecond_ = on;
    firstTickDue_ = true;
    if (running_)
        if (TickClock *c = TickClock::instance()) c->schedule();
}

void Timer::setRestsWhile(std::function<bool()> idle)
{
    restsWhile_ = std::move(idle);
    resting_ = false;
    if (running_)
        if (TickClock *c = TickClock::instance()) c->schedule();
}

bool Timer::Resting() const
{
    const TickClock *c = TickClock::instance();
    return running_ && c && c->resting(this);
}

qint64 Timer::periodNs() const { return std::max(interval_, kTimerGranuleMs) * kNsPerMs; }

void Timer::update()
{
    // Enabling a timer or setting its interval starts its count again, as with the system timers.
    TickClock *c = TickClock::instance();
    if (!c) return;
    if (enabled_ && interval_ > 0) {
        dueNs_ = c->now() + periodNs();
        firstTickDue_ = true;
        resting_ = false;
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
    if (followsSecond_ || restsWhile_ || !ticksAreNews_)
        dispatchUnnoticed(Tick);
    else
        dispatch(Tick);
    ticking_ = false;
    if (c && running_) c->schedule();
}

} // namespace forms

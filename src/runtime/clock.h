#pragma once
// The program's clock. Tests put a settable clock in its place.
#include <QDateTime>
#include <functional>

namespace rt {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The same moment in milliseconds since the epoch.
    virtual qint64 msecsSinceEpoch() const { return now().toMSecsSinceEpoch(); }
};

// The clock in use (the system clock unless a test has set another).
const Clock &clock();
QDateTime now();
void setClock(const Clock *c); // nullptr restores the system clock

// Run whenever the clock in use is replaced or a settable clock is set, so that what waits for
// the clock's next second (the forms' timers) reads it again. One listener; empty removes it.
void setClockChangeListener(std::function<void()> listener);
void clockChanged();

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(const QDateTime &t)
    {
        t_ = t;
        clockChanged();
    }
    void advanceSeconds(qint64 s)
    {
        t_ = t_.addSecs(s);
        clockChanged();
    }

private:
    QDateTime t_;
};

} // namespace rt

#pragma once
// The program's clock. Tests put a settable clock in its place.
#include <QDateTime>

namespace rt {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The clock in use (the system clock unless a test has set another).
const Clock &clock();
QDateTime now();
void setClock(const Clock *c); // nullptr restores the system clock

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(const QDateTime &t) { t_ = t; }
    void advanceSeconds(qint64 s) { t_ = t_.addSecs(s); }

private:
    QDateTime t_;
};

} // namespace rt

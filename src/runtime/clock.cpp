#include "runtime/clock.h"

namespace rt {

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 msecsSinceEpoch() const override { return QDateTime::currentMSecsSinceEpoch(); }
};

const SystemClock systemClock{};
const Clock *current = &systemClock;

std::function<void()> &listener()
{
    static std::function<void()> l;
    return l;
}

} // namespace

const Clock &clock()
{
    return *current;
}

QDateTime now()
{
    return current->now();
}

void setClock(const Clock *c)
{
    current = c ? c : &systemClock;
    clockChanged();
}

void setClockChangeListener(std::function<void()> l) { listener() = std::move(l); }

void clockChanged()
{
    if (listener()) listener()();
}

} // namespace rt

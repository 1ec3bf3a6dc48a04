#include "runtime/clock.h"

namespace rt {

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const SystemClock systemClock{};
const Clock *current = &systemClock;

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
}

} // namespace rt

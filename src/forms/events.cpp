/*
 * Runs handlers inside a guard that turns an escaping error into a message box and counts the
 * handlers in progress; dispatch() and dispatchMouse() tell the timers first.
 */
#include "forms/events.h"

#include "forms/dialogs.h"
#include "runtime/error.h"

#include <exception>

namespace forms {

namespace {
// Above 1 when handlers nest; Registry::collect() waits for 0 before it frees forms.
int depth = 0;

template <class F> void guarded(F &&f)
{
    ++depth;
    try {
        f();
    } catch (const rt::Error &e) {
        MsgBox(QStringLiteral("Run-time error '%1':\n\n%2").arg(e.number()).arg(e.description()), vbCritical);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("Run-time error:\n\n%1").arg(QString::fromLocal8Bit(e.what())), vbCritical);
    }
    // Lowered after the message box closes.
    --depth;
}
} // namespace

int dispatchDepth() { return depth; }

void timersHearOfHandler(); // timer.cpp

void dispatch(const Handler &h)
{
    if (!h) return;
    timersHearOfHandler();
    guarded(h);
}

void dispatchMouse(const MouseHandler &h, const MouseArgs &a)
{
    if (!h) return;
    timersHearOfHandler();
    guarded([&] { h(a); });
}

void dispatchUnnoticed(const Handler &h)
{
    if (h) guarded(h);
}

} // namespace forms

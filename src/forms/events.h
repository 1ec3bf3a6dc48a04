#pragma once
// Event arguments and the guarded dispatch of handlers.
#include <functional>

namespace forms {

// Mouse buttons and shift state as handlers receive them.
enum MouseButton { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftState { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

struct MouseArgs {
    int button = 0; // MouseButton bits
    int shift = 0;  // ShiftState bits
    float x = 0;    // twips, relative to the control
    float y = 0;
};

using Handler = std::function<void()>;
using MouseHandler = std::function<void(const MouseArgs &)>;

// Runs a handler. A failure that the handler did not catch itself is reported in a message box
// and the program goes on; it never unwinds through the event loop. Every handler that runs is
// news for the timers that wait for something to happen (timer.h).
void dispatch(const Handler &h);
void dispatchMouse(const MouseHandler &h, const MouseArgs &a);
// The same for the tick of a timer that waits for news: its own tick is none.
void dispatchUnnoticed(const Handler &h);

} // namespace forms

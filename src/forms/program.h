#pragma once
// Program-wide calls of the forms: pending events, the screen, the end of the program.
#include <functional>

namespace forms {

// Processes pending events: timers and clicks waiting in the queue run now.
void DoEvents();

// The system's width of a vertical scroll bar, in pixels.
int SystemScrollBarWidth();

// The screen's size in twips.
struct Screen {
    static int Width();
    static int Height();
};

// Ends the program at once. Tests replace what it does.
void End();
void setEndHandler(std::function<void()> h); // empty restores the real end
bool endRequested();
void resetEndRequested();

} // namespace forms

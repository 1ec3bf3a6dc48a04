#pragma once
// A window's actions written out in one line, for the tables of the window tests.
#include "forms/window_hints.h"

inline forms::WindowActions windowActions(bool decorated, bool resize, bool minimize, bool maximize, bool close, bool move = true)
{
    forms::WindowActions a;
    a.decorated = decorated;
    a.move = move;
    a.resize = resize;
    a.minimize = minimize;
    a.maximize = maximize;
    a.close = close;
    return a;
}

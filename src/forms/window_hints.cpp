/*
 * Keeps one hook for the whole program, which announcements go through, and builds the action set
 * of dialogs.
 */
#include "forms/window_hints.h"

namespace forms {

namespace {
WindowActionsHook &hook()
{
    // Made on first use, so even a static initialiser may install a hook.
    static WindowActionsHook h;
    return h;
}
} // namespace

WindowActions dialogActions(bool sizable)
{
    WindowActions a;
    a.resize = sizable;
    a.minimize = false;
    a.maximize = false;
    return a;
}

void announceWindowActions(QWidget *window, const WindowActions &actions)
{
    if (window && hook()) hook()(window, actions);
}

void setWindowActionsHook(WindowActionsHook h) { hook() = std::move(h); }

} // namespace forms

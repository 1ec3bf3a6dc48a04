#pragma once
// What the window manager may do with a top-level window: the window manager's side of a form's
// kind (its border, control box and minimise and maximise buttons), and of the message boxes,
// prompts and file dialogs. Qt's window flags say part of it; the platform passes the whole of it
// on to the window manager through the hook that it installs here.
#include <functional>

class QWidget;

namespace forms {

struct WindowActions {
    bool decorated = true; // a border and a title bar
    bool move = true;
    bool resize = true;
    bool minimize = true;
    bool maximize = true;
    bool close = true;
    bool operator==(const WindowActions &) const = default;
};

// Message boxes and the text prompt: a fixed dialog with a close box and nothing else. File
// dialogs: the same, but the user may size them.
WindowActions dialogActions(bool sizable);

// Passes the actions of a top-level window on to the window manager, through the hook in place;
// without one (tests, a platform that has no such hints) nothing more is said than Qt's flags.
void announceWindowActions(QWidget *window, const WindowActions &actions);
using WindowActionsHook = std::function<void(QWidget *, const WindowActions &)>;
void setWindowActionsHook(WindowActionsHook hook); // empty: none

} // namespace forms

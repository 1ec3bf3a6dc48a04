#pragma once
// The window manager's side of the program's windows. On X11 each window's allowed actions go out
// as its Motif hints (the functions and decorations that Qt's window flags cannot say: no close,
// no minimise, no resize), written after Qt's own each time the window is shown. And while a modal
// window is open, a click on a window that it blocks (the main window, the tray icon) brings it
// back to the front, out of a minimised state that the window manager may still have given it.
#include "forms/window_hints.h"

#include <QAbstractNativeEventFilter>
#include <cstdint>

class QWidget;
class QWindow;

namespace platform {

// The _MOTIF_WM_HINTS record's first three fields.
struct MotifHints {
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    bool operator==(const MotifHints &) const = default;
};
MotifHints motifHints(const forms::WindowActions &a);

// Whether a click on the window is one that the modal window keeps from it.
bool blockedBy(const QWindow *clicked, const QWindow *modal);
// The modal window and the windows it stands over leave the minimised state; it comes to the front
// and takes the focus.
void bringBackModal(QWindow *modal);

// Installs, for its lifetime, the forms kit's window-actions hook and the click watch.
class WindowManagerHints : public QAbstractNativeEventFilter {
public:
    WindowManagerHints();
    ~WindowManagerHints() override;
    WindowManagerHints(const WindowManagerHints &) = delete;
    WindowManagerHints &operator=(const WindowManagerHints &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Writes a window's hints again: Qt writes its own whenever the window's flags change.
    static void reapply(QWidget *window);
};

} // namespace platform

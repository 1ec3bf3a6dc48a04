#pragma once
// Which of Qt's window-system plug-ins the program asks for. The main window places and centres
// itself, snaps to the screen edges after a drag, stays on top on request and puts its icon into
// an XEmbed or StatusNotifier tray: all of that needs X11, which a Wayland client does not get. On
// a Wayland desktop with XWayland at hand the program therefore runs as an X client.
#include <QByteArray>

namespace platform {

struct SessionEnvironment {
    QByteArray qtPlatform;         // QT_QPA_PLATFORM: the user's own choice, when not empty
    QByteArray waylandDisplay;     // WAYLAND_DISPLAY
    QByteArray sessionType;        // XDG_SESSION_TYPE
    QByteArray x11Display;         // DISPLAY: XWayland's display on a Wayland desktop
    bool platformArgument = false; // Qt's -platform option on the command line
};

// The process's environment and command line.
SessionEnvironment currentSessionEnvironment(int argc, char **argv);

// "xcb" in a Wayland session (WAYLAND_DISPLAY set or XDG_SESSION_TYPE wayland) that has an X
// display, unless the user chose a plug-in; empty otherwise, leaving the choice to Qt.
QByteArray forcedQtPlatform(const SessionEnvironment &env);

} // namespace platform

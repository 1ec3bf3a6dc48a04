/*
 * Takes a snapshot of the variables and arguments that bear on Qt's choice of window system, then
 * decides from that snapshot alone whether to name a plug-in.
 */
#include "platform/display_choice.h"

namespace platform {

SessionEnvironment currentSessionEnvironment(int argc, char **argv)
{
    SessionEnvironment env;
    env.qtPlatform = qgetenv("QT_QPA_PLATFORM");
    env.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    env.sessionType = qgetenv("XDG_SESSION_TYPE");
    env.x11Display = qgetenv("DISPLAY");
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-platform" || arg == "--platform") env.platformArgument = true;
    }
    return env;
}

QByteArray forcedQtPlatform(const SessionEnvironment &env)
{
    // Qt takes an empty QT_QPA_PLATFORM for none.
    if (!env.qtPlatform.isEmpty() || env.platformArgument) return {};
    const bool wayland = !env.waylandDisplay.isEmpty() || env.sessionType == "wayland";
    // Without DISPLAY there is no X server to name, so a Wayland session without one gets the
    // empty answer too.
    if (!wayland || env.x11Display.isEmpty()) return {};
    return QByteArrayLiteral("xcb");
}

} // namespace platform

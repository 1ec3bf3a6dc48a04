/*
 * Keeps one program-wide table of services and hands them out by reference, throwing
 * std::logic_error when one is used before it was set.
 */
#include "platform/services.h"

#include <stdexcept>

namespace platform {

Services &services()
{
    // Built on the first call, so it is ready even for another file's static initialiser.
    static Services s;
    return s;
}

namespace {
template <class T> T &need(T *p, const char *what)
{
    if (!p) throw std::logic_error(std::string("platform service not set: ") + what);
    return *p;
}
} // namespace

WindowServices &window() { return need(services().window, "window"); }
TrayIcon &tray() { return need(services().tray, "tray"); }
SoundPlayer &sound() { return need(services().sound, "sound"); }
ProgramStarter &starter() { return need(services().starter, "starter"); }
UrlOpener &urls() { return need(services().urls, "urls"); }
FolderOpener &folders() { return need(services().folders, "folders"); }
ShutDown &shutDown() { return need(services().shutDown, "shutDown"); }
FileDialogs &fileDialogs() { return need(services().fileDialogs, "fileDialogs"); }

std::unique_ptr<MediaPlayer> newMediaPlayer()
{
    // Calling an empty std::function would throw std::bad_function_call, which does not name the
    // missing service.
    if (!services().mediaPlayers) throw std::logic_error("platform service not set: mediaPlayers");
    return services().mediaPlayers();
}

} // namespace platform

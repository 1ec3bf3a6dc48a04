#pragma once
// The platform services in use. The program's composition root sets the real ones; tests set
// doubles.
#include "platform/filedialog.h"
#include "platform/help_browser.h"
#include "platform/media_player.h"
#include "platform/shellexec.h"
#include "platform/sound.h"
#include "platform/tray.h"
#include "platform/window.h"

namespace platform {

struct Services {
    WindowServices *window = nullptr;
    TrayIcon *tray = nullptr;
    SoundPlayer *sound = nullptr;
    ProgramStarter *starter = nullptr;
    UrlOpener *urls = nullptr;
    FolderOpener *folders = nullptr;
    ShutDown *shutDown = nullptr;
    FileDialogs *fileDialogs = nullptr;
    MediaPlayerFactory mediaPlayers;
    // Empty: the rich-text help browser (see help_browser.h).
    HelpBrowserFactory helpBrowsers;
};

// A new media player from the factory in use.
std::unique_ptr<MediaPlayer> newMediaPlayer();

Services &services();

WindowServices &window();
TrayIcon &tray();
SoundPlayer &sound();
ProgramStarter &starter();
UrlOpener &urls();
FolderOpener &folders();
ShutDown &shutDown();
FileDialogs &fileDialogs();

} // namespace platform

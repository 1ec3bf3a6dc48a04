// The composition root: the one place that picks the real platform services.
#include "forms/form.h"
#include "platform/display_choice.h"
#include "platform/qt_services.h"
#include "platform/real/real_services.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "platform/window_manager.h"
#include "shell/fonts.h"
#include "shell/frmTitle.h"

#include <QApplication>
#include <vector>

int main(int argc, char *argv[])
{
    // On a Wayland desktop, through XWayland (display_choice.h). Asked for on Qt's command line, not
    // in QT_QPA_PLATFORM, so that the tools the program starts inherit no choice of ours.
    QByteArray platformOption("-platform");
    QByteArray platformName = platform::forcedQtPlatform(platform::currentSessionEnvironment(argc, argv));
    std::vector<char *> qtArgs(argv, argv + argc);
    if (!platformName.isEmpty()) qtArgs.insert(qtArgs.end(), {platformOption.data(), platformName.data()});
    int qtArgc = int(qtArgs.size());
    qtArgs.push_back(nullptr);
    QApplication app(qtArgc, qtArgs.data());
    QApplication::setApplicationName(QStringLiteral("Tavimor"));
    QApplication::setQuitOnLastWindowClosed(false); // hidden to the notification area, it runs on
    InstallFontSubstitutes();

    platform::QtWindowServices window;
    platform::WindowManagerHints windowManagerHints;
    platform::QtTrayIcon tray;
    auto sound = platform::makePulseSoundPlayer();
    platform::RealProgramStarter starter;
    platform::DesktopUrlOpener urls;
    platform::DesktopFolderOpener folders;
    platform::LogindShutDown shutDown;
    platform::QtFileDialogs fileDialogs;
    platform::Services &s = platform::services();
    s.window = &window;
    s.tray = &tray;
    s.sound = sound.get();
    s.starter = &starter;
    s.urls = &urls;
    s.folders = &folders;
    s.shutDown = &shutDown;
    s.fileDialogs = &fileDialogs;
    s.mediaPlayers = [] { return platform::makeGstMediaPlayer(); };

    // The splash is the start-up form.
    forms::get<frmTitle>().Show();
    const int rc = QApplication::exec();
    forms::Registry::instance().unloadAll();
    return rc;
}

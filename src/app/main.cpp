// The composition root: the one place that picks the real platform services.
#include "forms/form.h"
#include "platform/qt_services.h"
#include "platform/real/real_services.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "shell/fonts.h"
#include "shell/frmTitle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The clock is read every few milliseconds (the clock label, the alarm checker). With no TZ set,
    // the C library looks at the system's zone file again on every reading; naming that file once
    // keeps the same zone without the lookups.
    qputenv("TZ", qgetenv("TZ").isEmpty() ? QByteArray(":/etc/localtime") : qgetenv("TZ"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavimor"));
    QApplication::setQuitOnLastWindowClosed(false); // hidden to the notification area, it runs on
    InstallFontSubstitutes();

    platform::QtWindowServices window;
    platform::QtTrayIcon tray;
    auto sound = platform::makePulseSoundPlayer();
    platform::RealProgramStarter starter;
    platform::DesktopUrlOpener urls;
    platform::LogindShutDown shutDown;
    platform::QtFileDialogs fileDialogs;
    platform::Services &s = platform::services();
    s.window = &window;
    s.tray = &tray;
    s.sound = sound.get();
    s.starter = &starter;
    s.urls = &urls;
    s.shutDown = &shutDown;
    s.fileDialogs = &fileDialogs;
    s.mediaPlayers = [] { return platform::makeGstMediaPlayer(); };

    // The splash is the start-up form.
    forms::get<frmTitle>().Show();
    const int rc = QApplication::exec();
    forms::Registry::instance().unloadAll();
    return rc;
}

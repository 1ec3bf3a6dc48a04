#include "platform/real/real_services.h"

#include "runtime/error.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

qint64 RealProgramStarter::start(const QString &path, const QStringList &arguments, int windowStyle)
{
    // On X11 the started program maps, places and sizes its own window: the style cannot be handed on.
    (void)windowStyle;
    const QFileInfo fi(path);
    if (path.isEmpty()) throw rt::Error(rt::err::InvalidProcedureCall);
    if (!fi.exists()) throw rt::Error(rt::err::FileNotFound);
    if (fi.isDir() || !fi.isExecutable()) throw rt::Error(rt::err::PathFileAccessError);
    qint64 pid = 0;
    if (!QProcess::startDetached(fi.absoluteFilePath(), arguments, fi.absolutePath(), &pid))
        throw rt::Error(rt::err::PathFileAccessError);
    return pid;
}

bool DesktopUrlOpener::open(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

void DesktopFolderOpener::open(const QString &folder)
{
    // The opener gets the folder as a file address, blanks and all in one argument; no shell is
    // involved. False: no opener is installed, or it could not be started.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) throw rt::Error(rt::err::FileNotFound);
}

bool LogindShutDown::request()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) throw rt::Error(rt::err::PathFileAccessError, QStringLiteral("The system bus cannot be reached"));
    QDBusInterface login(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), bus);
    if (!login.isValid()) throw rt::Error(rt::err::PathFileAccessError, QStringLiteral("The login manager cannot be reached"));
    const QDBusReply<void> reply = login.call(QStringLiteral("PowerOff"), false);
    return reply.isValid();
}

} // namespace platform

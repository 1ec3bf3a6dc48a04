/*
 * Sets up and tears down the process-wide state one test runs against. The constructor hands the
 * fixture's own dialogs, clock and end counter to global hooks, and the destructor takes them out
 * again once the forms are unloaded. File helpers resolve their names against the temporary
 * program folder.
 */
#include "support/app_fixture.h"

#include "forms/controls.h"
#include "forms/form.h"
#include "runtime/appfolder.h"
#include "runtime/textfile.h"
#include "shell/Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

AppFixture::AppFixture() : oldCurrent_(QDir::currentPath()), dir_(std::make_unique<QTemporaryDir>())
{
    QDir d(dir_->path());
    d.mkpath(QStringLiteral("Sounds"));
    d.mkpath(QStringLiteral("help"));
    d.mkpath(QStringLiteral("Memo"));
    rt::setAppFolderOverride(dir_->path());
    forms::setDialogService(&dialogs);
    rt::setClock(&clock);
    forms::resetEndRequested();
    forms::setEndHandler([this] { ++ends; });
}

AppFixture::~AppFixture()
{
    // The forms must go first: whatever their unloading runs still finds the dialogs, the clock
    // and the platform doubles installed.
    forms::Registry::instance().unloadAll();
    // The shared file may still be open after a failed test, and an exception leaving a destructor
    // would end the whole test run.
    try {
        rt::file1().close();
    } catch (...) {
    }
    forms::setEndHandler({});
    forms::setDialogService(nullptr);
    rt::setClock(nullptr);
    rt::setAppFolderOverride(QString());
    QCoreApplication::processEvents();
    // A confirmed file dialog moves the process to the chosen file's folder.
    QDir::setCurrent(oldCurrent_);
}

QString AppFixture::folder() const { return rt::withTrailingSeparator(dir_->path()); }

void AppFixture::writeFile(const QString &relative, const QByteArray &bytes) const
{
    QFile f(path(relative));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write " << relative.toStdString();
    f.write(bytes);
}

QByteArray AppFixture::readFile(const QString &relative) const
{
    QFile f(path(relative));
    // A file that cannot be opened reads like an empty one; exists() tells the two apart.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool AppFixture::exists(const QString &relative) const { return QFile::exists(path(relative)); }
void AppFixture::removeFile(const QString &relative) const { QFile::remove(path(relative)); }

Main &AppFixture::loadMain() { return forms::get<Main>(); }

void AppFixture::writeAlarmOff() const { writeFile(QStringLiteral("Alarm.dat"), "12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n"); }

Main &StartedApp::started()
{
    writeAlarmOff();
    Main &m = loadMain();
    m.Show();
    platform.sound.played.clear();
    dialogs.clear();
    return m;
}

QStringList StartedApp::loadedNames()
{
    QStringList out;
    for (forms::Form *f : forms::Registry::instance().loadedForms()) out << f->Name();
    return out;
}

void pumpEvents(int milliseconds)
{
    // Each pass handles events for at most about 5 ms before the time is checked again; with 0
    // milliseconds no event is handled.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

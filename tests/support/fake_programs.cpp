/*
 * Builds folders of tiny scripts and the PATH value that leads to them, while ScopedPath swaps the
 * process's PATH and puts it back.
 */
#include "support/fake_programs.h"

#include <QDir>
#include <QFile>

QString FakePrograms::folder(const QString &name) const
{
    const QString p = tmp_.filePath(name);
    QDir().mkpath(p);
    return p;
}

QString FakePrograms::add(const QString &sub, const QString &program, bool executable) const
{
    const QString p = folder(sub) + QLatin1Char('/') + program;
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write("#!/bin/sh\nexit 0\n");
    f.close();
    // The whole permission set is replaced: 0644 for a plain file, 0755 for an executable one.
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable) perms |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    f.setPermissions(perms);
    return p;
}

void FakePrograms::addAll(const QString &sub, const QStringList &programs) const
{
    for (const QString &p : programs) add(sub, p);
}

QString FakePrograms::searchPath(const QStringList &folders) const
{
    QStringList paths;
    // folder() creates what is missing, so a name without programs gives an existing, empty
    // folder.
    for (const QString &f : folders) paths << folder(f);
    return paths.join(QLatin1Char(':'));
}

ScopedPath::ScopedPath(const QString &value) : old_(qgetenv("PATH")), had_(qEnvironmentVariableIsSet("PATH"))
{
    qputenv("PATH", value.toLocal8Bit());
}

ScopedPath::~ScopedPath()
{
    // An unset PATH is removed again, not left as an empty value.
    if (had_)
        qputenv("PATH", old_);
    else
        qunsetenv("PATH");
}

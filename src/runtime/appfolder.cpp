#include "runtime/appfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace rt {

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QDir::separator();
}

} // namespace

QString appFolder()
{
    const QString &over = folderOverride();
    return withTrailingSeparator(over.isEmpty() ? QCoreApplication::applicationDirPath() : over);
}

QString withTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty())
        return folder; // no folder is no folder, not the root
    qsizetype end = folder.size();
    while (end > 0 && isSeparator(folder[end - 1]))
        --end;
    return folder.left(end) + pathSeparator();
}

void setAppFolderOverride(const QString &folder)
{
    folderOverride() = folder;
}

QString pathSeparator()
{
    return QString(QDir::separator());
}

} // namespace rt

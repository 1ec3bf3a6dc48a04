/*
 * Joins version numbers into text without padding: 2, 1, 16 and 2, 11, 6 both give "2.116".
 */
#include "shell/version.h"

#include "app_version.h"

namespace app {

QString versionText(int major, int minor, int revision)
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QString::number(revision);
}

QString versionText()
{
    return versionText(kVersionMajor, kVersionMinor, kVersionRevision);
}

} // namespace app

#pragma once
#include <QString>

namespace rt {

// The folder of the executable with exactly one trailing separator.
QString appFolder();
// Adds the separator unless the text already ends with one ("/opt/app" -> "/opt/app/", "/" -> "/").
QString withTrailingSeparator(const QString &folder);
// Tests: run the program as if its executable lay in this folder (empty restores the real one).
void setAppFolderOverride(const QString &folder);
// The platform's path separator ("/" here).
QString pathSeparator();

} // namespace rt

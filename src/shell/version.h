#pragma once
#include <QString>

namespace app {
// The version text: the major number, ".", then the minor number and the revision with nothing
// between them (2, 1 and 6 give "2.16").
QString versionText();
QString versionText(int major, int minor, int revision);
} // namespace app

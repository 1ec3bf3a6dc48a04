#pragma once
// The platform services with real effects outside the program: starting programs, opening the
// browser and the file manager, and powering the computer off. Linked only into the shipped program.
#include "platform/shellexec.h"

namespace platform {

class RealProgramStarter : public ProgramStarter {
public:
    qint64 start(const QString &path, const QStringList &arguments, int windowStyle) override;
};

class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QString &url) override;
};

// The desktop's opener for folders (xdg-open), handed the folder's file address as one argument.
class DesktopFolderOpener : public FolderOpener {
public:
    void open(const QString &folder) override;
};

// Asks the login manager over the system bus to power off.
class LogindShutDown : public ShutDown {
public:
    bool request() override;
};

} // namespace platform

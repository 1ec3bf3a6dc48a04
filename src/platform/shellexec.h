#pragma once
// Starting programs and opening documents.
#include <QString>
#include <QStringList>

namespace platform {

enum WindowStyle { vbHide = 0, vbNormalFocus = 1, vbMinimizedFocus = 2, vbMaximizedFocus = 3,
                   vbNormalNoFocus = 4, vbMinimizedNoFocus = 6 };

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the program at the path (no shell: the path is the program, arguments are passed
    // apart). Returns its task number; throws rt::Error (53 when the file is missing, 75 when it
    // cannot be run).
    virtual qint64 start(const QString &path, const QStringList &arguments, int windowStyle) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens the address in the user's default browser; false when it cannot.
    virtual bool open(const QString &url) = 0;
};

class FolderOpener {
public:
    virtual ~FolderOpener() = default;
    // Shows the folder (an absolute path) in the user's file manager. Throws rt::Error when it
    // cannot (53 when the desktop has no folder opener).
    virtual void open(const QString &folder) = 0;
};

class ShutDown {
public:
    virtual ~ShutDown() = default;
    // Asks the system to power off. Returns false when the request was refused; throws rt::Error
    // when the request itself could not be made.
    virtual bool request() = 0;
};

} // namespace platform

#pragma once
// What the program needs of the window system for its own windows.
#include <QRegion>

class QWidget;

namespace platform {

class WindowServices {
public:
    virtual ~WindowServices() = default;
    // Takes the window into or out of the topmost group without moving, resizing or hiding it.
    // Returns nonzero on success.
    virtual bool setTopmost(QWidget *window, bool topmost) = 0;
    // Whether the window is in the topmost group as far as this service knows.
    virtual bool isTopmost(QWidget *window) const = 0;
    // Gives the window its outline; an empty region gives it none (a plain rectangle).
    virtual void setWindowRegion(QWidget *window, const QRegion &region) = 0;
    // Lets the window system move the window as by a press on a title bar; returns when the move
    // has ended, with the window at its new place.
    virtual void dragMove(QWidget *window) = 0;
};

} // namespace platform

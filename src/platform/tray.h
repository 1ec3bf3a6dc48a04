#pragma once
// The notification-area icon.
#include <QImage>
#include <QString>
#include <functional>

namespace platform {

// Mouse messages of the icon, as the main window receives them.
enum TrayMessage { TrayMouseMove = 512, TrayLeftDown = 513, TrayLeftUp = 514, TrayLeftDoubleClick = 515,
                   TrayRightDown = 516, TrayRightUp = 517, TrayRightDoubleClick = 518 };

class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    // Adds the icon with its tip; callback receives the icon's mouse messages.
    virtual bool add(const QImage &icon, const QString &tip, std::function<void(int message)> callback) = 0;
    // Removes the icon; removing it twice does nothing.
    virtual bool remove() = 0;
    virtual bool isShown() const = 0;
};

} // namespace platform

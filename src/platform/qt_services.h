/*
 * Window flags, shapes and mouse drags, a tray icon and file dialogs, all done with Qt; mouse
 * activity on the tray icon reaches the callback given to add() as int messages, through
 * deliver().
 */
#pragma once
// Qt implementations of the platform services that are safe to link into tests.
#include "platform/filedialog.h"
#include "platform/tray.h"
#include "platform/window.h"

#include <QPointer>
#include <memory>

class QSystemTrayIcon;

namespace platform {

class QtWindowServices : public WindowServices {
public:
    bool setTopmost(QWidget *window, bool topmost) override;
    bool isTopmost(QWidget *window) const override;
    void setWindowRegion(QWidget *window, const QRegion &region) override;
    void dragMove(QWidget *window) override;
};

class TrayMouseFilter;

class QtTrayIcon : public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;
    // A second call keeps the same icon and replaces its picture, tip and callback. The result
    // tells whether the desktop has a tray.
    bool add(const QImage &icon, const QString &tip, std::function<void(int)> callback) override;
    bool remove() override;
    bool isShown() const override;

private:
    friend class TrayMouseFilter;
    void deliver(int message);
    std::unique_ptr<QSystemTrayIcon> icon_;
    // Set once add() finds the icon's embedded window. While it is set the activated signal is
    // ignored, so a click is not delivered twice.
    std::unique_ptr<TrayMouseFilter> filter_;
    std::function<void(int)> callback_;
};

class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> showOpen(const QString &title, const QString &filter, const QString &fileName) override;
    std::optional<QString> showSave(const QString &title, const QString &filter, const QString &fileName) override;
};

// "Text Files *.txt|*.txt|All Files *.*|*.*" -> "Text Files *.txt (*.txt);;All Files *.* (*)".
QString toQtFilter(const QString &filter);

} // namespace platform

#include "platform/qt_services.h"

#include "forms/window_hints.h"
#include "platform/window_manager.h"

#include <QApplication>
#include <QEventLoop>
#include <QDir>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

bool QtWindowServices::setTopmost(QWidget *window, bool topmost)
{
    if (!window) return false;
    window->winId(); // make sure the native window exists
    QWindow *w = window->windowHandle();
    if (!w) return false;
    // Changing the flag on the QWindow keeps the window as it is; QWidget::setWindowFlag would
    // hide and re-create it.
    w->setFlag(Qt::WindowStaysOnTopHint, topmost);
    // A change of flags makes Qt write its own window-manager hints again.
    WindowManagerHints::reapply(window);
    if (topmost && window->isVisible()) window->raise();
    return true;
}

bool QtWindowServices::isTopmost(QWidget *window) const
{
    return window && window->windowHandle() && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

void QtWindowServices::setWindowRegion(QWidget *window, const QRegion &region)
{
    if (!window) return;
    if (region.isEmpty())
        window->clearMask();
    else
        window->setMask(region);
}

namespace {
// Moves a window with the mouse until the button that started the move is released. The window
// holds the pointer meanwhile, so the release comes here wherever the pointer is; timers and
// other events go on.
class DragLoop : public QObject {
public:
    DragLoop(QWidget *w, QEventLoop *loop)
        : w_(w), loop_(loop), buttons_(QGuiApplication::mouseButtons()), grabOffset_(QCursor::pos() - w->pos())
    {
    }

    bool eventFilter(QObject *, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::MouseMove:
            follow();
            return true;
        case QEvent::MouseButtonRelease: {
            const auto *me = static_cast<const QMouseEvent *>(ev);
            follow();
            if ((me->button() & buttons_) || me->buttons() == Qt::NoButton) loop_->quit();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

    // The move is over when no button is held any more or the window has gone.
    void check()
    {
        if (!w_ || !w_->isVisible() || QGuiApplication::mouseButtons() == Qt::NoButton) loop_->quit();
    }

private:
    void follow()
    {
        if (w_) w_->move(QCursor::pos() - grabOffset_);
    }
    QPointer<QWidget> w_;
    QEventLoop *loop_;
    Qt::MouseButtons buttons_;
    QPoint grabOffset_;
};
} // namespace

void QtWindowServices::dragMove(QWidget *window)
{
    // A press that has been released already (a mere click) moves nothing.
    if (!window || !window->isVisible() || QGuiApplication::mouseButtons() == Qt::NoButton) return;
    QPointer<QWidget> w(window);
    QEventLoop loop;
    DragLoop drag(window, &loop);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&drag] { drag.check(); });
    watch.start(50);
    qApp->installEventFilter(&drag);
    window->grabMouse();
    loop.exec();
    qApp->removeEventFilter(&drag);
    if (w) w->releaseMouse();
}

namespace {
// The icon's own window, where the window system embeds it in the tray; its mouse events are the
// icon's button messages.
QWidget *embeddedIconWindow(const QList<QWidget *> &before)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!before.contains(w) && (w->inherits("QSystemTrayIconSys") || w->objectName() == QLatin1String("QSystemTrayIconSys")))
            return w;
    return nullptr;
}
} // namespace

// Turns the mouse events of the embedded icon into the icon's button messages.
class TrayMouseFilter : public QObject {
public:
    explicit TrayMouseFilter(QtTrayIcon *icon) : icon_(icon) {}
    bool eventFilter(QObject *, QEvent *ev) override
    {
        int message = 0;
        switch (ev->type()) {
        case QEvent::MouseMove:
            message = TrayMouseMove;
            break;
        case QEvent::MouseButtonPress:
            message = pressOf(static_cast<const QMouseEvent *>(ev)->button(), false);
            break;
        case QEvent::MouseButtonDblClick:
            message = pressOf(static_cast<const QMouseEvent *>(ev)->button(), true);
            break;
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton b = static_cast<const QMouseEvent *>(ev)->button();
            message = b == Qt::LeftButton ? TrayLeftUp : b == Qt::RightButton ? TrayRightUp : b == Qt::MiddleButton ? 520 : 0;
            break;
        }
        default:
            break;
        }
        if (message) icon_->deliver(message);
        return false; // the icon's own handling goes on
    }

private:
    static int pressOf(Qt::MouseButton b, bool doubleClick)
    {
        if (b == Qt::LeftButton) return doubleClick ? TrayLeftDoubleClick : TrayLeftDown;
        if (b == Qt::RightButton) return doubleClick ? TrayRightDoubleClick : TrayRightDown;
        if (b == Qt::MiddleButton) return doubleClick ? 521 : 519;
        return 0;
    }
    QtTrayIcon *icon_;
};

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() { remove(); }

void QtTrayIcon::deliver(int message)
{
    // The callback may remove the icon; it is kept alive for the call.
    const std::function<void(int)> cb = callback_;
    if (cb) cb(message);
}

bool QtTrayIcon::add(const QImage &icon, const QString &tip, std::function<void(int)> callback)
{
    callback_ = std::move(callback);
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(), [this](QSystemTrayIcon::ActivationReason r) {
            // Where the icon's own window is at hand its button messages come from there. A tray
            // host that only reports whole clicks gets them as a press and a release.
            if (filter_) return;
            switch (r) {
            case QSystemTrayIcon::Trigger:
                deliver(TrayLeftDown);
                deliver(TrayLeftUp);
                break;
            case QSystemTrayIcon::DoubleClick:
                deliver(TrayLeftDoubleClick);
                deliver(TrayLeftUp);
                break;
            case QSystemTrayIcon::Context:
                deliver(TrayRightDown);
                deliver(TrayRightUp);
                break;
            default:
                break;
            }
        });
    }
    icon_->setIcon(QIcon(QPixmap::fromImage(icon)));
    icon_->setToolTip(tip);
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    // Without a tray on the desktop the icon is simply not shown; the program runs on.
    icon_->show();
    if (!filter_) {
        if (QWidget *w = embeddedIconWindow(before)) {
            filter_ = std::make_unique<TrayMouseFilter>(this);
            w->installEventFilter(filter_.get());
        }
    }
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtTrayIcon::remove()
{
    if (!icon_) return false;
    icon_->hide();
    icon_.reset(); // its window goes with it, and the filter is no longer called
    filter_.reset();
    callback_ = nullptr;
    return true;
}

bool QtTrayIcon::isShown() const { return icon_ && icon_->isVisible(); }

QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // Programs here carry no extension: the executables' pattern shows every file.
        patterns.replace(QStringLiteral("*.exe"), QStringLiteral("*"), Qt::CaseInsensitive);
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

namespace {
// Where a dialog opens: the starting name in its own folder, or in the current one.
QString startingPath(const QString &fileName)
{
    return fileName.isEmpty() ? QDir::currentPath() : QDir::current().absoluteFilePath(fileName);
}
} // namespace

std::optional<QString> QtFileDialogs::showOpen(const QString &title, const QString &filter, const QString &fileName)
{
    QFileDialog dlg(QApplication::activeWindow(), title, startingPath(fileName), toQtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!fileName.isEmpty()) dlg.selectFile(startingPath(fileName));
    forms::announceWindowActions(&dlg, forms::dialogActions(true));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QString> QtFileDialogs::showSave(const QString &title, const QString &filter, const QString &fileName)
{
    QFileDialog dlg(QApplication::activeWindow(), title, startingPath(fileName), toQtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!fileName.isEmpty()) dlg.selectFile(startingPath(fileName));
    forms::announceWindowActions(&dlg, forms::dialogActions(true));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

} // namespace platform

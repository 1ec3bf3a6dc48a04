#include "platform/qt_services.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPixmap>
#include <QSystemTrayIcon>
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
// Moves a window with the mouse until the button that started the move is released.
class DragLoop : public QObject {
public:
    DragLoop(QWidget *w, QEventLoop *loop) : w_(w), loop_(loop), grabOffset_(QCursor::pos() - w->pos()) {}

    bool eventFilter(QObject *, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::MouseMove:
            w_->move(QCursor::pos() - grabOffset_);
            return true;
        case QEvent::MouseButtonRelease:
            w_->move(QCursor::pos() - grabOffset_);
            loop_->quit();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

private:
    QWidget *w_;
    QEventLoop *loop_;
    QPoint grabOffset_;
};
} // namespace

void QtWindowServices::dragMove(QWidget *window)
{
    if (!window || QGuiApplication::mouseButtons() == Qt::NoButton) return;
    QEventLoop loop;
    DragLoop drag(window, &loop);
    window->grabMouse();
    qApp->installEventFilter(&drag);
    loop.exec(QEventLoop::ExcludeSocketNotifiers);
    qApp->removeEventFilter(&drag);
    window->releaseMouse();
}

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() { remove(); }

bool QtTrayIcon::add(const QImage &icon, const QString &tip, std::function<void(int)> callback)
{
    callback_ = std::move(callback);
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(), [this](QSystemTrayIcon::ActivationReason r) {
            if (!callback_) return;
            // The icon reports whole clicks; the main window wants the button messages.
            switch (r) {
            case QSystemTrayIcon::Trigger:
                callback_(TrayLeftDown);
                callback_(TrayLeftUp);
                break;
            case QSystemTrayIcon::DoubleClick:
                callback_(TrayLeftDoubleClick);
                callback_(TrayLeftUp);
                break;
            case QSystemTrayIcon::Context:
                callback_(TrayRightDown);
                callback_(TrayRightUp);
                break;
            default:
                break;
            }
        });
    }
    icon_->setIcon(QIcon(QPixmap::fromImage(icon)));
    icon_->setToolTip(tip.left(63));
    icon_->show();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtTrayIcon::remove()
{
    if (!icon_) return false;
    icon_->hide();
    icon_.reset();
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
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> QtFileDialogs::showOpen(const QString &title, const QString &filter, const QString &fileName)
{
    QFileDialog dlg(QApplication::activeWindow(), title, fileName, toQtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!fileName.isEmpty()) dlg.selectFile(fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QString> QtFileDialogs::showSave(const QString &title, const QString &filter, const QString &fileName)
{
    QFileDialog dlg(QApplication::activeWindow(), title, fileName, toQtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!fileName.isEmpty()) dlg.selectFile(fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

} // namespace platform

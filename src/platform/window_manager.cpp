#include "platform/window_manager.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Motif window-manager hints.
enum : std::uint32_t {
    MwmHintsFunctions = 1,
    MwmHintsDecorations = 2,
    MwmFuncResize = 2,
    MwmFuncMove = 4,
    MwmFuncMinimize = 8,
    MwmFuncMaximize = 16,
    MwmFuncClose = 32,
    MwmDecorBorder = 2,
    MwmDecorResizeH = 4,
    MwmDecorTitle = 8,
    MwmDecorMenu = 16,
    MwmDecorMinimize = 32,
    MwmDecorMaximize = 64,
};

// The hints a window was given, kept on the window as the property's record.
const char *const kHintsProperty = "motifHints";

QByteArray record(const MotifHints &h)
{
    const std::uint32_t fields[5] = {h.flags, h.functions, h.decorations, 0, 0};
    return QByteArray(reinterpret_cast<const char *>(fields), sizeof fields);
}

xcb_connection_t *x11Connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void writeHints(QWidget *w)
{
    const QByteArray fields = w->property(kHintsProperty).toByteArray();
    if (fields.isEmpty() || !w->isWindow() || !w->windowHandle()) return;
    xcb_connection_t *c = x11Connection();
    if (!c) return;
    static xcb_atom_t atom = [c] {
        const char name[] = "_MOTIF_WM_HINTS";
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }();
    if (atom == XCB_ATOM_NONE) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(w->winId()), atom, atom, 32, 5, fields.constData());
    xcb_flush(c);
}

// Writes the hints when the window is shown: after Qt has made the native window and written its
// own hints, before the window manager maps it.
class ShowWatch : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) writeHints(static_cast<QWidget *>(o));
        return false;
    }
};

ShowWatch &showWatch()
{
    static ShowWatch w;
    return w;
}

QWindow *windowOf(xcb_window_t id)
{
    for (QWindow *w : QGuiApplication::allWindows())
        if (w->handle() && xcb_window_t(w->winId()) == id) return w;
    return nullptr;
}

// The window that a mouse button was pressed in, from a core event or from an XInput 2 one (as Qt
// takes its mouse events where the server has that extension); none for any other event.
xcb_window_t pressedWindow(const xcb_generic_event_t *ev)
{
    const std::uint8_t type = ev->response_type & 0x7f;
    if (type == XCB_BUTTON_PRESS) return reinterpret_cast<const xcb_button_press_event_t *>(ev)->event;
    if (type != XCB_GE_GENERIC) return XCB_WINDOW_NONE;
    static const std::uint8_t xinput = [] {
        xcb_connection_t *c = x11Connection();
        if (!c) return std::uint8_t(0);
        const char name[] = "XInputExtension";
        xcb_query_extension_reply_t *r = xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
        const std::uint8_t opcode = r && r->present ? r->major_opcode : 0;
        free(r);
        return opcode;
    }();
    // The device event's start as it is on the wire: the event window follows the root window.
    struct DeviceEvent {
        std::uint8_t responseType, extension;
        std::uint16_t sequence;
        std::uint32_t length;
        std::uint16_t eventType, deviceId;
        std::uint32_t time, detail, root, event;
    };
    constexpr std::uint16_t XIButtonPress = 4;
    const auto *d = reinterpret_cast<const DeviceEvent *>(ev);
    if (!xinput || d->extension != xinput || d->eventType != XIButtonPress) return XCB_WINDOW_NONE;
    return d->event;
}

} // namespace

MotifHints motifHints(const forms::WindowActions &a)
{
    MotifHints h;
    h.flags = MwmHintsFunctions | MwmHintsDecorations;
    if (a.move) h.functions |= MwmFuncMove;
    if (a.resize) h.functions |= MwmFuncResize;
    if (a.minimize) h.functions |= MwmFuncMinimize;
    if (a.maximize) h.functions |= MwmFuncMaximize;
    if (a.close) h.functions |= MwmFuncClose;
    if (a.decorated) {
        h.decorations = MwmDecorBorder | MwmDecorTitle;
        if (a.resize) h.decorations |= MwmDecorResizeH;
        if (a.close) h.decorations |= MwmDecorMenu;
        if (a.minimize) h.decorations |= MwmDecorMinimize;
        if (a.maximize) h.decorations |= MwmDecorMaximize;
    }
    return h;
}

bool blockedBy(const QWindow *clicked, const QWindow *modal)
{
    if (!clicked || !modal || clicked == modal) return false;
    // The modal window's own popups and the windows that stand over it are not blocked.
    if (modal->isAncestorOf(clicked, QWindow::IncludeTransients)) return false;
    const Qt::WindowType type = clicked->type();
    return type != Qt::Popup && type != Qt::ToolTip;
}

void bringBackModal(QWindow *modal)
{
    if (!modal) return;
    for (QWindow *w = modal; w; w = w->transientParent())
        if (w->windowStates() & Qt::WindowMinimized) w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
    modal->raise();
    modal->requestActivate();
}

WindowManagerHints::WindowManagerHints()
{
    forms::setWindowActionsHook([](QWidget *w, const forms::WindowActions &a) {
        w->setProperty(kHintsProperty, record(motifHints(a)));
        w->installEventFilter(&showWatch());
        if (w->isVisible()) writeHints(w);
    });
    if (qApp) qApp->installNativeEventFilter(this);
}

WindowManagerHints::~WindowManagerHints()
{
    if (qApp) qApp->removeNativeEventFilter(this);
    forms::setWindowActionsHook(nullptr);
}

void WindowManagerHints::reapply(QWidget *window)
{
    if (window && window->isVisible()) writeHints(window);
}

bool WindowManagerHints::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    (void)result;
    if (eventType != "xcb_generic_event_t") return false;
    const xcb_window_t pressed = pressedWindow(static_cast<const xcb_generic_event_t *>(message));
    if (pressed == XCB_WINDOW_NONE) return false;
    QWindow *modal = QGuiApplication::modalWindow();
    if (!blockedBy(windowOf(pressed), modal)) return false;
    // Qt drops the click; the modal window comes back once this event has been handled (once for
    // a press that comes from two devices).
    static bool pending = false;
    if (pending) return false;
    pending = true;
    QTimer::singleShot(0, modal, [m = QPointer<QWindow>(modal)] {
        pending = false;
        bringBackModal(m);
    });
    return false;
}

} // namespace platform

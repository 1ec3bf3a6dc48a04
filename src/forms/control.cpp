#include "forms/control.h"

#include "forms/form.h"
#include "forms/units.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QVariant>

namespace forms {

Qt::Alignment qtAlign(Alignment a, bool vcenter)
{
    Qt::Alignment v = vcenter ? Qt::AlignVCenter : Qt::AlignTop;
    switch (a) {
    case vbRightJustify: return Qt::AlignRight | v;
    case vbCenter: return Qt::AlignHCenter | v;
    default: return Qt::AlignLeft | v;
    }
}

namespace {

int buttonBits(Qt::MouseButtons b)
{
    int bits = 0;
    if (b & Qt::LeftButton) bits |= vbLeftButton;
    if (b & Qt::RightButton) bits |= vbRightButton;
    if (b & Qt::MiddleButton) bits |= vbMiddleButton;
    return bits;
}

int shiftBits(Qt::KeyboardModifiers m)
{
    int bits = 0;
    if (m & Qt::ShiftModifier) bits |= vbShiftMask;
    if (m & Qt::ControlModifier) bits |= vbCtrlMask;
    if (m & Qt::AltModifier) bits |= vbAltMask;
    return bits;
}

MouseArgs argsOf(const QMouseEvent *e, bool pressOrRelease)
{
    MouseArgs a;
    // A press or release names the one button that changed; a move names the buttons held.
    a.button = pressOrRelease ? buttonBits(e->button()) : buttonBits(e->buttons());
    a.shift = shiftBits(e->modifiers());
    a.x = float(e->position().x() * kTwipsPerPixel);
    a.y = float(e->position().y() * kTwipsPerPixel);
    return a;
}

} // namespace

// Turns the widget's Qt events into the control's events.
class ControlEventFilter : public QObject {
public:
    explicit ControlEventFilter(Control *c) : QObject(c->widget()), c_(c) {}

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        // A control that is going raises no events (its widget loses the focus as it is freed).
        if (obj != c_->widget() || c_->destroying_) return false;
        // A disabled control takes no mouse events at all.
        if (!c_->widget()->isEnabled()) {
            switch (ev->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return true;
            default:
                return false;
            }
        }
        switch (ev->type()) {
        case QEvent::MouseMove:
            if (c_->MouseMove) dispatchMouse(c_->MouseMove, argsOf(static_cast<QMouseEvent *>(ev), false));
            break;
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(ev);
            if (me->button() == Qt::LeftButton) c_->pressed_ = true;
            if (c_->MouseDown) dispatchMouse(c_->MouseDown, argsOf(me, true));
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(ev);
            const bool click = me->button() == Qt::LeftButton && c_->pressed_;
            if (me->button() == Qt::LeftButton) c_->pressed_ = false;
            QPointer<QWidget> alive = c_->widget();
            Control *c = c_;
            if (c->MouseUp) dispatchMouse(c->MouseUp, argsOf(me, true));
            // The handler may have unloaded the form; the control is then gone.
            if (!alive) return true;
            if (click && c->Click && c->widget()->rect().contains(me->position().toPoint())) dispatch(c->Click);
            break;
        }
        case QEvent::MouseButtonDblClick: {
            auto *me = static_cast<QMouseEvent *>(ev);
            if (c_->doubleClickIsTwoClicks_) {
                // A control without a double click takes the second press as a press of its own.
                if (me->button() == Qt::LeftButton) c_->pressed_ = true;
                if (c_->MouseDown) dispatchMouse(c_->MouseDown, argsOf(me, true));
                break;
            }
            // The second press of a double click is the double click: MouseDown, MouseUp, Click,
            // then DblClick and MouseUp, with no second Click.
            if (me->button() == Qt::LeftButton) c_->pressed_ = false;
            if (c_->DblClick) dispatch(c_->DblClick);
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // The focus moving to another window or a popup is no change of focus within the form.
            const auto reason = static_cast<QFocusEvent *>(ev)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            const Handler &h = ev->type() == QEvent::FocusIn ? c_->GotFocus : c_->LostFocus;
            if (h) dispatch(h);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    Control *c_;
};

// Mouse moves over the text of a multi-line box land on its inner area: they are the box's own.
// Presses and releases stay with the box (selection, its menu).
class ViewportMoveFilter : public QObject {
public:
    ViewportMoveFilter(Control *c, QWidget *viewport) : QObject(viewport), c_(c), viewport_(viewport) {}

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (obj == viewport_ && !c_->destroying_ && ev->type() == QEvent::MouseMove && c_->widget()->isEnabled() && c_->MouseMove)
            dispatchMouse(c_->MouseMove, argsOf(static_cast<QMouseEvent *>(ev), false));
        return false;
    }

private:
    Control *c_;
    QWidget *viewport_;
};

// The mouse over a list lands on its viewport: it reaches the control as the list's own mouse events,
// in the viewport's coordinates (the list's client area). A list's Click is its change of selection,
// raised by the list itself, so a release raises no Click here. A right button neither selects nor
// moves the current entry: the press and release reach the handlers only.
class ListViewportEventFilter : public QObject {
public:
    ListViewportEventFilter(Control *c, QWidget *viewport) : QObject(viewport), c_(c), viewport_(viewport) {}

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (obj != viewport_ || c_->destroying_) return false;
        switch (ev->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // A disabled list takes no mouse events at all.
            if (!c_->widget()->isEnabled()) return true;
            break;
        default:
            return false;
        }
        switch (ev->type()) {
        case QEvent::MouseMove:
            if (c_->MouseMove) dispatchMouse(c_->MouseMove, argsOf(static_cast<QMouseEvent *>(ev), false));
            return false;
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(ev);
            if (c_->MouseDown) dispatchMouse(c_->MouseDown, argsOf(me, true));
            return me->button() == Qt::RightButton;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(ev);
            const bool right = me->button() == Qt::RightButton;
            if (c_->MouseUp) dispatchMouse(c_->MouseUp, argsOf(me, true));
            return right;
        }
        case QEvent::MouseButtonDblClick: {
            auto *me = static_cast<QMouseEvent *>(ev);
            if (me->button() == Qt::RightButton) return true;
            if (c_->DblClick) dispatch(c_->DblClick);
            return false;
        }
        default:
            return false;
        }
    }

private:
    Control *c_;
    QWidget *viewport_;
};

namespace {
// Marks the widgets that controls own.
const char *const kControlWidget = "formsControl";

// The nearest widget above w that a control owns.
QWidget *owningControlWidget(const QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (p->property(kControlWidget).toBool()) return p;
    return nullptr;
}
} // namespace

Control::Control(Container &parent, QString name, QWidget *widget)
    : name_(std::move(name)), widget_(widget), form_(&parent.ownerForm())
{
    widget_->setProperty(kControlWidget, true);
    widget_->setParent(parent.containerWidget());
    widget_->setObjectName(name_);
    widget_->setMouseTracking(true);
    // A control's mouse events are its own: they never reach the container behind it.
    widget_->setAttribute(Qt::WA_NoMousePropagation, true);
    widget_->installEventFilter(new ControlEventFilter(this));
    if (auto *view = qobject_cast<QAbstractItemView *>(widget_.data()))
        view->viewport()->installEventFilter(new ListViewportEventFilter(this, view->viewport()));
    else if (auto *area = qobject_cast<QAbstractScrollArea *>(widget_.data()))
        area->viewport()->installEventFilter(new ViewportMoveFilter(this, area->viewport()));
    widget_->show();
}

Control::~Control()
{
    destroying_ = true;
    if (!widget_) return;
    // A control's widget goes only with its control: the controls inside this one (those of a
    // picture box) keep theirs until they go themselves, whatever the order.
    for (QWidget *w : widget_->findChildren<QWidget *>())
        if (w->property(kControlWidget).toBool() && owningControlWidget(w) == widget_) {
            w->hide();
            w->setParent(nullptr);
        }
    delete widget_.data();
}

void Control::Move(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    widget_->setGeometry(toPixels(left, top, width, height));
}

void Control::setVisible(bool v)
{
    visible_ = v;
    widget_->setVisible(v);
}

void Control::setEnabled(bool v)
{
    enabled_ = v;
    widget_->setEnabled(v);
}

void Control::setForeColor(long bgr)
{
    foreColor_ = bgr;
    applyColors();
}

void Control::setBackColor(long bgr)
{
    backColor_ = bgr;
    applyColors();
}

void Control::applyColors()
{
    QPalette pal = widget_->palette();
    const QColor fg = fromBgr(foreColor_);
    const QColor bg = fromBgr(backColor_);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::WindowText, fg);
        pal.setColor(group, QPalette::Text, fg);
        pal.setColor(group, QPalette::ButtonText, fg);
        pal.setColor(group, QPalette::Window, bg);
        pal.setColor(group, QPalette::Base, bg);
        pal.setColor(group, QPalette::Button, bg);
    }
    widget_->setPalette(pal);
}

void Control::setMouseTransparent(bool t)
{
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, t);
}

QString Control::ToolTipText() const { return widget_->toolTip(); }
void Control::setToolTipText(const QString &t) { widget_->setToolTip(t); }

QString Control::FontName() const { return widget_->font().family(); }
double Control::FontSize() const { return fontPoints_; }
bool Control::FontBold() const { return widget_->font().bold(); }

void Control::setFont(const QString &family, double points, bool bold)
{
    QFont f(family);
    fontPoints_ = points;
    // Geometry is in fixed pixels, so the font is too: points at 96 dpi.
    f.setPixelSize(qMax(1, qRound(points * 96.0 / 72.0)));
    f.setBold(bold);
    widget_->setFont(f);
}

void Control::setFontBold(bool b)
{
    QFont f = widget_->font();
    f.setBold(b);
    widget_->setFont(f);
}

void Control::setFontSize(double points)
{
    QFont f = widget_->font();
    fontPoints_ = points;
    f.setPixelSize(qMax(1, qRound(points * 96.0 / 72.0)));
    widget_->setFont(f);
}

void Control::setFontName(const QString &family)
{
    QFont f = widget_->font();
    f.setFamily(family);
    widget_->setFont(f);
}

void Control::SetFocus()
{
    widget_->setFocus(Qt::OtherFocusReason);
}

void Control::ZOrderTop()
{
    widget_->raise();
}

} // namespace forms

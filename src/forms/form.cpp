#include "forms/form.h"

#include "forms/units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace forms {

int dispatchDepth(); // events.cpp

// The window of a form: paints the back colour and the picture, and turns events on the form's
// own surface into the form's events.
class FormWidget : public QWidget {
public:
    explicit FormWidget(Form *f) : form_(f)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    void detach() { form_ = nullptr; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!form_) return;
        QPainter p(this);
        p.fillRect(rect(), fromBgr(form_->BackColor()));
        if (!form_->Picture().isNull()) p.drawImage(0, 0, form_->Picture());
    }
    void mouseMoveEvent(QMouseEvent *e) override { mouse(form_ ? form_->MouseMove : MouseHandler{}, e, false); }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) pressed_ = true;
        mouse(form_ ? form_->MouseDown : MouseHandler{}, e, true);
    }
    // The second press of a double click on the form raises no MouseDown, and its release no Click.
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) pressed_ = false;
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        const bool click = pressed_ && e->button() == Qt::LeftButton;
        if (e->button() == Qt::LeftButton) pressed_ = false;
        QPointer<FormWidget> alive(this);
        mouse(form_ ? form_->MouseUp : MouseHandler{}, e, true);
        if (alive && form_ && click && form_->Click) dispatch(form_->Click);
    }
    void closeEvent(QCloseEvent *e) override
    {
        // The user asked to close the window (its close box, Alt+F4, the window manager's menu):
        // the window goes only when its form unloads.
        e->ignore();
        if (form_) Registry::instance().closeRequest(*form_);
    }

private:
    void mouse(const MouseHandler &h, QMouseEvent *e, bool pressOrRelease)
    {
        if (!h) return;
        MouseArgs a;
        Qt::MouseButtons b = pressOrRelease ? Qt::MouseButtons(e->button()) : e->buttons();
        if (b & Qt::LeftButton) a.button |= vbLeftButton;
        if (b & Qt::RightButton) a.button |= vbRightButton;
        if (b & Qt::MiddleButton) a.button |= vbMiddleButton;
        if (e->modifiers() & Qt::ShiftModifier) a.shift |= vbShiftMask;
        if (e->modifiers() & Qt::ControlModifier) a.shift |= vbCtrlMask;
        if (e->modifiers() & Qt::AltModifier) a.shift |= vbAltMask;
        a.x = float(e->position().x() * kTwipsPerPixel);
        a.y = float(e->position().y() * kTwipsPerPixel);
        dispatchMouse(h, a);
    }
    Form *form_;
    bool pressed_ = false;
};

Form::Form(QString name) : name_(std::move(name)), widget_(new FormWidget(this))
{
    widget_->setObjectName(name_);
    widget_->setWindowTitle(name_);
    applyWindowFlags();
    widget_->resize(toPixels(width_), toPixels(height_));
}

namespace {
// The nearest window of a form that holds the widget, not counting the widget itself.
FormWidget *holderOf(const QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *fw = dynamic_cast<FormWidget *>(p)) return fw;
    return nullptr;
}
} // namespace

Form::~Form()
{
    if (widget_) {
        widget_->detach();
        widget_->hide();
        // The windows of other forms held by this one (panels) are theirs: they go with their own
        // forms, never with this window.
        for (QWidget *w : widget_->findChildren<QWidget *>()) {
            auto *held = dynamic_cast<FormWidget *>(w);
            if (held && holderOf(held) == widget_) {
                held->hide();
                held->setParent(nullptr);
            }
        }
        delete widget_.data();
    }
}

QWidget *Form::containerWidget() const { return widget_; }
QWidget *Form::widget() const { return widget_; }

QString Form::Caption() const { return widget_->windowTitle(); }
void Form::setCaption(const QString &c) { widget_->setWindowTitle(c); }

int Form::TextWidth(const QString &text) const
{
    return toTwips(QFontMetrics(widget_->font()).horizontalAdvance(text));
}

void Form::setBackColor(long bgr)
{
    backColor_ = bgr;
    widget_->update();
}

void Form::setBorderStyle(BorderStyle s)
{
    border_ = s;
    applyWindowFlags();
}

void Form::setControlBox(bool v)
{
    controlBox_ = v;
    applyWindowFlags();
}

void Form::setMinButton(bool v)
{
    minButton_ = v;
    applyWindowFlags();
}

void Form::setMaxButton(bool v)
{
    maxButton_ = v;
    applyWindowFlags();
}

void Form::setShowInTaskbar(bool v)
{
    showInTaskbar_ = v;
    applyWindowFlags();
}

void Form::setStartUpPosition(StartUpPosition p) { startUp_ = p; }

void Form::setPicture(const QImage &img)
{
    picture_ = img;
    widget_->update();
}

void Form::setIcon(const QImage &img)
{
    icon_ = img;
    widget_->setWindowIcon(QIcon(QPixmap::fromImage(img)));
}

WindowActions Form::windowActions() const
{
    WindowActions a;
    // Only a fixed single or a sizable border carries the minimise and maximise buttons, and only
    // beside a control box.
    const bool buttons = controlBox_ && (border_ == vbFixedSingle || border_ == vbSizable);
    a.decorated = border_ != vbBSNone;
    a.move = true; // the program moves its windows itself, the borderless main window too
    a.resize = border_ == vbSizable;
    a.minimize = buttons && minButton_;
    a.maximize = buttons && maxButton_;
    a.close = controlBox_;
    return a;
}

bool Form::fixedSize() const
{
    const WindowActions a = windowActions();
    return !a.resize && !a.maximize;
}

void Form::applyWindowFlags()
{
    if (child_) return;
    const WindowActions a = windowActions();
    Qt::WindowFlags f;
    switch (border_) {
    case vbBSNone: f = Qt::Window | Qt::FramelessWindowHint; break;
    case vbFixedToolWindow: f = Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint; break;
    case vbFixedSingle:
    case vbFixedDialog:
    case vbSizable: f = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint; break;
    }
    if (a.decorated && a.close) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (a.minimize) f |= Qt::WindowMinimizeButtonHint;
    if (a.maximize) f |= Qt::WindowMaximizeButtonHint;
    // A window that is not in the taskbar is a tool window of its own.
    if (!showInTaskbar_ && border_ != vbFixedToolWindow) f |= Qt::Tool;
    // The topmost state is the window services' and stays as it is.
    f |= widget_->windowFlags() & Qt::WindowStaysOnTopHint;
    const bool wasVisible = widget_->isVisible();
    if (f != widget_->windowFlags()) widget_->setWindowFlags(f);
    applySize();
    announceWindowActions(widget_, a);
    if (wasVisible) widget_->show();
}

void Form::applySize()
{
    const QSize size(toPixels(width_), toPixels(height_));
    if (fixedSize() && !child_) {
        widget_->setFixedSize(size);
    } else {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(size);
    }
}

int Form::Left() const { return placed_ || child_ ? toTwips(widget_->x()) : left_; }
int Form::Top() const { return placed_ || child_ ? toTwips(widget_->y()) : top_; }

void Form::setLeft(int twips) { Move(twips, Top(), width_, height_); }
void Form::setTop(int twips) { Move(Left(), twips, width_, height_); }

void Form::Move(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    placed_ = true;
    applySize();
    widget_->setGeometry(toPixels(left, top, width, height));
}

void Form::setSize(int width, int height)
{
    width_ = width;
    height_ = height;
    applySize();
}

void Form::place()
{
    if (placed_ || child_) return;
    placed_ = true;
    QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    if (startUp_ == vbStartUpOwner) {
        QWidget *owner = QApplication::activeWindow();
        if (owner && owner != widget_) area = owner->geometry();
    }
    if (startUp_ == vbStartUpOwner || startUp_ == vbStartUpScreen) {
        const QSize sz = widget_->frameSize().isValid() ? widget_->size() : QSize(toPixels(width_), toPixels(height_));
        widget_->move(area.center().x() - sz.width() / 2, area.center().y() - sz.height() / 2);
    } else if (startUp_ == vbStartUpManual) {
        widget_->move(toPixels(left_), toPixels(top_));
    }
    left_ = toTwips(widget_->x());
    top_ = toTwips(widget_->y());
}

void Form::Show(ShowMode mode)
{
    place();
    if (mode == vbModal) {
        if (modalLoop_) return;
        widget_->setWindowModality(Qt::ApplicationModal);
        widget_->show();
        widget_->raise();
        widget_->activateWindow();
        QEventLoop loop;
        modalLoop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        modalLoop_ = nullptr;
        if (widget_) widget_->setWindowModality(Qt::NonModal);
        return;
    }
    widget_->show();
    widget_->raise();
    if (!child_) widget_->activateWindow();
}

void Form::Hide()
{
    widget_->hide();
    if (modalLoop_) modalLoop_->quit();
}

bool Form::Visible() const { return widget_ && widget_->isVisible(); }

int Form::WindowState() const
{
    const Qt::WindowStates s = widget_->windowState();
    if (s & Qt::WindowMinimized) return vbMinimized;
    if (s & Qt::WindowMaximized) return vbMaximized;
    return vbNormal;
}

void Form::setWindowState(int state)
{
    Qt::WindowStates s = widget_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized) s |= Qt::WindowMinimized;
    if (state == vbMaximized) s |= Qt::WindowMaximized;
    widget_->setWindowState(s);
}

void Form::setParentForm(Form &parent)
{
    const QPoint pos(toPixels(left_), toPixels(top_));
    const bool visible = widget_->isVisible();
    child_ = true;
    applySize();
    widget_->setParent(parent.widget(), Qt::Widget);
    widget_->move(pos);
    widget_->setVisible(visible);
}

// ---------------------------------------------------------------------------------------------

Registry &Registry::instance()
{
    static Registry r;
    return r;
}

void Registry::adopt(std::type_index type, Form *f)
{
    forms_[type].reset(f);
    order_.push_back(type);
    f->loaded_ = true;
    dispatch([f] { f->Form_Load(); });
}

bool Registry::unload(Form &f)
{
    for (auto &[type, form] : forms_)
        if (form.get() == &f) return unload(type, vbFormCode);
    return false;
}

void Registry::closeRequest(Form &f)
{
    // A window without a control box has no close box: the request is refused.
    if (!f.ControlBox()) return;
    for (auto &[type, form] : forms_)
        if (form.get() == &f) {
            unload(type, vbFormControlMenu);
            return;
        }
}

bool Registry::unload(std::type_index type, int mode)
{
    auto it = forms_.find(type);
    if (it == forms_.end() || !it->second) return false;
    Form *f = it->second.get();
    int cancel = 0;
    dispatch([f, &cancel, mode] { f->Form_QueryUnload(cancel, mode); });
    // Looked up again after each handler: it may have unloaded this form or others.
    it = forms_.find(type);
    if (it == forms_.end() || it->second.get() != f) return !cancel;
    if (cancel) return false;
    dispatch([f, &cancel] { f->Form_Unload(cancel); });
    if (cancel) return false;
    it = forms_.find(type);
    if (it == forms_.end() || it->second.get() != f) return true;
    f->loaded_ = false;
    if (f->widget_) f->widget_->hide();
    if (f->modalLoop_) f->modalLoop_->quit();
    graveyard_.push_back(std::move(it->second));
    forms_.erase(it);
    std::erase(order_, type);
    QTimer::singleShot(0, [this] { collect(); });
    return true;
}

std::vector<std::unique_ptr<Form>> Registry::freeUnheld(std::vector<std::unique_ptr<Form>> dead)
{
    // Whether the window of f holds the window of another form that is still kept, loaded or not.
    auto holdsKept = [&](const Form *f) {
        const QWidget *w = f->widget();
        if (!w) return false;
        for (const auto &[type, form] : forms_)
            if (form && form->widget() && w->isAncestorOf(form->widget())) return true;
        for (const auto &d : dead)
            if (d && d.get() != f && d->widget() && w->isAncestorOf(d->widget())) return true;
        return false;
    };
    for (bool freed = true; freed;) {
        freed = false;
        for (auto &f : dead) {
            if (!f || holdsKept(f.get())) continue;
            std::unique_ptr<Form> gone = std::move(f);
            dispatch([p = gone.get()] { p->Form_Terminate(); });
            gone.reset();
            freed = true;
        }
    }
    std::erase(dead, nullptr);
    return dead;
}

void Registry::collect()
{
    // Never free a form while a handler may still be running on it.
    if (dispatchDepth() > 0) {
        QTimer::singleShot(0, [this] { collect(); });
        return;
    }
    // Forms unloaded while this runs (a Form_Terminate may unload others) wait for the next round.
    std::vector<std::unique_ptr<Form>> kept = freeUnheld(std::exchange(graveyard_, {}));
    for (auto &f : kept) graveyard_.push_back(std::move(f));
}

void Registry::unloadAll()
{
    while (!order_.empty()) {
        const auto type = order_.back();
        auto it = forms_.find(type);
        if (it == forms_.end() || !it->second) {
            order_.pop_back();
            continue;
        }
        Form *f = it->second.get();
        f->loaded_ = false;
        if (f->modalLoop_) f->modalLoop_->quit();
        graveyard_.push_back(std::move(it->second));
        forms_.erase(it);
        order_.pop_back();
    }
    // Held windows first (a panel's window lies in the main window's); whatever is left holds a
    // window of its own unloading, which lets it go when it is freed.
    std::vector<std::unique_ptr<Form>> kept = freeUnheld(std::exchange(graveyard_, {}));
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        dispatch([p = it->get()] { p->Form_Terminate(); });
        it->reset();
    }
}

std::vector<Form *> Registry::loadedForms() const
{
    std::vector<Form *> out;
    for (const auto &type : order_) {
        auto it = forms_.find(type);
        if (it != forms_.end() && it->second) out.push_back(it->second.get());
    }
    return out;
}

} // namespace forms

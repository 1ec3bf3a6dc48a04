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
        // The user closed the window (its close box): the form unloads.
        e->ignore();
        if (form_) Registry::instance().unload(*form_);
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

Form::~Form()
{
    if (widget_) {
        widget_->detach();
        widget_->hide();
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

void Form::applyWindowFlags()
{
    if (child_) return;
    Qt::WindowFlags f;
    switch (border_) {
    case vbBSNone: f = Qt::Window | Qt::FramelessWindowHint; break;
    case vbFixedToolWindow: f = Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint; break;
    case vbFixedSingle:
    case vbFixedDialog: f = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint; break;
    case vbSizable: f = Qt::Window; break;
    }
    // A window that is not in the taskbar is a tool window of its own.
    if (!showInTaskbar_ && border_ != vbFixedToolWindow) f |= Qt::Tool;
    const bool wasVisible = widget_->isVisible();
    widget_->setWindowFlags(f);
    if (wasVisible) widget_->show();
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
    widget_->setGeometry(toPixels(left, top, width, height));
}

void Form::setSize(int width, int height)
{
    width_ = width;
    height_ = height;
    widget_->resize(toPixels(width), toPixels(height));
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

void Form::setParentForm(Form &parent)
{
    const QPoint pos(toPixels(left_), toPixels(top_));
    const bool visible = widget_->isVisible();
    child_ = true;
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
        if (form.get() == &f) return unload(type);
    return false;
}

bool Registry::unload(std::type_index type)
{
    auto it = forms_.find(type);
    if (it == forms_.end() || !it->second) return false;
    Form *f = it->second.get();
    int cancel = 0;
    dispatch([f, &cancel] { f->Form_Unload(cancel); });
    if (cancel) return false;
    // Looked up again: the unload handler may have unloaded other forms.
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

void Registry::collect()
{
    // Never free a form while a handler may still be running on it.
    if (dispatchDepth() > 0) {
        QTimer::singleShot(0, [this] { collect(); });
        return;
    }
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    for (auto &f : dead) dispatch([p = f.get()] { p->Form_Terminate(); });
    dead.clear();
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
    // Children first: a panel's window is owned by the main window's.
    for (auto it = graveyard_.rbegin(); it != graveyard_.rend(); ++it) {
        dispatch([p = it->get()] { p->Form_Terminate(); });
        it->reset();
    }
    graveyard_.clear();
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

/*
 * Implements form controls on top of Qt widgets, together with the program-wide event pump, screen
 * size and shutdown. Controls with a value keep their own copy of it: a user's action updates the
 * copy through a Qt signal, while a setter updates the copy and the widget under a guard flag,
 * then runs the handler once at its end. Picture boxes, shapes and lines use small surface widgets
 * that hold a pointer back to the control and paint from its fields. Geometry and drawing
 * coordinates arrive in twips and become pixels at the point of use. List boxes keep index_ in
 * step with Qt's current row through every insertion, removal and refill.
 */
#include "forms/controls.h"

#include "forms/form.h"
#include "forms/units.h"
#include "runtime/error.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace forms {

namespace {
Qt::Alignment qtAlign(Alignment a, bool vcenter)
{
    Qt::Alignment v = vcenter ? Qt::AlignVCenter : Qt::AlignTop;
    switch (a) {
    case vbRightJustify: return Qt::AlignRight | v;
    case vbCenter: return Qt::AlignHCenter | v;
    default: return Qt::AlignLeft | v;
    }
}
} // namespace

// ---- Label ----------------------------------------------------------------------------------

Label::Label(Container &parent, const QString &name) : Control(parent, name, new QLabel), label_(static_cast<QLabel *>(widget()))
{
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // These setters call the virtual applyColors, which here reaches Label's own version and so
    // needs label_ already set.
    setBackColor(0x8000000F);
    setForeColor(0x80000012);
}

void Label::setCaption(const QString &c)
{
    // An equal caption stops here, so Change runs for real changes only.
    if (c == caption_) return;
    caption_ = c;
    label_->setText(c);
    if (autoSize_) label_->adjustSize();
    if (Change) dispatch(Change);
}

void Label::setAlignment(Alignment a) { label_->setAlignment(qtAlign(a, false)); }
void Label::setWordWrap(bool w) { label_->setWordWrap(w); }

void Label::setTransparent(bool t)
{
    transparent_ = t;
    applyColors();
}

void Label::setAutoSize(bool a)
{
    autoSize_ = a;
    if (a) label_->adjustSize();
}

void Label::applyColors()
{
    Control::applyColors();
    // Without the fill, whatever lies behind the label shows through around its text.
    label_->setAutoFillBackground(!transparent_);
    label_->setAttribute(Qt::WA_TranslucentBackground, transparent_);
    label_->update();
}

// ---- TextBox --------------------------------------------------------------------------------

TextBox::TextBox(Container &parent, const QString &name, bool multiLine)
    : Control(parent, name, multiLine ? static_cast<QWidget *>(new QPlainTextEdit) : new QLineEdit), multi_(multiLine)
{
    // Just one of plain_ and line_ is given a widget here, so the methods below test multi_ before
    // touching either.
    if (multi_) {
        plain_ = static_cast<QPlainTextEdit *>(widget());
        plain_->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The base constructor turns tracking on for the outer widget only; the text area is a
        // widget of its own and would report moves only with a button held.
        plain_->viewport()->setMouseTracking(true);
        // Mouse moves over the text land on the viewport: pass them on as the box's own.
        QObject::connect(plain_, &QPlainTextEdit::textChanged, plain_, [this] {
            // textChanged also fires for setPlainText, so the flag keeps setText from running
            // Change twice.
            if (!settingText_ && Change) dispatch(Change);
        });
    } else {
        line_ = static_cast<QLineEdit *>(widget());
        // textEdited reports the user's edits and not setText calls, unlike the signal used for
        // the multi-line box.
        QObject::connect(line_, &QLineEdit::textEdited, line_, [this](const QString &) {
            if (!settingText_ && Change) dispatch(Change);
        });
    }
    setBackColor(0x80000005);
    setForeColor(0x80000008);
}

QString TextBox::Text() const
{
    if (multi_) {
        // The box holds line ends as CR LF, as the files do.
        QString t = plain_->toPlainText();
        // Qt returns single LF line ends, so "a", LF, "b" comes back as four characters rather
        // than three. Positions counted in this string therefore differ from positions in the
        // widget's document.
        t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return t;
    }
    return line_->text();
}

void TextBox::setText(const QString &t)
{
    QString text = t;
    // Cut before the comparison: with a limit of 3 and "abc" in the box, setting "abcdef" becomes
    // "abc" and counts as no change. The limit is not applied to a multi-line box.
    if (maxLength_ > 0 && !multi_) text = text.left(maxLength_);
    if (text == Text()) return;
    settingText_ = true;
    if (multi_) {
        QString shown = text;
        // The pairs must go before the lone CRs; the other way round, each CR LF would turn into
        // two line ends.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        plain_->setPlainText(shown);
    } else {
        line_->setText(text);
    }
    settingText_ = false;
    // Runs after the flag is down and the widget holds the text, so a handler may read Text or
    // call setText again.
    if (Change) dispatch(Change);
}

void TextBox::setLocked(bool l)
{
    locked_ = l;
    if (multi_)
        plain_->setReadOnly(l);
    else
        line_->setReadOnly(l);
}

void TextBox::setMaxLength(int n)
{
    maxLength_ = n;
    // Zero or less means no limit of our own, and the line edit goes back to 32767. A multi-line
    // box just remembers the number.
    if (!multi_) line_->setMaxLength(n > 0 ? n : 32767);
}

void TextBox::setAlignment(Alignment a)
{
    // Applies to a single-line box; a multi-line one ignores the call.
    if (!multi_) line_->setAlignment(qtAlign(a, true));
}

void TextBox::setBorder(bool b)
{
    if (multi_)
        plain_->setFrameStyle(b ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
    else
        line_->setFrame(b);
}

void TextBox::setScrollBars(bool horizontal, bool vertical)
{
    if (!multi_) return;
    plain_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    plain_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The horizontal bar decides the wrapping: with it, long lines run on and can be scrolled to;
    // without it, they wrap at the box's width so no text is out of reach.
    plain_->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TextBox::applyColors()
{
    Control::applyColors();
    widget()->setAutoFillBackground(true);
}

// ---- CheckBox -------------------------------------------------------------------------------

namespace {
// A click moves between ticked and unticked only; greyed comes from code alone.
class TwoStateCheckBox : public QCheckBox {
protected:
    // Anything but ticked becomes ticked, so a greyed box (2) goes to 1 on the first click and to
    // 0 on the second.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};
} // namespace

CheckBox::CheckBox(Container &parent, const QString &name)
    : Control(parent, name, new TwoStateCheckBox), box_(static_cast<QCheckBox *>(widget()))
{
    box_->setTristate(true);
    // The connection has the widget as its context and goes when the widget is deleted, so the
    // captured this is not used after that.
    QObject::connect(box_, &QCheckBox::stateChanged, box_, [this](int state) {
        if (setting_) return;
        const int v = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
        if (v == value_) return;
        value_ = v;
        if (Click) dispatch(Click);
    });
    // Our own Click is driven by the value, not by the press and release.
    setBackColor(0x8000000F);
    setForeColor(0x80000012);
}

void CheckBox::setValue(int v)
{
    // Throws before any state changes; the old value and tick remain.
    if (v < 0 || v > 2) throw rt::Error(rt::err::InvalidPropertyValue);
    if (v == value_) return;
    value_ = v;
    setting_ = true;
    box_->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    setting_ = false;
    // Last on purpose: a handler may unload the form, and nothing here touches the control
    // afterwards.
    if (Click) dispatch(Click);
}

void CheckBox::applyColors()
{
    Control::applyColors();
    // The box itself stays white with a dark tick, whatever the control's colours.
    QPalette pal = box_->palette();
    // The base call above has just put the control's own colours in Base and Text, so these have
    // to follow it.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, Qt::white);
        pal.setColor(group, QPalette::Text, Qt::black);
    }
    // Only Base is replaced for a disabled box; its Text keeps the control's foreground colour.
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    box_->setPalette(pal);
    box_->setAutoFillBackground(true);
}

QString CheckBox::Caption() const { return box_->text(); }
void CheckBox::setCaption(const QString &c) { box_->setText(c); }

// ---- OptionButton ---------------------------------------------------------------------------

OptionButton::OptionButton(Container &parent, const QString &name, int index)
    : Control(parent, name, new QRadioButton), button_(static_cast<QRadioButton *>(widget())), index_(index)
{
    // Also runs for a button that Qt unchecks because another under the same parent was chosen.
    // That one records false and stays silent; Click is for the button turned on.
    QObject::connect(button_, &QRadioButton::toggled, button_, [this](bool on) {
        if (setting_) return;
        value_ = on;
        if (on && Click) dispatch(Click);
    });
    setBackColor(0x8000000F);
    setForeColor(0x80000012);
}

void OptionButton::setValue(bool v)
{
    if (v == value_) return;
    value_ = v;
    // Without the flag, the toggled signal raised inside setChecked would run Click, and the last
    // line would run it again.
    setting_ = true;
    button_->setChecked(v);
    setting_ = false;
    // Turning a button off from code changes value_ but runs no handler.
    if (v && Click) dispatch(Click);
}

QString OptionButton::Caption() const { return button_->text(); }
void OptionButton::setCaption(const QString &c) { button_->setText(c); }

// ---- CommandButton --------------------------------------------------------------------------

CommandButton::CommandButton(Container &parent, const QString &name)
    : Control(parent, name, new QPushButton), button_(static_cast<QPushButton *>(widget()))
{
}

QString CommandButton::Caption() const { return button_->text(); }
void CommandButton::setCaption(const QString &c) { button_->setText(c); }

// ---- HScrollBar -----------------------------------------------------------------------------

HScrollBar::HScrollBar(Container &parent, const QString &name)
    : Control(parent, name, new QScrollBar(Qt::Horizontal)), bar_(static_cast<QScrollBar *>(widget()))
{
    bar_->setRange(min_, max_);
    // Needed for Scroll: without tracking, Qt holds valueChanged back until the thumb is let go.
    bar_->setTracking(true);
    QObject::connect(bar_, &QScrollBar::valueChanged, bar_, [this](int v) {
        if (setting_ || v == value_) return;
        value_ = v;
        // A held thumb means a drag, which runs Scroll for each new value. Arrow keys, arrow
        // buttons and clicks on the trough run Change at once.
        if (bar_->isSliderDown()) {
            if (Scroll) dispatch(Scroll);
        } else if (Change) {
            dispatch(Change);
        }
    });
    // Ends a drag with a Change, since the steps along the way ran Scroll alone.
    QObject::connect(bar_, &QScrollBar::sliderReleased, bar_, [this] {
        if (Change) dispatch(Change);
    });
}

void HScrollBar::setValue(int v)
{
    // Either of min_ and max_ may be the larger, so a range of 100 to 0 accepts 40 just as 0 to
    // 100 does.
    if (v < std::min(min_, max_) || v > std::max(min_, max_)) throw rt::Error(rt::err::InvalidPropertyValue);
    if (v == value_) return;
    value_ = v;
    setting_ = true;
    bar_->setValue(v);
    setting_ = false;
    if (Change) dispatch(Change);
}

void HScrollBar::setRange(int min, int max)
{
    min_ = min;
    max_ = max;
    // Narrowing the range can make Qt move the bar and emit valueChanged; the flag keeps that from
    // running Change.
    setting_ = true;
    bar_->setRange(std::min(min, max), std::max(min, max));
    setting_ = false;
    // Clamped by the same ordered limits as the bar, so the two agree: 80 in a new range of 0 to
    // 50 becomes 50.
    value_ = std::clamp(value_, std::min(min, max), std::max(min, max));
}

void HScrollBar::setSmallChange(int v) { bar_->setSingleStep(v); }
void HScrollBar::setLargeChange(int v) { bar_->setPageStep(v); }
int HScrollBar::SmallChange() const { return bar_->singleStep(); }
int HScrollBar::LargeChange() const { return bar_->pageStep(); }

// ---- PictureBox -----------------------------------------------------------------------------

class PictureSurface : public QWidget {
public:
    // Null until the PictureBox constructor fills it in, after the widget has been created;
    // painting does nothing before that.
    PictureBox *box = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!box) return;
        QPainter p(this);
        p.fillRect(rect(), fromBgr(box->BackColor()));
        // Bottom to top: background, the loaded picture, then what was drawn from code. Drawing
        // therefore never alters picture_, and Cls can wipe the drawing while the picture stays.
        if (!box->picture_.isNull()) p.drawImage(0, 0, box->picture_);
        if (!box->image_.isNull()) p.drawImage(0, 0, box->image_);
        if (box->border_) {
            p.setPen(QColor(0x40, 0x40, 0x40));
            // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so
            // the rectangle is cut by one to keep the right and bottom edges visible.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
};

PictureBox::PictureBox(Container &parent, const QString &name) : Control(parent, name, new PictureSurface)
{
    static_cast<PictureSurface *>(widget())->box = this;
    setBackColor(0x8000000F);
    setForeColor(0x80000012);
}

void PictureBox::setPicture(const QImage &img)
{
    picture_ = img;
    // The corner stays where it is and the size follows the picture, converted from pixels. A null
    // picture leaves the size alone.
    if (autoSize_ && !img.isNull()) Control::Move(Left(), Top(), toTwips(img.width()), toTwips(img.height()));
    widget()->update();
}

void PictureBox::setAutoSize(bool a)
{
    autoSize_ = a;
    if (a && !picture_.isNull()) Control::Move(Left(), Top(), toTwips(picture_.width()), toTwips(picture_.height()));
}

void PictureBox::setBorder(bool b)
{
    border_ = b;
    widget()->update();
}

// The border takes one pixel on each side, so a bordered widget 100 pixels wide reports 98 pixels,
// in twips.
int PictureBox::ScaleWidth() const { return toTwips(widget()->width() - (border_ ? 2 : 0)); }
int PictureBox::ScaleHeight() const { return toTwips(widget()->height() - (border_ ? 2 : 0)); }

void PictureBox::Move(int left, int top, int width, int height)
{
    Control::Move(left, top, width, height);
    // Carries the drawing over to a canvas of the new size, anchored at the top left; a smaller
    // box crops it. Without this, the next drawing call would find the sizes different and start
    // from a blank image.
    if (!image_.isNull() && image_.size() != widget()->size()) {
        QImage bigger(widget()->size(), QImage::Format_ARGB32_Premultiplied);
        bigger.fill(Qt::transparent);
        // The painter is a temporary and finishes at the end of this statement, before the canvas
        // is handed on.
        QPainter(&bigger).drawImage(0, 0, image_);
        image_ = bigger;
    }
}

void PictureBox::ensureImage()
{
    // Each drawing method calls this first. An image that already fits is kept with its contents;
    // otherwise a new transparent one replaces it.
    if (image_.size() != widget()->size()) {
        // At least 1 by 1, because a painter cannot work on an empty image.
        image_ = QImage(widget()->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
    }
}

void PictureBox::Cls()
{
    ensureImage();
    image_.fill(Qt::transparent);
    // The next Print starts from the top left again.
    currentX_ = currentY_ = 0;
    widget()->update();
}

namespace {
// Fractions of a pixel are kept, not rounded.
QPointF px(float x, float y) { return {x / kTwipsPerPixel, y / kTwipsPerPixel}; }
} // namespace

void PictureBox::Line(float x1, float y1, float x2, float y2, long color)
{
    ensureImage();
    QPainter p(&image_);
    // An invisible line draws nothing but still moves the current point to its end, where a
    // following Print begins.
    if (drawStyle_ != vbInvisible) {
        QPen pen(fromBgr(color), drawWidth_);
        p.setPen(pen);
        p.drawLine(px(x1, y1), px(x2, y2));
    }
    currentX_ = x2;
    currentY_ = y2;
    widget()->update();
}

void PictureBox::Box(float x1, float y1, float x2, float y2, long color, bool filled)
{
    ensureImage();
    QPainter p(&image_);
    // The two corners may be given in any order; a negative width or height is turned round here.
    const QRectF r = QRectF(px(x1, y1), px(x2, y2)).normalized();
    // A filled box is one solid area in color, without an outline and regardless of the fill
    // style. An unfilled one takes its inside from the fill settings and uses color for the
    // outline.
    if (filled) {
        p.fillRect(r, fromBgr(color));
    } else {
        if (fillStyle_ == vbFSSolid) p.fillRect(r, fromBgr(fillColor_));
        if (drawStyle_ != vbInvisible) {
            p.setPen(QPen(fromBgr(color), drawWidth_));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    currentX_ = x2;
    currentY_ = y2;
    widget()->update();
}

void PictureBox::Print(const QString &text)
{
    ensureImage();
    QPainter p(&image_);
    p.setFont(widget()->font());
    p.setPen(fromBgr(ForeColor()));
    const QPointF at = px(currentX_, currentY_);
    // The text starts at the current point. The rectangle is as large as the whole image, so the
    // image's edge is what cuts off long text.
    p.drawText(QRectF(at, QSizeF(image_.width(), image_.height())), Qt::AlignLeft | Qt::AlignTop, text);
    // Moves down by one line height and leaves currentX_ alone, so successive calls stack lines
    // under the same left edge.
    currentY_ += float(toTwips(p.fontMetrics().height()));
    widget()->update();
}

// ---- Shape ----------------------------------------------------------------------------------

class ShapeSurface : public QWidget {
public:
    Shape *shape = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!shape) return;
        QPainter p(this);
        // Relies on the numeric order of the shape kinds: those from vbShapeOval upwards are
        // smoothed, those below keep hard edges.
        p.setRenderHint(QPainter::Antialiasing, shape->kind_ >= vbShapeOval);
        // Half a pixel in on each side puts the outline on pixel centres and keeps it inside the
        // widget.
        QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const int kind = shape->kind_;
        if (kind == vbShapeSquare || kind == vbShapeCircle || kind == vbShapeRoundedSquare) {
            // The shorter side rules and the figure is centred: a 60 by 40 pixel widget, 59 by 39
            // after the inset, gives a side of 39.
            const qreal side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        QPainterPath path;
        if (kind == vbShapeOval || kind == vbShapeCircle)
            path.addEllipse(r);
        else if (kind == vbShapeRoundedRectangle || kind == vbShapeRoundedSquare)
            path.addRoundedRect(r, r.width() / 10, r.height() / 10);
        else
            path.addRect(r);
        // Background, then fill, then outline, each over the one before. With neither of the first
        // two, what lies behind the shape shows inside it.
        if (shape->opaque_) p.fillPath(path, fromBgr(shape->BackColor()));
        if (shape->fillStyle_ == vbFSSolid) p.fillPath(path, fromBgr(shape->fillColor_));
        p.setPen(fromBgr(shape->borderColor_));
        p.drawPath(path);
    }
};

Shape::Shape(Container &parent, const QString &name, ShapeKind kind) : Control(parent, name, new ShapeSurface), kind_(kind)
{
    static_cast<ShapeSurface *>(widget())->shape = this;
    // Clicks and moves go to whatever lies under the shape.
    setMouseTransparent(true);
}

void Shape::setBorderColor(long c)
{
    borderColor_ = c;
    widget()->update();
}

void Shape::setFill(int fillStyle, long fillColor)
{
    fillStyle_ = fillStyle;
    fillColor_ = fillColor;
    widget()->update();
}

void Shape::setBackOpaque(bool opaque, long backColor)
{
    opaque_ = opaque;
    // The colour is stored even when opaque is false; painting just does not use it then.
    setBackColor(backColor);
    widget()->update();
}

// ---- Line -----------------------------------------------------------------------------------

class LineSurface : public QWidget {
public:
    LineControl *line = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!line) return;
        QPainter p(this);
        p.setPen(fromBgr(line->color_));
        // The end points are in the container's coordinates, while painting starts at the widget's
        // own corner. In pixels, a line from (30,10) to (10,20) has its corner at (10,10) and is
        // drawn from (20,0) to (0,10), so its slope survives.
        const int ox = toPixels(std::min(line->x1_, line->x2_));
        const int oy = toPixels(std::min(line->y1_, line->y2_));
        p.drawLine(toPixels(line->x1_) - ox, toPixels(line->y1_) - oy, toPixels(line->x2_) - ox, toPixels(line->y2_) - oy);
    }
};

LineControl::LineControl(Container &parent, const QString &name, int x1, int y1, int x2, int y2, long color)
    : Control(parent, name, new LineSurface), x1_(x1), y1_(y1), x2_(x2), y2_(y2), color_(color)
{
    static_cast<LineSurface *>(widget())->line = this;
    setMouseTransparent(true);
    // The extra pixel each way gives a level or upright line a widget that is not zero high or
    // wide, which would show nothing.
    Move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + kTwipsPerPixel, std::abs(y2 - y1) + kTwipsPerPixel);
}

// ---- ListBox --------------------------------------------------------------------------------

ListBox::ListBox(Container &parent, const QString &name)
    : Control(parent, name, new QListWidget), list_(static_cast<QListWidget *>(widget()))
{
    list_->viewport()->setMouseTracking(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int) {
        // While code changes the list, it sets index_ itself and this must stay out of the way.
        if (!setting_) syncIndexFromWidget();
    });
    setBackColor(0x80000005);
    setForeColor(0x80000008);
}

void ListBox::syncIndexFromWidget()
{
    const int row = list_->currentRow();
    // Qt can report a row that index_ already holds; that is no new selection and runs no Click.
    if (row == index_) return;
    index_ = row;
    if (Click) dispatch(Click);
}

int ListBox::ListCount() const { return list_->count(); }

QString ListBox::List(int index) const
{
    if (index < 0 || index >= list_->count()) {
        // -1 is the index when nothing is selected, so reading the selected entry of such a list
        // gives an empty string instead of an error.
        if (index == -1) return QString();
        throw rt::Error(381, QStringLiteral("Invalid property array index"));
    }
    return list_->item(index)->text();
}

void ListBox::setListIndex(int index)
{
    // -1 is allowed and removes the selection.
    if (index < -1 || index >= list_->count()) throw rt::Error(380);
    if (index == index_) return;
    index_ = index;
    setting_ = true;
    if (index < 0) {
        list_->setCurrentRow(-1);
        // Qt keeps the current row and the selected rows apart, so clearing one does not ensure
        // the other is clear.
        list_->clearSelection();
    } else {
        list_->setCurrentRow(index);
    }
    setting_ = false;
    if (Click) dispatch(Click);
}

void ListBox::AddItem(const QString &item)
{
    if (sorted_) {
        // Looks for the first entry that sorts after the new one, ignoring case. Equal entries are
        // passed over: "apple" added to "Apple" and "pear" lands at 1, behind its equal.
        int at = 0;
        while (at < list_->count() && QString::compare(list_->item(at)->text(), item, Qt::CaseInsensitive) <= 0) ++at;
        AddItem(item, at);
        return;
    }
    AddItem(item, list_->count());
}

void ListBox::AddItem(const QString &item, int index)
{
    // An index equal to the count is valid and appends.
    if (index < 0 || index > list_->count()) throw rt::Error(5);
    holdRedraw();
    setting_ = true;
    list_->insertItem(index, item);
    // An entry put at or above the selected one pushes it down: with index_ 2, an insertion at 1
    // makes it 3. The same entry stays selected, so no Click runs. With nothing selected, index_
    // is -1 and the test fails.
    if (index_ >= index) ++index_, list_->setCurrentRow(index_);
    setting_ = false;
}

void ListBox::RemoveItem(int index)
{
    if (index < 0 || index >= list_->count()) throw rt::Error(5);
    setting_ = true;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list_->takeItem(index);
    // Removing the selected entry leaves none selected; removing one above it moves it up, so
    // index_ 3 becomes 2 when entry 1 goes.
    if (index_ == index)
        index_ = -1;
    else if (index_ > index)
        --index_;
    // Qt may have moved its current row to a neighbour during the removal; this puts it back in
    // line with index_, still without a Click.
    list_->setCurrentRow(index_);
    if (index_ < 0) list_->clearSelection();
    setting_ = false;
}

void ListBox::Clear()
{
    setting_ = true;
    list_->clear();
    // The selection goes with the entries, and no Click tells of it.
    index_ = -1;
    setting_ = false;
}

void ListBox::setMultiSelect(bool m)
{
    list_->setSelectionMode(m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool ListBox::Selected(int index) const
{
    if (index < 0 || index >= list_->count()) throw rt::Error(381, QStringLiteral("Invalid property array index"));
    return list_->item(index)->isSelected();
}

void ListBox::setSelected(int index, bool s)
{
    if (index < 0 || index >= list_->count()) throw rt::Error(381, QStringLiteral("Invalid property array index"));
    // Changes the highlight alone: the current row, and with it index_, stays as it is.
    list_->item(index)->setSelected(s);
}

int ListBox::TopIndex() const
{
    // Takes the entry found just inside the top left corner; an empty list gives 0, not -1.
    const QListWidgetItem *top = list_->itemAt(2, 2);
    return top ? list_->row(top) : 0;
}

void ListBox::setTopIndex(int index)
{
    // An index outside the list is ignored here, where the other indexed calls throw.
    if (index >= 0 && index < list_->count()) list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
}

void ListBox::setList(int index, const QString &text)
{
    if (index < 0 || index >= list_->count()) throw rt::Error(381, QStringLiteral("Invalid property array index"));
    list_->item(index)->setText(text);
}

int ListBox::ItemHeight() const
{
    if (list_->count() > 0) {
        // Asks for the first row and takes its height for the whole list.
        const int h = list_->sizeHintForRow(0);
        if (h > 0) return h;
    }
    // An empty list: measure an entry of a list like it.
    QListWidget probe;
    probe.setFont(list_->font());
    probe.addItem(QStringLiteral("Xg"));
    // At least 1, so a caller can divide by it.
    return std::max(1, probe.sizeHintForRow(0));
}

int ListBox::ClientWidth() const { return list_->contentsRect().width(); }
int ListBox::ClientHeight() const { return list_->contentsRect().height(); }

void ListBox::setHorizontalScrollBar(bool shown)
{
    list_->setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ListBox::setLargeList(bool large)
{
    large_ = large;
    // Lets Qt measure one entry and use its size for all, and lay entries out in batches, instead
    // of measuring and placing thousands at once.
    list_->setUniformItemSizes(large);
    list_->setLayoutMode(large ? QListView::Batched : QListView::SinglePass);
}

// A large list that gets an entry stops redrawing for a moment: a run of additions, with events
// processed between them, then costs a few redraws instead of one per entry.
void ListBox::holdRedraw()
{
    if (!large_) return;
    if (!redraw_) {
        // Created on first use and owned by the list, which deletes it.
        redraw_ = new QTimer(list_);
        redraw_->setSingleShot(true);
        redraw_->setInterval(40);
        QObject::connect(redraw_, &QTimer::timeout, list_, [this] { list_->setUpdatesEnabled(true); });
    }
    // A running timer is not restarted: otherwise a steady run of additions less than 40 ms apart
    // would keep the list frozen until it ended. As it is, updates come back on the first timeout
    // the event loop handles, and the next addition holds them again.
    if (redraw_->isActive()) return;
    list_->setUpdatesEnabled(false);
    redraw_->start();
}

void ListBox::applyColors()
{
    Control::applyColors();
    list_->setAutoFillBackground(true);
}

// ---- FileListBox ----------------------------------------------------------------------------

FileListBox::FileListBox(Container &parent, const QString &name) : ListBox(parent, name) {}

void FileListBox::setPath(const QString &folder)
{
    const QFileInfo fi(folder);
    // A missing folder or a plain file throws before path_ changes, so the list keeps showing the
    // former folder.
    if (!fi.exists() || !fi.isDir()) throw rt::Error(rt::err::PathNotFound);
    path_ = QDir::cleanPath(fi.absoluteFilePath());
    Refresh();
}

void FileListBox::setPattern(const QString &p)
{
    pattern_ = p;
    // A pattern set before any folder is only remembered; setPath then applies it.
    if (!path_.isEmpty()) Refresh();
}

void FileListBox::Refresh()
{
    QStringList names;
    if (!path_.isEmpty()) {
        QDir dir(path_);
        // "*.txt;*.ini" becomes two filters and a name matching either is listed. An empty pattern
        // gives no filters, which lists all files. "*.*" is widened below because Qt takes it
        // literally and would miss names without a dot.
        QStringList filters = pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (auto &f : filters)
            if (f == QLatin1String("*.*")) f = QStringLiteral("*");
        dir.setNameFilters(filters);
        dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
        names = dir.entryList();
    }
    // Ascending order by character codes, so a binary search over the list finds every name.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseSensitive) < 0; });
    // Refilling drops the selection without running Click, even if the same file is still in the
    // list. An empty path_ arrives here with no names and empties the list.
    setting_ = true;
    list_->clear();
    list_->addItems(names);
    index_ = -1;
    setting_ = false;
}

// ---- Program-wide ---------------------------------------------------------------------------

void DoEvents()
{
    // Handlers run inside this call, so on return a caller may find values changed or its own form
    // unloaded.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int SystemScrollBarWidth()
{
    // In pixels, unlike the screen sizes below, which are in twips.
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int Screen::Width()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a screen, a size of 1024 by 768 pixels is assumed.
    return toTwips(s ? s->geometry().width() : 1024);
}

int Screen::Height()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return toTwips(s ? s->geometry().height() : 768);
}

namespace {
std::function<void()> &endHandler()
{
    // Created on the first call, so it can be used at any point of start-up.
    static std::function<void()> h;
    return h;
}
bool ended = false;
} // namespace

void End()
{
    // Set before anything else, so that the handler, and loops that check endRequested, already
    // see it.
    ended = true;
    if (endHandler()) {
        // An installed handler takes the place of the default ending below: windows stay up and
        // the event loop runs on unless it acts on them.
        endHandler()();
        return;
    }
    // Every window closes with the program; the event loops all stop.
    for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
    // Asks the event loops to stop once control is back in them. End itself returns, so the code
    // after a call to it still runs.
    QCoreApplication::exit(0);
}

void setEndHandler(std::function<void()> h) { endHandler() = std::move(h); }
bool endRequested() { return ended; }
// The flag stays up after End until this is called.
void resetEndRequested() { ended = false; }

} // namespace forms

/*
 * Paints picture boxes, shapes and lines with QPainter on small widgets that point back to their
 * control. A picture box draws into image_, a transparent layer kept between repaints; the drawing
 * calls end in drawn(), which posts one event to the widget. When the event loop delivers it,
 * showIfChanged() compares image_ with shown_ and asks for a repaint only on a difference. Shapes
 * and lines keep no image and are painted from their fields each time.
 */
#include "forms/drawing.h"

#include "forms/timer.h"
#include "forms/units.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cstring>

namespace forms {

// ---- PictureBox -----------------------------------------------------------------------------

class PictureSurface : public QWidget {
public:
    PictureBox *box = nullptr;

protected:
    bool event(QEvent *e) override
    {
        // Posted after a drawing (drawn()): the handler's drawings are done.
        if (e->type() == quietEventType()) {
            if (box) box->showIfChanged();
            return true;
        }
        return QWidget::event(e);
    }

    // The layers go from back to front: back colour, picture_, image_, border. image_ is
    // transparent where nothing was drawn, so the picture shows through it, and the border covers
    // the outermost pixels of both.
    void paintEvent(QPaintEvent *) override
    {
        if (!box) return;
        QPainter p(this);
        p.fillRect(rect(), fromBgr(box->BackColor()));
        if (!box->picture_.isNull()) p.drawImage(0, 0, box->picture_);
        if (!box->image_.isNull()) p.drawImage(0, 0, box->image_);
        if (box->border_) {
            p.setPen(QColor(0x40, 0x40, 0x40));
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

// A border takes one pixel on each side: a widget 100 pixels wide reports 98 pixels in twips with
// a border and 100 without.
int PictureBox::ScaleWidth() const { return toTwips(widget()->width() - (border_ ? 2 : 0)); }
int PictureBox::ScaleHeight() const { return toTwips(widget()->height() - (border_ ? 2 : 0)); }

void PictureBox::Move(int left, int top, int width, int height)
{
    Control::Move(left, top, width, height);
    // Drawings survive a change of size because they are copied here; ensureImage() would
    // otherwise find the old size and start a blank image. A smaller size cuts off what lies
    // outside it.
    if (!image_.isNull() && image_.size() != widget()->size()) {
        QImage bigger(widget()->size(), QImage::Format_ARGB32_Premultiplied);
        bigger.fill(Qt::transparent);
        QPainter(&bigger).drawImage(0, 0, image_);
        image_ = bigger;
    }
}

// Every drawing method calls this before it opens a painter. The minimum of one pixel keeps the
// image valid, as a null image can't be painted on: a widget of 0 by 20 pixels gets an image of 1
// by 20.
void PictureBox::ensureImage()
{
    if (image_.size() != widget()->size()) {
        image_ = QImage(widget()->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
    }
}

void PictureBox::Cls()
{
    ensureImage();
    image_.fill(Qt::transparent);
    currentX_ = currentY_ = 0;
    drawn();
}

void PictureBox::drawn()
{
    // Cls, Box and Print called in one handler post a single event, since the flag stays set until
    // showIfChanged() runs.
    if (checkPosted_) return;
    checkPosted_ = true;
    QCoreApplication::postEvent(widget(), new QEvent(quietEventType()));
}

void PictureBox::showIfChanged()
{
    // Cleared before the early return below; otherwise an unchanged image would stop all later
    // drawings from posting their check.
    checkPosted_ = false;
    // A drawing that leaves every pixel as the screen shows it (the position bar drawn again at the
    // same length, ten times a second) asks for no repaint.
    if (shown_.size() == image_.size() && shown_.format() == image_.format()) {
        if (shown_ == image_) return;
        // Equal size and format make the byte counts equal, so the pixels can be copied into the
        // buffer that shown_ already has.
        std::memcpy(shown_.bits(), image_.constBits(), std::size_t(image_.sizeInBytes()));
    } else {
        // A deep copy: plain assignment would share the pixels, and the next drawing would first
        // have to duplicate them.
        shown_ = image_.copy();
    }
    widget()->update();
}

namespace {
// Stays in floating point, so a position between two pixels isn't rounded here.
QPointF px(float x, float y) { return {x / kTwipsPerPixel, y / kTwipsPerPixel}; }
} // namespace

void PictureBox::Line(float x1, float y1, float x2, float y2, long color)
{
    ensureImage();
    QPainter p(&image_);
    if (drawStyle_ != vbInvisible) {
        QPen pen(fromBgr(color), drawWidth_);
        p.setPen(pen);
        p.drawLine(px(x1, y1), px(x2, y2));
    }
    // The end point becomes the current position even when vbInvisible draws nothing; Print starts
    // from there.
    currentX_ = x2;
    currentY_ = y2;
    drawn();
}

void PictureBox::Box(float x1, float y1, float x2, float y2, long color, bool filled)
{
    ensureImage();
    QPainter p(&image_);
    // The two corners may come in any order; normalized() makes width and height positive.
    const QRectF r = QRectF(px(x1, y1), px(x2, y2)).normalized();
    if (filled) {
        p.fillRect(r, fromBgr(color));
    } else {
        if (fillStyle_ == vbFSSolid) p.fillRect(r, fromBgr(fillColor_));
        if (drawStyle_ != vbInvisible) {
            p.setPen(QPen(fromBgr(color), drawWidth_));
            // A one-pixel outline reaches one pixel past the rectangle's width and height. For a
            // box 10 pixels wide at 0, the reduced rectangle keeps it on columns 0 to 9, the ones
            // a fill covers.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    currentX_ = x2;
    currentY_ = y2;
    drawn();
}

void PictureBox::Print(const QString &text)
{
    ensureImage();
    QPainter p(&image_);
    p.setFont(widget()->font());
    p.setPen(fromBgr(ForeColor()));
    const QPointF at = px(currentX_, currentY_);
    p.drawText(QRectF(at, QSizeF(image_.width(), image_.height())), Qt::AlignLeft | Qt::AlignTop, text);
    // Only Y advances, by one line height, so the next Print starts below at the same X.
    currentY_ += float(toTwips(p.fontMetrics().height()));
    drawn();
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
        // Relies on the order of ShapeKind: the curved kinds are 2 to 5, while rectangle and
        // square keep hard edges.
        p.setRenderHint(QPainter::Antialiasing, shape->kind_ >= vbShapeOval);
        // Half a pixel inwards puts the outline on pixel centres, so it isn't cut off at the
        // widget's edge.
        QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const int kind = shape->kind_;
        if (kind == vbShapeSquare || kind == vbShapeCircle || kind == vbShapeRoundedSquare) {
            // The largest centred square: a widget of 40 by 20 pixels leaves 39 by 19, so the side
            // is 19 and x runs from 10.5 to 29.5.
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
        if (shape->opaque_) p.fillPath(path, fromBgr(shape->BackColor()));
        if (shape->fillStyle_ == vbFSSolid) p.fillPath(path, fromBgr(shape->fillColor_));
        p.setPen(fromBgr(shape->borderColor_));
        p.drawPath(path);
    }
};

Shape::Shape(Container &parent, const QString &name, ShapeKind kind) : Control(parent, name, new ShapeSurface), kind_(kind)
{
    static_cast<ShapeSurface *>(widget())->shape = this;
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
        // The widget's corner lies at the smaller x and y of the two ends. In pixels, a line from
        // (5, 20) to (15, 8) has its origin at (5, 8) and is drawn from (0, 12) to (10, 0).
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
    // The extra pixel leaves room for the end point and keeps a horizontal or vertical line's
    // widget from having no thickness.
    Move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + kTwipsPerPixel, std::abs(y2 - y1) + kTwipsPerPixel);
}

} // namespace forms

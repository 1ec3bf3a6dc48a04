#include "media/LineBox.h"

#include "forms/controls.h"
#include "forms/units.h"
#include "platform/direct_screen.h"

#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The screen shows the drawing at most this often (two granules of the timers' clock); the frames
// may come faster. The refresh ticks on the timers' clock, in the same wake-up as the frames.
constexpr int kRefreshMs = 2 * forms::kTimerGranuleMs;

// The points kept for the next refresh of a directly written box, and the runs of one colour among
// them: a refresh holds two frames of eight lines, some 2,500 points. Beyond either the refresh
// sends the image's pixels in the changed rectangle instead.
constexpr std::size_t kMostPoints = 16384;
constexpr std::size_t kMostRuns = 256;

QRgb rgbOf(long bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

long bgrOf(QRgb c) { return long(qRed(c)) | (long(qGreen(c)) << 8) | (long(qBlue(c)) << 16); }

} // namespace

class LineBoxSurface : public QWidget {
public:
    explicit LineBoxSurface(forms::Container &parent, const QString &name)
        : refresh(parent, name + QStringLiteral("Refresh"), kRefreshMs, false)
    {
        refresh.Tick = [this] { showChanges(); };
        // A refresh only brings the screen up to date: nothing a handler reads changes.
        refresh.setTicksAreNews(false);
    }
    LineBox *box = nullptr;
    forms::Timer refresh;
    // The pixels changed since the last repaint: left, top, right, bottom (inclusive); empty when
    // right < left.
    int dirtyLeft = 0, dirtyTop = 0, dirtyRight = -1, dirtyBottom = -1;

    // Written directly: the screen, and since the last refresh the pixels that the lines set (x, y
    // pairs) in runs of one colour, unless the whole changed rectangle is to go.
    struct Run {
        QRgb colour;
        std::size_t start; // the run's first point
    };
    std::unique_ptr<platform::DirectScreen> screen;
    bool screenSought = false;
    std::vector<qint16> xy;
    std::vector<Run> runs;
    bool sendRectangle = false;

    void attach(std::unique_ptr<platform::DirectScreen> s)
    {
        screenSought = true;
        screen = std::move(s);
        if (!screen) {
            setAttribute(Qt::WA_PaintOnScreen, false);
            return;
        }
        xy.reserve(2 * kMostPoints);
        runs.reserve(kMostRuns);
        sendRectangle = true;
        // With a window of its own the box paints straight onto it; the server keeps the pixels
        // until the box paints again.
        if (testAttribute(Qt::WA_NativeWindow)) {
            setAttribute(Qt::WA_PaintOnScreen);
            setAttribute(Qt::WA_NoSystemBackground);
        }
    }

    // Whether the next line's points (at most n) are kept for the refresh; when they would not
    // fit, the refresh sends the changed rectangle instead.
    bool keepsPoints(QRgb colour, int n)
    {
        if (!screen || sendRectangle) return false;
        if (xy.size() + 2 * std::size_t(n) > 2 * kMostPoints || (runs.size() == kMostRuns && runs.back().colour != colour)) {
            dropPoints();
            sendRectangle = true;
            return false;
        }
        if (runs.empty() || runs.back().colour != colour) runs.push_back({colour, xy.size() / 2});
        return true;
    }
    void dropPoints()
    {
        xy.clear();
        runs.clear();
    }

    // Asks for a repaint of the pixels at the next refresh; the refresh keeps running while the
    // drawing goes on.
    void touch(int left, int top, int right, int bottom)
    {
        if (dirtyRight < dirtyLeft) {
            dirtyLeft = left;
            dirtyTop = top;
            dirtyRight = right;
            dirtyBottom = bottom;
        } else {
            dirtyLeft = std::min(dirtyLeft, left);
            dirtyTop = std::min(dirtyTop, top);
            dirtyRight = std::max(dirtyRight, right);
            dirtyBottom = std::max(dirtyBottom, bottom);
        }
        if (!refresh.Enabled()) refresh.setEnabled(true);
    }
    void touchAll()
    {
        touch(0, 0, width() - 1, height() - 1);
        dropPoints();
        sendRectangle = true;
    }

    QPaintEngine *paintEngine() const override
    {
        return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        if (!box) return;
        const QRect r = e->rect() & rect();
        if (screen) {
            screen->putImage(box->image_, r);
            screen->flush();
            return;
        }
        QPainter p(this);
        p.drawImage(r.topLeft(), box->image_, r);
    }

    void showEvent(QShowEvent *e) override
    {
        if (!screenSought) seekScreen();
        QWidget::showEvent(e);
    }

    bool event(QEvent *e) override
    {
        // A window made anew (the box moved to another top window) needs a writer of its own.
        if (e->type() == QEvent::WinIdChange && screen && !seeking_ && internalWinId() && testAttribute(Qt::WA_NativeWindow)) {
            seekScreen();
            touchAll();
        }
        return QWidget::event(e);
    }

private:
    bool seeking_ = false;
    void seekScreen()
    {
        // Making the window raises WinIdChange inside.
        seeking_ = true;
        attach(platform::directScreen(this));
        seeking_ = false;
    }

    void showChanges()
    {
        if (dirtyRight >= dirtyLeft) {
            // Only what changed goes to the screen.
            const QRect changed(QPoint(dirtyLeft, dirtyTop), QPoint(dirtyRight, dirtyBottom));
            dirtyRight = dirtyLeft - 1;
            if (!screen) {
                update(changed);
                return;
            }
            // A hidden box sends nothing: the window system asks for all of it when it shows.
            if (isVisible()) {
                if (sendRectangle) {
                    screen->putImage(box->image_, changed);
                } else {
                    for (std::size_t i = 0; i < runs.size(); ++i) {
                        const std::size_t end = i + 1 < runs.size() ? runs[i + 1].start : xy.size() / 2;
                        screen->points(runs[i].colour, xy.data() + 2 * runs[i].start, int(end - runs[i].start));
                    }
                }
                screen->flush();
            }
            dropPoints();
            sendRectangle = false;
        } else {
            refresh.setEnabled(false);
        }
    }
};

LineBox::LineBox(forms::Container &parent, const QString &name)
    : forms::Control(parent, name, new LineBoxSurface(parent, name)), surface_(static_cast<LineBoxSurface *>(widget()))
{
    surface_->box = this;
    surface_->setAttribute(Qt::WA_OpaquePaintEvent);
    resizeImage();
}

void LineBox::setScreen(std::unique_ptr<platform::DirectScreen> screen)
{
    surface_->attach(std::move(screen));
    changed();
}

void LineBox::Move(int left, int top, int width, int height)
{
    forms::Control::Move(left, top, width, height);
    resizeImage();
}

void LineBox::setBackColor(long bgr)
{
    forms::Control::setBackColor(bgr);
    if (!image_.isNull() && image_.size() == surface_->size()) return;
    resizeImage();
}

void LineBox::resizeImage()
{
    const QSize size = surface_->size().expandedTo(QSize(1, 1));
    if (image_.size() == size) return;
    QImage bigger(size, QImage::Format_RGB32);
    bigger.fill(rgbOf(BackColor()));
    if (!image_.isNull()) QPainter(&bigger).drawImage(0, 0, image_);
    image_ = bigger;
    changed();
}

void LineBox::changed()
{
    if (surface_) surface_->touchAll();
}

void LineBox::Cls()
{
    image_.fill(rgbOf(BackColor()));
    changed();
}

void LineBox::Line(int x1, int y1, int x2, int y2, long colour)
{
    using forms::toPixels;
    int x = toPixels(x1), y = toPixels(y1);
    const int xEnd = toPixels(x2), yEnd = toPixels(y2);
    const int w = image_.width(), h = image_.height();
    const QRgb c = rgbOf(colour);
    uchar *bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();

    const int left = std::max(0, std::min(x, xEnd)), right = std::min(w - 1, std::max(x, xEnd));
    const int top = std::max(0, std::min(y, yEnd)), bottom = std::min(h - 1, std::max(y, yEnd));
    if (left > right || top > bottom) return; // wholly outside the box
    if (surface_) surface_->touch(left, top, right, bottom);

    // Bresenham's line, each pixel clipped to the image.
    const int dx = std::abs(xEnd - x), sx = x < xEnd ? 1 : -1;
    const int dy = -std::abs(yEnd - y), sy = y < yEnd ? 1 : -1;
    int err = dx + dy;
    std::vector<qint16> *points = surface_ && surface_->keepsPoints(c, std::max(dx, -dy) + 1) ? &surface_->xy : nullptr;
    for (;;) {
        if (x >= 0 && x < w && y >= 0 && y < h) {
            reinterpret_cast<QRgb *>(bits + y * stride)[x] = c;
            if (points) {
                points->push_back(qint16(x));
                points->push_back(qint16(y));
            }
        }
        if (x == xEnd && y == yEnd) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

long LineBox::Point(int x, int y) const
{
    const int px = forms::toPixels(x), py = forms::toPixels(y);
    if (px < 0 || py < 0 || px >= image_.width() || py >= image_.height()) return -1;
    return bgrOf(image_.pixel(px, py));
}

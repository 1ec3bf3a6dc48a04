#pragma once
// A widget's own window on the display server, written to directly: the pixels of an image, and
// runs of single points in one colour, with no toolkit repaint in between (no copy into the top
// window's backing store, no wait for the server before painting, no flush of a region). For a
// picture that changes a few hundred pixels many times a second.
#include <QtGlobal>
#include <QRgb>
#include <memory>

class QImage;
class QRect;
class QWidget;

namespace platform {

class DirectScreen {
public:
    virtual ~DirectScreen() = default;
    // The image's pixels in r (clipped to the image) at the same place in the window; the image is
    // QImage::Format_RGB32.
    virtual void putImage(const QImage &image, const QRect &r) = 0;
    // count points in one colour; xy holds the pixels' x and y in pairs.
    virtual void points(QRgb colour, const qint16 *xy, int count) = 0;
    // Sends what was written to the server.
    virtual void flush() = 0;
};

// Gives the widget a window of its own (its parents and siblings are not made native) and a writer
// to it. Null when the program does not run on X11 or when the window's pixels are not 32 bits of
// 0x00RRGGBB in the machine's byte order (the widget then paints as any other).
std::unique_ptr<DirectScreen> directScreen(QWidget *w);

} // namespace platform

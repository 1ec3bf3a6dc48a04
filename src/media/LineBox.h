#pragma once
// The picture box of the visualisation: straight lines drawn in twips into the box's own image,
// clipped to it, with nothing allocated per line, and shown on the screen every other granule of
// the timers' clock (the image is exact at once; the screen catches up within one refresh).
//
// On X11 the box has a window of its own that it writes to directly: a refresh sends the pixels
// that the lines set since the last one, as points in their colours and in the order drawn, and a
// clearing of the box or a repaint that the window system asks for sends the image's pixels. The
// toolkit's repaint of the window (a copy of the picture into the window's backing store, a wait
// for the server and a flush) is left out.
#include "forms/control.h"

#include <QImage>
#include <memory>

namespace platform {
class DirectScreen;
}

class LineBoxSurface;

class LineBox : public forms::Control {
public:
    LineBox(forms::Container &parent, const QString &name);

    // Clears the whole box to its background colour.
    void Cls();
    // A line one pixel wide from (x1, y1) to (x2, y2), twips from the box's top-left corner, both
    // ends included; parts outside the box are clipped. colour: &H00BBGGRR&.
    void Line(int x1, int y1, int x2, int y2, long colour);

    void Move(int left, int top, int width, int height) override;
    void setBackColor(long bgr) override;

    // The drawing as it stands, one pixel per 15 twips.
    const QImage &image() const { return image_; }
    // The colour (&H00BBGGRR&) of the pixel that holds the point (twips); -1 outside the box.
    long Point(int x, int y) const;

    // Writes the box's pixels to the screen through this writer from now on (the box finds its own
    // when it is first shown on X11).
    void setScreen(std::unique_ptr<platform::DirectScreen> screen);

private:
    friend class LineBoxSurface;
    void resizeImage();
    void changed();
    LineBoxSurface *surface_;
    QImage image_;
};

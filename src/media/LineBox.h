#pragma once
// The picture box of the visualisation: straight lines drawn in twips into the box's own image,
// clipped to it, with nothing allocated per line, and shown on the screen every other granule of
// the timers' clock (the image is exact at once; the screen catches up within one refresh).
#include "forms/control.h"

#include <QImage>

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

private:
    friend class LineBoxSurface;
    void resizeImage();
    void changed();
    LineBoxSurface *surface_;
    QImage image_;
};

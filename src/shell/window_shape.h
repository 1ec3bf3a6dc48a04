#pragma once
// The main window's outline, cut from its background picture.
#include "shell/region.h"

#include <QImage>
#include <QRegion>
#include <optional>
#include <vector>

// The runs of pixels that are exactly the transparent colour (&H00BBGGRR&), row by row from the
// top and within a row from left to right, each as a rectangle one pixel high. A near colour is
// no match.
std::vector<shape::Rect> TransparentRuns(const QImage &picture, long transparentColour);

// The picture's whole rectangle less every run of the transparent colour. No region for a picture
// that has no pixels or that is 32,766 pixels or more wide or high.
std::optional<shape::Region> MakeTransparentRegion(const QImage &picture, long transparentColour);

// The region as the window system takes it.
QRegion toQRegion(const shape::Region &region);

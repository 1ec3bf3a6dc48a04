#pragma once
// The main window's outline, cut from its background picture.
#include <QImage>
#include <QRegion>

// The picture's whole rectangle less every horizontal run of pixels that are exactly the
// transparent colour (&H00BBGGRR&); a near colour stays part of the window.
QRegion MakeTransparentRegion(const QImage &picture, long transparentColour);

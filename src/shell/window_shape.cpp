#include "shell/window_shape.h"

#include <QRect>
#include <algorithm>

namespace {
// The scan counts in 16 bits; a picture this large is not shaped.
constexpr int kMaxSide = 32766;

bool scannable(const QImage &picture)
{
    return !picture.isNull() && picture.width() < kMaxSide && picture.height() < kMaxSide;
}

// A pixel as the colour value &H00BBGGRR&.
long bgrOf(QRgb p)
{
    return long(qRed(p)) | (long(qGreen(p)) << 8) | (long(qBlue(p)) << 16);
}
} // namespace

std::vector<shape::Rect> TransparentRuns(const QImage &picture, long transparentColour)
{
    std::vector<shape::Rect> runs;
    if (!scannable(picture)) return runs;
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        // The point just past the right edge lies outside the picture and matches no colour, so
        // a run ends there at the latest.
        const auto matches = [&](int x) { return x < w && bgrOf(row[x]) == transparentColour; };
        int x = 0;
        while (x <= w) {
            while (x <= w && !matches(x)) ++x;
            const int s = x;
            while (x <= w && matches(x)) ++x;
            if (s < x) runs.push_back({s, y, x, y + 1});
            ++x; // past the pixel that ended the run
        }
    }
    return runs;
}

std::optional<shape::Region> MakeTransparentRegion(const QImage &picture, long transparentColour)
{
    if (!scannable(picture)) return std::nullopt;
    shape::Region region(shape::Rect{0, 0, picture.width(), picture.height()});
    for (const shape::Rect &run : TransparentRuns(picture, transparentColour)) region.subtract(run);
    return region;
}

QRegion toQRegion(const shape::Region &region)
{
    // QRegion takes a list of rectangles whole only in its own banded order; the union of the
    // rectangles one by one needs none.
    std::vector<shape::Rect> rects = region.rects();
    std::sort(rects.begin(), rects.end(),
              [](const shape::Rect &a, const shape::Rect &b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    QRegion out;
    for (const shape::Rect &r : rects) out += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return out;
}

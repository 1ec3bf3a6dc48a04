#include "shell/window_shape.h"

#include "forms/units.h"

#include <vector>

QRegion MakeTransparentRegion(const QImage &picture, long transparentColour)
{
    if (picture.isNull()) return {};
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = forms::fromBgr(transparentColour).rgb() | 0xFF000000u;
    const int w = img.width();
    const int h = img.height();
    // Row by row from the top, and within a row from left to right: the runs come out in the
    // banded order that QRegion takes whole.
    std::vector<QRect> holes;
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        int x = 0;
        while (x < w) {
            while (x < w && (row[x] | 0xFF000000u) != key) ++x;
            const int s = x;
            while (x < w && (row[x] | 0xFF000000u) == key) ++x;
            if (s < x) holes.emplace_back(s, y, x - s, 1);
            ++x;
        }
    }
    QRegion cut;
    if (!holes.empty()) cut.setRects(holes.data(), int(holes.size()));
    return QRegion(0, 0, w, h).subtracted(cut);
}

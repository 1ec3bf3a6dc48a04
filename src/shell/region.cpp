/*
 * Keeps an area as a list of rectangles that starts with at most one and changes only by cutting.
 * Each cut rebuilds the list, replacing a rectangle it meets by what remains around the cut. The
 * pieces never overlap, so area can simply add them up.
 */
#include "shell/region.h"

#include <algorithm>

namespace shape {

Region::Region(const Rect &r)
{
    if (!r.isEmpty()) rects_.push_back(r);
}

void Region::subtract(const Rect &cut)
{
    if (cut.isEmpty()) return;
    std::vector<Rect> out;
    out.reserve(rects_.size() + 4);
    for (const Rect &r : rects_) {
        if (!r.intersects(cut)) {
            out.push_back(r);
            continue;
        }
        // What is left of r: the band above the cut, the parts left and right of it at its
        // height, and the band below it.
        const int midTop = std::max(r.top, cut.top);
        const int midBottom = std::min(r.bottom, cut.bottom);
        // For r {0, 0, 10, 10} and the cut {3, 4, 6, 5} the pieces hold 40, 3, 4 and 50 pixels:
        // 97, the 100 of r less the 3 cut out.
        const Rect pieces[] = {
            {r.left, r.top, r.right, cut.top},
            {r.left, midTop, cut.left, midBottom},
            {cut.right, midTop, r.right, midBottom},
            {r.left, cut.bottom, r.right, r.bottom},
        };
        for (const Rect &p : pieces) {
            const Rect clipped{std::max(p.left, r.left), std::max(p.top, r.top), std::min(p.right, r.right),
                               std::min(p.bottom, r.bottom)};
            // A cut that reaches past an edge of r gives an inverted piece on that side; it counts
            // as empty and is dropped.
            if (!clipped.isEmpty()) out.push_back(clipped);
        }
    }
    rects_ = std::move(out);
}

bool Region::contains(int x, int y) const
{
    return std::any_of(rects_.begin(), rects_.end(),
                       [x, y](const Rect &r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

std::int64_t Region::area() const
{
    std::int64_t sum = 0;
    // Widened before multiplying: 65536 by 65536 is 4294967296, too much for a 32-bit int.
    for (const Rect &r : rects_) sum += std::int64_t(r.right - r.left) * (r.bottom - r.top);
    return sum;
}

} // namespace shape

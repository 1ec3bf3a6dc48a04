#pragma once
// A region of whole pixels kept as a list of disjoint rectangles: the main window's outline is
// built as one, starting from a rectangle and cutting pieces out of it.
#include <cstdint>
#include <vector>

namespace shape {

// A rectangle in pixels; the right and bottom edges are exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool intersects(const Rect &o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    friend bool operator==(const Rect &, const Rect &) = default;
};

class Region {
public:
    Region() = default; // covers nothing
    explicit Region(const Rect &r);

    // Removes every pixel of the rectangle from the region.
    void subtract(const Rect &cut);

    // The rectangles that make up the region: disjoint, none of them empty.
    const std::vector<Rect> &rects() const { return rects_; }
    bool isEmpty() const { return rects_.empty(); }
    bool contains(int x, int y) const;
    std::int64_t area() const;

private:
    std::vector<Rect> rects_;
};

} // namespace shape

// The main window's outline: the region type, the scan of the picture for runs of the transparent
// colour, and the shaping while the window loads.
#include "forms/units.h"
#include "shell/region.h"
#include "shell/window_shape.h"
#include "window_fixture.h"

#include <QBitmap>
#include <QColor>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using shape::Rect;
using shape::Region;

namespace shape {
void PrintTo(const Rect &r, std::ostream *os)
{
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
} // namespace shape

namespace {

// ---- Region ------------------------------------------------------------------------------------

TEST(Region, CutsAgreeWithAPixelMapAndKeepTheRectanglesApart)
{
    // Cuts of every kind against a 12 x 10 rectangle: inside, across edges, covering, outside,
    // empty. After each one the region must hold exactly the pixels a plain pixel map holds, and
    // its rectangles must not overlap (their areas add up to the pixel count).
    constexpr int W = 12, H = 10;
    Region region(Rect{0, 0, W, H});
    std::vector<std::vector<bool>> map(H, std::vector<bool>(W, true));
    std::mt19937 rng(20260127);
    std::uniform_int_distribution<int> coord(-3, 15);
    for (int step = 0; step < 300; ++step) {
        const int a = coord(rng), b = coord(rng), c = coord(rng), d = coord(rng);
        const Rect cut{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
        region.subtract(cut);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (x >= cut.left && x < cut.right && y >= cut.top && y < cut.bottom) map[y][x] = false;
        std::int64_t count = 0;
        for (int y = -2; y < H + 2; ++y)
            for (int x = -2; x < W + 2; ++x) {
                const bool want = y >= 0 && y < H && x >= 0 && x < W && map[y][x];
                count += want;
                ASSERT_EQ(region.contains(x, y), want) << "step " << step << " at " << x << "," << y;
            }
        ASSERT_EQ(region.area(), count) << "step " << step;
        for (const Rect &r : region.rects()) ASSERT_FALSE(r.isEmpty());
        // Once the map is empty, start over so that every kind of cut meets a full region too.
        if (count == 0) {
            region = Region(Rect{0, 0, W, H});
            for (auto &row : map) row.assign(W, true);
        }
    }
}

TEST(Region, AnEmptyRectangleMakesAnEmptyRegion)
{
    EXPECT_TRUE(Region(Rect{3, 3, 3, 8}).isEmpty());
    EXPECT_TRUE(Region(Rect{5, 2, 1, 9}).isEmpty());
    Region r(Rect{0, 0, 4, 4});
    r.subtract(Rect{0, 0, 4, 4});
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(toQRegion(r), QRegion());
}

// ---- The scan and the region of a picture ------------------------------------------------------

// Pictures as text: '.' pure white, '#' black, 'o' orange, 'r', 'g', 'b' white with that one
// channel at 254.
QImage picture(const std::vector<std::string> &rows)
{
    const int h = int(rows.size());
    const int w = h ? int(rows[0].size()) : 0;
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QColor c;
            switch (rows[size_t(y)][size_t(x)]) {
            case '.': c = QColor(255, 255, 255); break;
            case '#': c = QColor(0, 0, 0); break;
            case 'o': c = QColor(255, 128, 0); break;
            case 'r': c = QColor(254, 255, 255); break;
            case 'g': c = QColor(255, 254, 255); break;
            case 'b': c = QColor(255, 255, 254); break;
            default: ADD_FAILURE() << "bad picture character"; break;
            }
            img.setPixelColor(x, y, c);
        }
    return img;
}

struct PictureCase {
    const char *what;
    std::vector<std::string> rows;
    std::vector<Rect> runs; // the rectangles cut out, in the order of the scan
    long colour = forms::colors::White;
};

const PictureCase kPictures[] = {
    {"no white at all", {"#o#o", "o#o#", "####"}, {}},
    {"a white row", {"###", "...", "#o#"}, {{0, 1, 3, 2}}},
    {"a run that reaches the right edge", {"#o..", "####"}, {{2, 0, 4, 1}}},
    {"a run from the left edge", {"..#", "###"}, {{0, 0, 2, 1}}},
    {"a single white pixel between coloured ones", {"###", "#.#", "###"}, {{1, 1, 2, 2}}},
    {"two runs in a row", {"#.#..#"}, {{1, 0, 2, 1}, {3, 0, 5, 1}}},
    {"runs in several rows, top row first", {"..##", "#..#", "##.."}, {{0, 0, 2, 1}, {1, 1, 3, 2}, {2, 2, 4, 3}}},
    {"near white in each channel stays", {"rgb", "r.b"}, {{1, 1, 2, 2}}},
    {"a picture wholly white", {"..", ".."}, {{0, 0, 2, 1}, {0, 1, 2, 2}}},
    {"a single white pixel as the whole picture", {"."}, {{0, 0, 1, 1}}},
    {"another transparent colour: black", {"#.#", ".##"}, {{0, 0, 1, 1}, {2, 0, 3, 1}, {1, 1, 3, 2}}, forms::colors::Black},
    {"a system colour matches no pixel", {"..", "##"}, {}, long(0x80000005)},
};

class PictureRegion : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureRegion, CutsExactlyTheRunsOfTheTransparentColour)
{
    const PictureCase &c = GetParam();
    const QImage img = picture(c.rows);
    EXPECT_EQ(TransparentRuns(img, c.colour), c.runs);

    const std::optional<Region> region = MakeTransparentRegion(img, c.colour);
    ASSERT_TRUE(region.has_value());
    // The same shape worked out by Qt's own region arithmetic.
    QRegion expected(0, 0, img.width(), img.height());
    for (const Rect &r : c.runs) expected -= QRegion(r.left, r.top, r.right - r.left, r.bottom - r.top);
    EXPECT_EQ(toQRegion(*region), expected);
    std::int64_t kept = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) kept += expected.contains(QPoint(x, y));
    EXPECT_EQ(region->area(), kept);
    // Nothing outside the picture belongs to it.
    EXPECT_FALSE(region->contains(img.width(), 0));
    EXPECT_FALSE(region->contains(0, img.height()));
    EXPECT_FALSE(region->contains(-1, 0));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureRegion, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<PictureCase> &i) {
                             std::string n;
                             for (const char *p = i.param.what; *p; ++p) n += std::isalnum(uchar(*p)) ? *p : '_';
                             return n;
                         });

TEST(PictureRegionLimits, NoRegionWithoutPixelsOrForAPictureTooLargeToScan)
{
    EXPECT_FALSE(MakeTransparentRegion(QImage(), forms::colors::White).has_value());
    EXPECT_TRUE(TransparentRuns(QImage(), forms::colors::White).empty());

    QImage wide(32766, 1, QImage::Format_RGB888);
    wide.fill(Qt::white);
    EXPECT_FALSE(MakeTransparentRegion(wide, forms::colors::White).has_value());
    QImage high(1, 32766, QImage::Format_RGB888);
    high.fill(Qt::white);
    EXPECT_FALSE(MakeTransparentRegion(high, forms::colors::White).has_value());

    QImage largest(32765, 1, QImage::Format_RGB888);
    largest.fill(Qt::black);
    largest.setPixelColor(32764, 0, Qt::white);
    const auto region = MakeTransparentRegion(largest, forms::colors::White);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(region->area(), 32764);
    EXPECT_FALSE(region->contains(32764, 0));
}

// ---- Shaping the main window -------------------------------------------------------------------

using windowtest::WindowTest;

TEST_F(WindowTest, LoadingShapesTheWindowOnceFromItsSkinBeforeTheIconIsAdded)
{
    int regionsWhenIconAdded = -1;
    tray.onAdd = [&] { regionsWhenIconAdded = window.regionCalls; };
    writeDataFiles();
    Main &m = loadMain();
    EXPECT_EQ(window.regionCalls, 1);
    EXPECT_EQ(regionsWhenIconAdded, 1);

    // Every pixel of the skin that is not pure white, and nothing else: Qt's own mask of the
    // picture is the yardstick.
    const QImage &skin = m.Picture();
    ASSERT_EQ(skin.size(), QSize(529, 402));
    const QRegion expected(QBitmap::fromImage(skin.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
    EXPECT_EQ(window.lastRegion, expected);
    EXPECT_FALSE(window.lastRegion.contains(QPoint(0, 0)));
    EXPECT_TRUE(window.lastRegion.contains(QPoint(264, 200)));
    // The window takes it as its mask.
    EXPECT_EQ(m.widget()->mask(), window.lastRegion);

    // Showing, hiding and dragging the window never shape it again.
    m.Show();
    m.lExit_Click();
    m.Show();
    m.DragWindow(m);
    EXPECT_EQ(window.regionCalls, 1);
}

TEST_F(WindowTest, AWindowWithoutAPictureStaysAPlainRectangle)
{
    Main &m = started();
    m.setPicture(QImage());
    m.ShapeWindow();
    EXPECT_EQ(window.regionCalls, 2);
    EXPECT_TRUE(window.lastRegion.isEmpty());
    EXPECT_TRUE(m.widget()->mask().isEmpty());
    EXPECT_TRUE(dialogs.boxes().empty());
}

} // namespace

// The visualisation's picture box written straight to its window: a refresh sends the pixels that
// the lines set, in their colours and in the order drawn, and what the window then shows is the
// picture; a clearing, a new size or a repaint asked for by the window system sends the image.
#include "forms/form.h"
#include "forms/timer.h"
#include "media/LineBox.h"
#include "platform/direct_screen.h"
#include "support/app_fixture.h"

#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace forms;

namespace {

// A window's pixels as the server would hold them after the writes.
struct WindowDouble : platform::DirectScreen {
    QImage shown;
    std::vector<QRect> rectangles;
    long pointsSent = 0;
    int flushes = 0;

    explicit WindowDouble(QSize size) : shown(size, QImage::Format_RGB32) { shown.fill(0x123456); }
    void putImage(const QImage &image, const QRect &r) override
    {
        rectangles.push_back(r);
        const QRect in = r.intersected(image.rect());
        QPainter(&shown).drawImage(in.topLeft(), image, in);
    }
    void points(QRgb colour, const qint16 *xy, int count) override
    {
        pointsSent += count;
        for (int i = 0; i < count; ++i) shown.setPixel(xy[2 * i], xy[2 * i + 1], colour | 0xFF000000u);
    }
    void flush() override { ++flushes; }
};

struct PictureForm : Form {
    PictureForm()
        : Form(QStringLiteral("PictureForm")), box(*this, QStringLiteral("box")), frames(*this, QStringLiteral("frames"), 5, false),
          clockLabel(*this, QStringLiteral("clockLabel"), 10, false)
    {
        Move(0, 0, 6000, 4500);
        box.Move(0, 0, 4500, 3300); // 300 x 220 pixels
        box.setBackColor(0x000000);
        frames.setTicksAreNews(false);
        clockLabel.setFollowsSecond(true);
    }
    LineBox box;
    Timer frames;     // draws as the visualisation's frames do: its ticks are no news
    Timer clockLabel; // follows the second, as the clock labels and the alarm checker do
};

class DirectPicture : public AppFixture {
protected:
    DirectPicture()
    {
        get<PictureForm>().Show();
        QWidget *top = box().widget()->window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(top));
        auto screen = std::make_unique<WindowDouble>(box().image().size());
        window = screen.get();
        box().setScreen(std::move(screen));
        refreshed();
    }
    LineBox &box() { return get<PictureForm>().box; }
    // Waits for the next refresh that sends something.
    bool refreshed()
    {
        const int before = window->flushes;
        return QTest::qWaitFor([&] { return window->flushes > before; }, 2000);
    }
    bool showsThePicture() { return window->shown == box().image(); }
    WindowDouble *window = nullptr;
};

TEST_F(DirectPicture, ARefreshSendsThePixelsTheLinesSetInTheirOrder)
{
    ASSERT_TRUE(showsThePicture()) << "the first refresh sends the whole image";
    ASSERT_EQ(window->rectangles.size(), 1u);
    struct Case {
        const char *name;
        int x1, y1, x2, y2; // pixels
        long colour;
        int pixels; // inside the box
    };
    const Case cases[] = {
        {"a horizontal red line", 10, 10, 109, 10, 0x0000FF, 100},
        {"a green line across it", 50, 0, 50, 49, 0x00FF00, 50},
        {"a diagonal in the same green", 0, 0, 39, 39, 0x00FF00, 40},
        {"a line half outside the box", -50, 100, 49, 100, 0xFF0000, 50},
        {"black over part of the red line", 20, 10, 44, 10, 0x000000, 25},
        {"a line wholly outside", -40, -40, -1, -1, 0xFFFFFF, 0},
        {"a line to the last pixel", 299, 0, 299, 219, 0x808080, 220},
    };
    long pixels = 0;
    for (const Case &c : cases) {
        box().Line(c.x1 * 15, c.y1 * 15, c.x2 * 15, c.y2 * 15, c.colour);
        pixels += c.pixels;
    }
    ASSERT_TRUE(refreshed());
    EXPECT_TRUE(showsThePicture());
    EXPECT_EQ(window->pointsSent, pixels) << "only the pixels the lines set";
    EXPECT_EQ(window->rectangles.size(), 1u) << "no rectangle of the image";
    EXPECT_EQ(qRgb(0, 255, 0), window->shown.pixel(50, 10)) << "the later line wins where they cross";
    EXPECT_EQ(qRgb(0, 0, 0), window->shown.pixel(30, 10));

    // A refresh with nothing new sends nothing.
    const int flushes = window->flushes;
    QTest::qWait(100);
    EXPECT_EQ(window->flushes, flushes);
}

TEST_F(DirectPicture, ClearingResizingAndRepaintsSendTheImage)
{
    struct Case {
        const char *name;
        std::function<void()> change;
        QRect sent;
        bool waitForRefresh;
    };
    const std::vector<Case> cases = {
        {"Cls", [&] { box().Line(0, 0, 1500, 1500, 0xFFFFFF), box().Cls(); }, QRect(0, 0, 300, 220), true},
        {"a repaint asked for by the window system", [&] { box().widget()->repaint(QRect(5, 6, 70, 80)); }, QRect(5, 6, 70, 80), false},
        {"a smaller box", [&] { box().Move(0, 0, 3000, 1500); }, QRect(0, 0, 200, 100), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box().Line(0, 300, 2985, 300, 0x00FFFF);
        ASSERT_TRUE(refreshed());
        window->rectangles.clear();
        c.change();
        if (c.waitForRefresh) {
            ASSERT_TRUE(refreshed());
        }
        ASSERT_FALSE(window->rectangles.empty());
        EXPECT_EQ(window->rectangles.back(), c.sent);
        const QRect in = c.sent.intersected(box().image().rect());
        EXPECT_EQ(window->shown.copy(in), box().image().copy(in));
    }
}

TEST_F(DirectPicture, MoreLinesThanARefreshKeepsGoAsTheChangedRectangle)
{
    // Two hundred full-height lines: 44,000 points, more than a refresh keeps.
    for (int x = 50; x < 250; ++x) box().Line(x * 15, 0, x * 15, 219 * 15, 0x010101 * (x & 0xFF));
    ASSERT_TRUE(refreshed());
    EXPECT_TRUE(showsThePicture());
    EXPECT_EQ(window->pointsSent, 0);
    ASSERT_EQ(window->rectangles.size(), 2u);
    EXPECT_EQ(window->rectangles.back(), QRect(50, 0, 200, 220));

    // Points again after that refresh.
    box().Line(0, 0, 15 * 9, 0, 0xFFFFFF);
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(window->pointsSent, 10);
    EXPECT_TRUE(showsThePicture());
}

TEST_F(DirectPicture, AHiddenBoxSendsNothingAndIsSentWholeWhenShown)
{
    box().setVisible(false);
    const int flushes = window->flushes;
    box().Line(0, 0, 4485, 3285, 0xFFFFFF);
    QTest::qWait(100);
    EXPECT_EQ(window->flushes, flushes);
    EXPECT_FALSE(showsThePicture());
    box().setVisible(true);
    ASSERT_TRUE(refreshed());
    EXPECT_TRUE(showsThePicture());
}

// The refreshes only bring the screen up to date: like the frames that draw, they are no news for
// the timers that follow the second, which keep to their one tick a second while the box is drawn.
TEST_F(DirectPicture, RefreshesAreNoNewsForTheTimersThatFollowTheSecond)
{
    PictureForm &form = get<PictureForm>();
    int x = 0;
    form.frames.Tick = [&] {
        box().Line(x * 15, 0, x * 15, 3000, 0xFFFFFF);
        x = (x + 1) % 300;
    };
    int clockTicks = 0;
    form.clockLabel.Tick = [&] { ++clockTicks; };
    form.clockLabel.setEnabled(true);
    QTest::qWait(60);
    ASSERT_EQ(clockTicks, 1) << "the first tick after enabling";

    const int flushes = window->flushes;
    form.frames.setEnabled(true);
    QTest::qWait(400);
    form.frames.setEnabled(false);
    form.clockLabel.setEnabled(false);
    ASSERT_GE(window->flushes - flushes, 5) << "the box was not refreshed while it was drawn";
    EXPECT_EQ(clockTicks, 1) << "the timer that follows the second ticked along with the refreshes";
}

} // namespace

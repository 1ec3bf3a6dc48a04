// The picture box's drawings reach the screen once a handler's drawings are done, and only when
// they change what the screen shows: a position bar drawn again at the same length ten times a
// second asks for no repaint.
#include "forms/controls.h"
#include "forms/form.h"
#include "support/app_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace forms;

namespace {

struct PictureForm : Form {
    PictureForm() : Form(QStringLiteral("PictureForm")), bar(*this, QStringLiteral("bar"))
    {
        Move(0, 0, 3000, 1500);
        bar.Move(0, 0, 1500, 150); // 100 x 10 pixels
        bar.setBorder(false);
        bar.setBackColor(0x000000);
    }
    PictureBox bar;
};

// Counts the repaints of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class PictureRepaints : public AppFixture {
protected:
    PictureRepaints()
    {
        get<PictureForm>().Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar().widget()->window()));
        bar().widget()->installEventFilter(&counter);
        settle();
        counter.paints = 0;
    }
    PictureBox &bar() { return get<PictureForm>().bar; }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // A position bar as the media panel draws it: the whole box black, then the bar in orange.
    void drawBar(int pixels)
    {
        bar().Box(0, 0, 1500, 150, 0x000000, true);
        bar().Box(0, 0, float(pixels * 15), 150, 0x007FFF, true);
    }
    PaintCounter counter;
};

TEST_F(PictureRepaints, OnlyADrawingThatChangesThePictureRepaintsIt)
{
    struct Case {
        const char *name;
        std::function<void()> draw;
        bool repaints;
    };
    const std::vector<Case> cases = {
        {"the first bar", [&] { drawBar(40); }, true},
        {"the same bar again", [&] { drawBar(40); }, false},
        {"the same bar three times in one go", [&] { drawBar(40), drawBar(40), drawBar(40); }, false},
        {"a longer bar", [&] { drawBar(41); }, true},
        {"a bar drawn longer and back", [&] { drawBar(80), drawBar(41); }, false},
        {"a line over the bar", [&] { bar().Line(0, 75, 1485, 75, 0xFFFFFF); }, true},
        {"the bar over the line", [&] { drawBar(41); }, true},
        {"Cls", [&] { bar().Cls(); }, true},
        {"Cls again", [&] { bar().Cls(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        counter.paints = 0;
        c.draw();
        settle();
        EXPECT_EQ(counter.paints > 0, c.repaints);
        // What the screen shows is the picture as the drawings left it.
        const QImage shown = bar().widget()->grab().toImage();
        const QRgb drawn = bar().image().pixel(20, 5);
        EXPECT_EQ(shown.pixel(20, 5) | 0xFF000000u, qAlpha(drawn) ? drawn : qRgb(0, 0, 0));
    }
}

} // namespace

// Dragging the main window by its title strip and the snap to the screen edges.
#include "forms/controls.h"
#include "panels/frmMemo.h"
#include "panels/frmNotes.h"
#include "window_fixture.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace forms;
using windowtest::WindowTest;

namespace {

class Drag : public WindowTest {
protected:
    Main &ready()
    {
        Main &m = started();
        // The headless screen is 800 x 800 pixels; the window is 7920 x 6045 twips.
        EXPECT_EQ(Screen::Width(), 12000);
        EXPECT_EQ(Screen::Height(), 12000);
        EXPECT_EQ(m.Width(), 7920);
        EXPECT_EQ(m.Height(), 6045);
        return m;
    }
};

struct Drop {
    const char *what;
    int x, y;               // where the move leaves the window, pixels
    int left, top;          // where it ends, twips
};

// Limits: Left < 300; Left > 12000 - (7920 + 300) = 3780 (252 px) goes to 4080 (272 px);
// Top < 300; Top > 12000 - (6045 + 300) = 5655 (377 px) goes to 5955 (397 px).
const Drop kDrops[] = {
    {"away from every edge", 100, 100, 1500, 1500},
    {"left edge: 285 twips snaps", 19, 100, 0, 1500},
    {"left edge: 300 twips stays", 20, 100, 300, 1500},
    {"past the left edge", -40, 100, 0, 1500},
    {"right edge: exactly at the limit stays", 252, 100, 3780, 1500},
    {"right edge: past the limit snaps", 253, 100, 4080, 1500},
    {"past the right edge", 400, 100, 4080, 1500},
    {"top edge: 285 twips snaps", 100, 19, 1500, 0},
    {"top edge: 300 twips stays", 100, 20, 1500, 300},
    {"past the top edge", 100, -30, 1500, 0},
    {"bottom edge: exactly at the limit stays", 100, 377, 1500, 5655},
    {"bottom edge: past the limit snaps", 100, 378, 1500, 5955},
    {"past the bottom edge", 100, 900, 1500, 5955},
    {"top left corner", 5, 5, 0, 0},
    {"bottom right corner", 260, 390, 4080, 5955},
};

TEST_F(Drag, TheWindowSnapsToEachEdgeWithin300Twips)
{
    Main &m = ready();
    for (const Drop &d : kDrops) {
        SCOPED_TRACE(d.what);
        m.Move(4500, 4500, m.Width(), m.Height());
        window.dropAt = QPoint(d.x, d.y);
        m.DragWindow(m);
        EXPECT_EQ(m.Left(), d.left);
        EXPECT_EQ(m.Top(), d.top);
    }
}

TEST_F(Drag, OnAScreenLessThan300TwipsWiderThanTheWindowTheFarEdgeWins)
{
    Main &m = ready();
    // 210 twips narrower and 150 twips lower than the screen.
    m.setSize(11790, 11850);
    struct Narrow {
        int x, y, left, top;
    } const rows[] = {
        {5, 3, 210, 150},   // near the left and top: first 0, then beyond the far limit
        {14, 10, 210, 150}, // already where the far edge puts it
        {30, 30, 210, 150}, // 450 twips: only the far rule applies
    };
    for (const Narrow &r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        window.dropAt = QPoint(r.x, r.y);
        m.DragWindow(m);
        EXPECT_EQ(m.Left(), r.left);
        EXPECT_EQ(m.Top(), r.top);
    }
}

TEST_F(Drag, AnyButtonOnTheCaptionOrTheStripDragsOnceThenSnapsAndShowsTheActivePanel)
{
    Main &m = ready();
    m.mnuNotes_Click();
    frmNotes &notes = get<frmNotes>();
    struct Press {
        QWidget *where;
        Qt::MouseButton button;
        Qt::KeyboardModifiers shift;
    } const presses[] = {
        {m.MainCaption.widget(), Qt::LeftButton, Qt::NoModifier},
        {m.MainCaption.widget(), Qt::RightButton, Qt::ShiftModifier},
        {m.Picture1.widget(), Qt::MiddleButton, Qt::ControlModifier},
        {m.Picture1.widget(), Qt::RightButton, Qt::NoModifier},
    };
    bool panelShownDuringMove = true;
    window.onDrag = [&] { panelShownDuringMove = notes.Visible(); };
    for (const Press &p : presses) {
        SCOPED_TRACE(p.where->objectName().toStdString() + " button " + std::to_string(int(p.button)));
        notes.Hide();
        window.dragCalls = 0;
        window.dropAt = QPoint(3, 150);
        QTest::mousePress(p.where, p.button, p.shift, QPoint(40, 10));
        // One drag: the press on the caption does not reach the strip behind it as well.
        EXPECT_EQ(window.dragCalls, 1);
        EXPECT_FALSE(panelShownDuringMove);
        EXPECT_EQ(m.Left(), 0);
        EXPECT_EQ(m.Top(), 2250);
        EXPECT_TRUE(notes.Visible());
        QTest::mouseRelease(p.where, p.button, p.shift, QPoint(40, 10));
    }
}

TEST_F(Drag, AClickWithoutMovementStillSnapsAndShowsTheActivePanel)
{
    Main &m = ready();
    m.mnuMemo_Click();
    get<frmMemo>().Hide();
    m.Move(150, 5700, m.Width(), m.Height());
    window.dropAt.reset(); // the window stays where it is
    m.MainCaption_MouseDown(MouseArgs{vbLeftButton, 0, 10, 10});
    EXPECT_EQ(m.Left(), 0);
    EXPECT_EQ(m.Top(), 5955);
    EXPECT_TRUE(get<frmMemo>().Visible());
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("drag")});
}

TEST_F(Drag, OnTheCommandPageADragShowsNoPanel)
{
    Main &m = ready();
    window.dropAt = QPoint(100, 100);
    m.Picture1_MouseDown(MouseArgs{vbRightButton, 0, 0, 0});
    for (Form *f : Registry::instance().loadedForms())
        if (f != &m) {
            EXPECT_FALSE(f->Visible()) << f->Name().toStdString();
        }
    EXPECT_TRUE(platform.sound.played.isEmpty());
}

} // namespace

// What the playlist editor needs of the kit's lists: the mouse over a list reaches its handlers in
// the list's own coordinates, a right click selects nothing, an entry's text can be replaced, the
// entry height is known before the first entry, and a large list keeps its entries and redraws.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/units.h"
#include "support/app_fixture.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Sends real Qt mouse events to the viewport of a list in a shown form, and checks what the list's
// handlers receive, what is selected afterwards and where the rows lie. The fixture shows the form
// and adds four entries before a test starts, so rows 0 to 3 exist and have rectangles to click.
// The last two tests switch the list to its large mode, where layout may lag behind additions, so
// they let events run for a while before they measure the final geometry.
class ListForm : public Form {
public:
    ListForm() : Form(QStringLiteral("ListForm")), list(*this, QStringLiteral("list"))
    {
        list.Move(300, 300, 3000, 3000);
    }
    ListBox list;
};

class Lists : public ::testing::Test {
protected:
    // The events are processed after the entries are added, so that the showing and the first
    // layout are done before a test asks for a row's rectangle.
    Lists()
    {
        f.Show();
        for (const char *s : {"one", "two", "three", "four"}) f.list.AddItem(QString::fromLatin1(s));
        QCoreApplication::processEvents();
    }
    // An item view receives its mouse events through its viewport, so the tests aim at that and
    // not at the list widget.
    QWidget *viewport() { return f.list.listWidget()->viewport(); }
    // The rectangle is in viewport coordinates, which is what a click sent to viewport() needs.
    // The row must exist, because item() gives null outside the list.
    QPoint rowPoint(int row) { return f.list.listWidget()->visualItemRect(f.list.listWidget()->item(row)).center(); }
    ListForm f;
};

TEST_F(Lists, TheMouseOverAListReachesItsHandlersInItsClientCoordinates)
{
    std::vector<MouseArgs> moves, downs, ups;
    int doubles = 0, clicks = 0;
    f.list.MouseMove = [&](const MouseArgs &a) { moves.push_back(a); };
    f.list.MouseDown = [&](const MouseArgs &a) { downs.push_back(a); };
    f.list.MouseUp = [&](const MouseArgs &a) { ups.push_back(a); };
    f.list.DblClick = [&] { ++doubles; };
    f.list.Click = [&] { ++clicks; };

    QMouseEvent move(QEvent::MouseMove, QPointF(4, 7), viewport()->mapToGlobal(QPointF(4, 7)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers before it returns, so exactly one move can be expected at once. The point
    // (4, 7) must arrive multiplied by kTwipsPerPixel.
    QCoreApplication::sendEvent(viewport(), &move);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, 4.0f * kTwipsPerPixel);
    EXPECT_EQ(moves[0].y, 7.0f * kTwipsPerPixel);

    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(1));
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].button, vbLeftButton);
    EXPECT_EQ(ups[0].shift, vbShiftMask);
    EXPECT_EQ(f.list.ListIndex(), 1);
    EXPECT_EQ(clicks, 1) << "a list's Click is its change of selection, once";

    // Row 1 is already selected, so the double click changes no selection and the count of clicks
    // stays at 1.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Lists, ADisabledListTakesNoMouseEvents)
{
    int events = 0;
    f.list.MouseMove = [&](const MouseArgs &) { ++events; };
    f.list.MouseUp = [&](const MouseArgs &) { ++events; };
    f.list.DblClick = [&] { ++events; };
    f.list.setEnabled(false);
    QTest::mouseMove(viewport(), rowPoint(1));
    QTest::mouseClick(viewport(), Qt::RightButton, {}, rowPoint(1));
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(events, 0);
}

TEST_F(Lists, ARightClickSelectsNothing)
{
    std::vector<int> ups;
    f.list.MouseUp = [&](const MouseArgs &a) { ups.push_back(a.button); };
    f.list.setListIndex(0);
    // Row 0 is selected beforehand, so a right click that moved the selection to row 2 or 3 would
    // show.
    QTest::mouseClick(viewport(), Qt::RightButton, {}, rowPoint(2));
    QTest::mouseDClick(viewport(), Qt::RightButton, {}, rowPoint(3));
    // Only the first release is checked, since the double click that follows may add more.
    EXPECT_EQ(ups.front(), vbRightButton);
    EXPECT_EQ(f.list.ListIndex(), 0);
    EXPECT_FALSE(f.list.Selected(2));
    EXPECT_FALSE(f.list.Selected(3));
}

TEST_F(Lists, ReplacingAnEntryKeepsTheSelection)
{
    int clicks = 0;
    f.list.setListIndex(2);
    // The handler is set after row 2 is selected, so that only a Click caused by the replacements
    // would be counted.
    f.list.Click = [&] { ++clicks; };
    f.list.setList(2, QStringLiteral("drei"));
    f.list.setList(0, QString());
    EXPECT_EQ(f.list.List(2), QStringLiteral("drei"));
    EXPECT_EQ(f.list.List(0), QString());
    EXPECT_EQ(f.list.ListIndex(), 2);
    EXPECT_EQ(clicks, 0);
    // With four entries the valid indexes are 0 to 3. Index 4 must fail and not append an entry.
    EXPECT_THROW(f.list.setList(4, QStringLiteral("x")), rt::Error);
    EXPECT_THROW(f.list.setList(-1, QStringLiteral("x")), rt::Error);
}

TEST_F(Lists, TheEntryHeightIsKnownBeforeTheFirstEntry)
{
    const int filled = f.list.ItemHeight();
    EXPECT_GT(filled, 0);
    EXPECT_EQ(filled, f.list.listWidget()->visualItemRect(f.list.listWidget()->item(0)).height());
    // With the list empty there is no row left to measure, yet the height must equal the one taken
    // from a real row.
    f.list.Clear();
    EXPECT_EQ(f.list.ItemHeight(), filled);
    // At least one whole row fits, so dividing the client height by the entry height gives 1 or
    // more.
    EXPECT_GT(f.list.ClientHeight(), f.list.ItemHeight());
}

TEST_F(Lists, ALargeListKeepsItsEntriesAndRedrawsAfterARun)
{
    f.list.setLargeList(true);
    f.list.setListIndex(1);
    for (int i = 0; i < 500; ++i) {
        f.list.AddItem(QStringLiteral("entry %1").arg(i));
        DoEvents();
    }
    // 4 entries from the fixture and 500 new ones make 504, so the last index is 503 and holds
    // "entry 499".
    EXPECT_EQ(f.list.ListCount(), 504);
    EXPECT_EQ(f.list.List(503), QStringLiteral("entry 499"));
    EXPECT_EQ(f.list.ListIndex(), 1);
    f.list.AddItem(QStringLiteral("first"), 0);
    // The insertion at the top shifts the selected entry from index 1 to 2: the selection follows
    // the entry, not the number.
    EXPECT_EQ(f.list.ListIndex(), 2);
    pumpEvents(150);
    EXPECT_TRUE(f.list.listWidget()->updatesEnabled()) << "the list draws itself again";
    EXPECT_EQ(f.list.listWidget()->visualItemRect(f.list.listWidget()->item(300)).height(), f.list.ItemHeight());
}

// A long run of additions to a large list, with events processed after each, lays the list out a
// few times rather than after every entry (its scroll bar's range follows each layout), while the
// entries laid out before the run keep their places for a click; after the run every entry has
// its place.
TEST_F(Lists, ALargeListIsLaidOutAFewTimesInALongRunOfAdditions)
{
    f.list.setLargeList(true);
    // Lets the switch to large mode settle first, because the rectangle taken next is the
    // reference for the whole run.
    pumpEvents(100);
    QListWidget *w = f.list.listWidget();
    const QRect second = w->visualItemRect(w->item(1));
    ASSERT_FALSE(second.isEmpty());
    int layouts = 0;
    QObject::connect(w->verticalScrollBar(), &QScrollBar::rangeChanged, w, [&] { ++layouts; });
    constexpr int kEntries = 3000;
    int moved = 0;
    for (int i = 0; i < kEntries; ++i) {
        f.list.AddItem(QStringLiteral("entry %1").arg(i));
        DoEvents();
        if (w->visualItemRect(w->item(1)) != second) ++moved;
    }
    // The limit is 3000 / 10 = 300 layouts, while one layout per entry would come to about 3000.
    EXPECT_LT(layouts, kEntries / 10) << "laid out again after each entry";
    EXPECT_EQ(moved, 0) << "an entry laid out before the run lost its place during it";
    pumpEvents(150);
    EXPECT_GT(layouts, 0);
    EXPECT_EQ(w->visualItemRect(w->item(kEntries + 3)).height(), f.list.ItemHeight()) << "the last entry has no place";
    // The scroll bar counts rows, so its maximum is the number of entries less the rows that fit.
    // With room for 10 rows, 3004 entries would give 2994.
    EXPECT_EQ(w->verticalScrollBar()->maximum(), kEntries + 4 - w->viewport()->height() / f.list.ItemHeight());
}

} // namespace

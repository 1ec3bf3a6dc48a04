// The sorted-list search and the progress bar.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/units.h"
#include "shell/services/findinlist.h"

#include <QColor>
#include <gtest/gtest.h>
#include <memory>

using namespace forms;

namespace {

// Checks a search in a sorted list box and the drawing of a progress bar, both on a plain form
// made anew for each test. The search tests refill the list for each lookup and compare the index
// returned, with -1 for a text that is not there. The bar tests draw into the picture box and then
// read pixels along one row, or read the drawing properties that the call leaves behind.
class Host : public Form {
public:
    Host() : Form(QStringLiteral("Host")), List1(*this, QStringLiteral("List1")), Picture1(*this, QStringLiteral("Picture1")) {}
    ListBox List1;
    PictureBox Picture1;
};

class SortedListSearch : public ::testing::Test {
protected:
    std::unique_ptr<Host> host = std::make_unique<Host>();
    qint32 find(const QStringList &entries, const QString &text)
    {
        host->List1.Clear();
        // Entries go in just as given. The test of the rounding depends on that, for it passes
        // lists that are out of order.
        for (const QString &e : entries) host->List1.AddItem(e);
        return FindInSortedList(host->List1, text);
    }
};

TEST_F(SortedListSearch, FindsTheFirstEqualEntryComparingCharacterCodes)
{
    struct Case {
        QStringList list;
        const char *text;
        qint32 index;
    };
    const QStringList abbbc = {"a", "b", "b", "b", "c"};
    // Among equal entries the lowest index counts: in a,b,b,b,c the middle entry, index 2, already
    // equals b, yet the answer is 1. Case matters too, as M (77) and m (109) are different codes.
    const Case cases[] = {
        {{}, "a", -1},
        {{"only"}, "only", 0},
        {{"only"}, "other", -1},
        {abbbc, "b", 1},
        {abbbc, "a", 0},
        {abbbc, "c", 4},
        {abbbc, "bb", -1},
        {abbbc, "", -1},
        {{"b", "b", "b", "b", "b", "b", "b"}, "b", 0},
        {{"a", "a", "a", "b"}, "b", 3},
        {{"memo.mem"}, "Memo.mem", -1},
        {{"Memo.mem", "memo.mem"}, "memo.mem", 1},
        {{"Zebra.mem", "apple.mem"}, "apple.mem", 1}, // capitals before small letters
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list.join(QLatin1Char(',')).toStdString() + " / " + c.text);
        EXPECT_EQ(find(c.list, QString::fromUtf8(c.text)), c.index);
    }
}

TEST_F(SortedListSearch, FindsEveryEntryOfAnAscendingListOfAnyLength)
{
    for (int n = 1; n <= 40; ++n) {
        QStringList entries;
        // Padding to three digits keeps text order the same as number order: m002 comes before
        // m010, while m2 would come after m10.
        for (int i = 0; i < n; ++i) entries << QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0'));
        for (int i = 0; i < n; ++i) ASSERT_EQ(find(entries, entries[i]), i) << n << " entries";
        // One absent text sorts before all the entries and the other after them, so the search has
        // to run off both ends and stop.
        ASSERT_EQ(find(entries, QStringLiteral("m")), -1);
        ASSERT_EQ(find(entries, QStringLiteral("m9999")), -1);
    }
}

TEST_F(SortedListSearch, TheMiddleIsRoundedHalfToEven)
{
    // Out-of-order lists show which entries are probed: a probe that misses the entry sought
    // moves past it.
    struct Case {
        const char *why;
        QStringList list;
        const char *text;
        qint32 index;
    };
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 3.5 gives 4. In a,z,b,c the
    // first probe is index 2, so b is found at once; z is greater than b, the search goes on to
    // index 3 and ends with -1. Rounding down would probe index 1 first and find z.
    const Case cases[] = {
        {"0 and 1 give 0", {"z", "a"}, "a", -1},
        {"0 and 1 give 0", {"z", "a"}, "z", 0},
        {"0 and 3 give 2", {"a", "z", "b", "c"}, "z", -1},
        {"0 and 3 give 2", {"a", "z", "b", "c"}, "b", 2},
        {"0 and 4 give 2, then 3 and 4 give 4", {"a", "b", "c", "z", "e"}, "z", -1},
        {"0 and 4 give 2, then 3 and 4 give 4", {"a", "b", "c", "z", "e"}, "e", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.why) + " / " + c.text);
        EXPECT_EQ(find(c.list, QString::fromUtf8(c.text)), c.index);
    }
}

class ProgressBar : public ::testing::Test {
protected:
    // 3000 x 300 twips: 200 x 20 pixels.
    std::unique_ptr<Host> host = std::make_unique<Host>();
    PictureBox &pic()
    {
        PictureBox &p = host->Picture1;
        // Without a border the drawing area is the full 200 x 20 pixels that the expected columns
        // are counted in.
        p.setBorder(false);
        p.Move(0, 0, 3000, 300);
        return p;
    }
    // Row 10 lies in the middle of the 20 rows. The mask drops the alpha byte, so that the pixel
    // compares with a plain RGB value.
    static QRgb at(const PictureBox &p, int pixelX) { return p.image().pixel(pixelX, 10) & 0xFFFFFF; }
};

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kOrange = 0xFF7F00;

TEST_F(ProgressBar, TheOrangePartEndsTenTwipsShortOfItsShare)
{
    struct Case {
        const char *name;
        qint16 value;
        double max;
        // Pixels of 15 twips: a bar that ends at 1490 twips (99.33 pixels) leaves column 99 black.
        int lastOrange; // last pixel column that must be orange, -1 for none
        int firstBlack; // first pixel column that must be black, -1 for none
    };
    // The bar ends at 3000 * value / max - 10 twips. A quarter gives 750 - 10 = 740, or 49.33
    // pixels: column 48 is orange and 49 black. With 1 of 1000 the share is 3 twips, less than the
    // 10 taken off, so nothing is drawn.
    const Case cases[] = {
        {"half: the bar ends at 1490 twips", 50, 100, 98, 99},
        {"a quarter: 740 twips", 25, 100, 48, 49},
        {"nothing done", 0, 100, -1, 1},
        {"a bar under 10 twips", 1, 1000, -1, 1},
        {"max of 0: no bar", 50, 0, -1, 1},
        {"all done: ends 10 twips short of the edge", 100, 100, 198, 199},
        {"more than all: orange to the right edge", 300, 100, 199, -1},
        {"negative: no bar", -5, 100, -1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PictureBox &p = pic();
        DrawProgressBar(p, 100, 100); // an earlier bar, which the next call wipes out
        DrawProgressBar(p, c.value, c.max);
        // Column 0 is left out of both loops; the checks begin at column 1.
        for (int x = 1; x <= c.lastOrange; ++x) ASSERT_EQ(at(p, x), kOrange) << "column " << x;
        if (c.firstBlack >= 0) {
            for (int x = c.firstBlack; x < 200; ++x) ASSERT_EQ(at(p, x), kBlack) << "column " << x;
        }
    }
}

TEST_F(ProgressBar, TheBoxIsLeftReadyForASilverTextNearItsMiddle)
{
    PictureBox &p = pic();
    // Each property starts away from the value expected below, so the first drawing has to set it
    // itself.
    p.setAutoRedraw(false);
    p.setFillStyle(vbFSTransparent);
    p.setDrawStyle(vbDot);
    p.setFont(QStringLiteral("Federation"), 14, true);
    for (double max : {100.0, 0.0}) {
        SCOPED_TRACE(max);
        DrawProgressBar(p, 10, max);
        EXPECT_TRUE(p.AutoRedraw());
        EXPECT_EQ(p.FillStyle(), vbFSSolid);
        EXPECT_EQ(p.DrawStyle(), vbSolid);
        EXPECT_EQ(p.FontName(), QStringLiteral("MS Sans Serif"));
        EXPECT_DOUBLE_EQ(p.FontSize(), 8.25);
        EXPECT_FALSE(p.FontBold());
        // In twips this is 1400 across and 25 down.
        EXPECT_FLOAT_EQ(p.CurrentX(), 3000.0f / 2 - 100);
        EXPECT_FLOAT_EQ(p.CurrentY(), 300.0f / 2 - 125);
        EXPECT_EQ(p.ForeColor(), rgb(192, 192, 192));
    }
}

} // namespace

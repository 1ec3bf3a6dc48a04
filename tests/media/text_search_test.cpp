// The last occurrence of a text, the file name of a path and the random pick of an entry.
#include "forms/controls.h"
#include "forms/form.h"
#include "media/modTextSearch.h"
#include "runtime/clock.h"
#include "runtime/error.h"
#include "runtime/texts.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Checks three text and list helpers against tables of worked results. FindLastOccurrence yields a
// one-based position, or 0 when nothing is found, and FileNameOfPath cuts a path after such a
// position. The RandomPick tests replace the global clock, and in one case the random source, so
// that PickRandomEntry becomes predictable. Both replacements are global, so the fixture takes
// them back before its clock is destroyed.
TEST(FindLastOccurrence, FindsTheLastOccurrenceThatBeginsBeforeStart)
{
    struct Case {
        const char *text, *find;
        qint32 start, compare, expected;
    };
    // Positions count from 1 and start is an exclusive bound. In "C:\a\b.mp3" the backslashes are
    // at 3 and 5, so start 6 finds 5 but start 5 finds 3. A start of -1 acts like the text's
    // length.
    const Case cases[] = {
        {"C:\\a\\b.mp3", "\\", -1, 0, 5},
        {"C:\\a\\b.mp3", "\\", 5, 0, 3},  // an occurrence at start itself is not counted
        {"C:\\a\\b.mp3", "\\", 6, 0, 5},
        {"C:\\a\\", "\\", -1, 0, 3},      // with -1 the last character is not counted
        {"b.mp3", "\\", -1, 0, 0},
        {"", "\\", -1, 0, 0},
        {"\\\\\\", "\\", -1, 0, 2},
        {"abcabc", "bc", -1, 0, 5},
        {"abcabc", "bc", 5, 0, 2},
        {"aXbxc", "x", -1, 0, 4},
        {"aXbxc", "X", -1, 0, 2},
        {"aXbxc", "x", -1, 1, 4},         // compare 1 ignores case
        {"aXbxC", "c", -1, 1, 0},
        {"a/b", "/", 0, 0, 0},
        {"a/b", "/", 99, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " | " + c.find + " | " + std::to_string(c.start));
        EXPECT_EQ(FindLastOccurrence(QString::fromLatin1(c.text), QString::fromLatin1(c.find), c.start, c.compare), c.expected);
    }
}

TEST(FindLastOccurrence, AnEmptyTextSoughtEndsTheSearch)
{
    // An empty text matches at the first place tried, the one just before the bound: length 3
    // gives 2.
    EXPECT_EQ(FindLastOccurrence(QStringLiteral("abc"), QString(), -1, 0), 2);
    EXPECT_EQ(FindLastOccurrence(QString(), QString(), -1, 0), 0);
}

TEST(FileNameOfPath, TakesTheTextAfterTheLastSeparatorOfThisPlatform)
{
    // The expected names hold only where the separator is a slash, so the test ends here on
    // another platform.
    ASSERT_EQ(PathSeparator(), QStringLiteral("/"));
    struct Case {
        const char *path, *name;
    };
    const Case cases[] = {
        {"/music/set/b.mp3", "b.mp3"},
        {"b.mp3", "b.mp3"},
        {"", ""},
        {"/music/set/", "set/"}, // the last folder with its separator
        {"/b.mp3", "b.mp3"},
        {"/", "/"},
        {"C:\\a\\b.mp3", "C:\\a\\b.mp3"}, // a backslash is no separator here
        {"/m/a b  .wav ", "a b  .wav "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNameOfPath(QString::fromLatin1(c.path)), QString::fromLatin1(c.name));
    }
}

class RandomPick : public ::testing::Test {
protected:
    RandomPick()
    {
        rt::setClock(&clock);
        for (int i = 0; i < 5; ++i) list.AddItem(QStringLiteral("entry %1").arg(i));
    }
    ~RandomPick() override
    {
        // The clock is a member and dies after this body, so the global pointer to it has to be
        // cleared here.
        rt::setRandomSource(nullptr);
        rt::setClock(nullptr);
    }
    struct Holder : forms::Form {
        Holder() : forms::Form(QStringLiteral("Holder")) {}
    } form;
    forms::ListBox list{form, QStringLiteral("List")};
    rt::FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0))};
    static double &r()
    {
        static double v = 0;
        return v;
    }
};

TEST_F(RandomPick, SelectsTheEntryAtTheFloorOfTheFractionTimesTheCount)
{
    rt::setRandomSource([] { return r(); });
    struct Case {
        double r;
        int index;
    };
    // With five entries 0.19999 gives 0.99995 and so index 0, while 0.2 gives exactly 1. 0.99999
    // gives 4.99995, which still stays on the last index, 4.
    for (const Case &c : {Case{0.0, 0}, Case{0.19999, 0}, Case{0.2, 1}, Case{0.5, 2}, Case{0.99999, 4}}) {
        SCOPED_TRACE(c.r);
        r() = c.r;
        PickRandomEntry(list);
        EXPECT_EQ(list.ListIndex(), c.index);
    }
}

TEST_F(RandomPick, ReseedsFromTheClockAtEveryPick)
{
    // The same clock reading gives the same pick every time; another reading another sequence.
    std::vector<int> picks;
    // The fixed clock stands still in this loop. A generator seeded only once would move on and
    // give differing picks.
    for (int i = 0; i < 6; ++i) {
        PickRandomEntry(list);
        picks.push_back(list.ListIndex());
    }
    for (int p : picks) EXPECT_EQ(p, picks[0]);
    std::set<int> seen;
    for (int s = 0; s < 40; ++s) {
        clock.set(clock.now().addMSecs(37));
        PickRandomEntry(list);
        seen.insert(list.ListIndex());
    }
    EXPECT_EQ(seen.size(), 5u) << "every entry can come";
}

TEST_F(RandomPick, AnEmptyListCannotBePickedFrom)
{
    list.Clear();
    try {
        PickRandomEntry(list);
        FAIL() << "no error";
    } catch (const rt::Error &e) {
        EXPECT_EQ(e.number(), 380);
    }
}

} // namespace

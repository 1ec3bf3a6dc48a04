// What the program slots and the folder slots do alike: the first run without a data file, the
// file read one whole line per value or not at all, and the hover family of the slots.
#include "runtime/textfile.h"
#include "slots/slots_fixture.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

template <class Kind> class SlotPanels : public SlotPanelFixture<Kind> {};

using Kinds = ::testing::Types<ProgSlotsKind, FolderSlotsKind>;

class KindNames {
public:
    template <class T> static std::string GetName(int)
    {
        return std::is_same_v<T, ProgSlotsKind> ? "Programs" : "Folders";
    }
};

TYPED_TEST_SUITE(SlotPanels, Kinds, KindNames);

TYPED_TEST(SlotPanels, AFirstRunReportsTheMissingFileAndKeepsTheDesignTexts)
{
    auto &p = this->loadPanel();
    const auto &boxes = this->dialogs.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, TypeParam::loadLeadIn() + QStringLiteral("53 : File not found"));
    EXPECT_EQ(boxes[0].style, vbOKOnly);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Tavimor"));
    EXPECT_EQ(this->captions(p), TypeParam::design());
    EXPECT_FALSE(rt::file1().isOpen());
    EXPECT_EQ(p.Caption(), TypeParam::caption());
    for (Label *l : TypeParam::hidden(p)) EXPECT_FALSE(l->Visible()) << l->Name().toStdString();
}

TYPED_TEST(SlotPanels, LoadTakesOneWholeLinePerValueOrChangesNothing)
{
    const QStringList full = TypeParam::sample();
    QByteArray noFinalLineEnd = this->lines(full);
    noFinalLineEnd.chop(2);
    QStringList odd = full;
    odd[0] = QStringLiteral("Smith, John");
    odd[1] = QStringLiteral("\"/opt/quoted\" tool");
    odd[2] = QStringLiteral("  padded  ");
    odd[3] = QString();
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList expected; // empty: the load fails with "62 : Input past end of file"
    } cases[] = {
        {"one CR LF line per value", this->lines(full), full},
        {"the last line without CR LF", noFinalLineEnd, full},
        {"lines after the last value", this->lines(full) + "eleven\r\ntwelve\r\n", full},
        {"LF line ends", this->lines(full).replace("\r\n", "\n"), full},
        {"commas, quotes, blanks and an empty line", this->lines(odd), odd},
        {"one line short", this->lines(full.mid(0, full.size() - 1)), {}},
        {"an empty file", QByteArray(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        this->writeFile(TypeParam::file(), c.bytes);
        auto &p = this->loadPanel();
        if (c.expected.isEmpty()) {
            EXPECT_EQ(this->dialogs.texts(), QStringList{TypeParam::loadLeadIn() + QStringLiteral("62 : Input past end of file")});
            EXPECT_EQ(this->captions(p), TypeParam::design());
        } else {
            EXPECT_TRUE(this->dialogs.boxes().empty());
            EXPECT_EQ(this->captions(p), c.expected);
        }
        EXPECT_FALSE(rt::file1().isOpen());
        Registry::instance().unloadAll();
    }
}

// Mouse moves as the window system delivers them: a move over a slot must not also reach the
// panel's background, whose handler would put the colour back at once.
TYPED_TEST(SlotPanels, HoverLightsOneSlotAndTheBackgroundResetsThemAll)
{
    auto &p = this->panel();
    p.Show();
    for (int lit = 1; lit <= 5; ++lit) {
        SCOPED_TRACE(lit);
        QTest::mouseMove(TypeParam::slot(p, lit).widget(), QPoint(10, 5));
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(TypeParam::slot(p, n).ForeColor(), n == lit ? colors::Yellow : colors::Orange);
    }
    QTest::mouseMove(p.widget(), QPoint(2, 2));
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(TypeParam::slot(p, n).ForeColor(), colors::Orange);
}

} // namespace

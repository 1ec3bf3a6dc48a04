// The stand-in display font draws some captions larger than the font the forms were drawn with: the
// forms' fixed captions are drawn whole in their boxes, and the media panel's title line has room
// for a long title on its two lines.
#include "media/frmMedia.h"
#include "media/frmPlaylist.h"
#include "shell/Main.h"
#include "support/app_fixture.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace forms;

namespace {

using Captions = StartedApp;

TEST_F(Captions, FixedCaptionsAreDrawnWholeInTheirBoxes)
{
    started();
    struct Case {
        const char *name;
        Label &label;
    };
    const std::vector<Case> cases = {
        {"the credit line", get<Main>().Label1},
        {"On top?", get<Main>().Label2},
        {"Move Up", get<frmPlaylist>().Label1},
        {"the next button", get<frmMedia>().medNEXT},
        {"the previous button", get<frmMedia>().medPREV},
        {"the pause button", get<frmMedia>().medPause},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QWidget *box = c.label.widget();
        const QFontMetrics fm(box->font());
        const QStringList lines = c.label.DrawnLines();
        ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('|')).toStdString();
        const QRect ink = fm.tightBoundingRect(lines[0]).translated(0, fm.ascent());
        EXPECT_GE(ink.top(), 0);
        EXPECT_LT(ink.bottom(), box->height()) << "the letters reach below the box";
        EXPECT_LE(fm.horizontalAdvance(lines[0]), box->width());
    }
}

TEST_F(Captions, TheMediaTitleLineWrapsALongTitleOntoItsSecondLine)
{
    started();
    Label &title = get<frmMedia>().mediafile;
    const QString text = QStringLiteral("TRANSFERED PLAYLIST - long name with blanks (3 of 4)");
    title.setCaption(text);
    const QStringList lines = title.DrawnLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.join(QLatin1Char(' ')), text) << "the caption is broken at blanks only";
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("(3 of 4)")));
    const QFontMetrics fm(title.widget()->font());
    EXPECT_LE(2 * fm.height(), title.widget()->height()) << "the second line is cut off";
}

} // namespace

// How the kit draws its controls: labels wrap their captions inside their boxes (or grow with
// AutoSize) and grey out when disabled, a stand-in font is fitted to a caption's box, option
// buttons show the sunken circle whatever their colours, and lists cut long entries at their edge.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/units.h"
#include "support/app_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Checks how controls look by comparing them with measurements of the font actually in use and
// with pixels grabbed from the widgets. The fixture shows the form before each test and fetches it
// anew through f(). Box sizes are worked out in pixels and converted to twips on the way into the
// controls, so expected line breaks and sizes follow the font of the machine. Where a rule
// concerns colour or cut edges, the widget is drawn into an image and its pixels are classified or
// counted.
struct LookForm : Form {
    LookForm()
        : Form(QStringLiteral("LookForm")), label(*this, QStringLiteral("label")), option(*this, QStringLiteral("option")),
          list(*this, QStringLiteral("list")), folders(*this, QStringLiteral("folders"))
    {
        label.setFont(QStringLiteral("Federation"), 9, true);
        label.Move(0, 0, 3000, 1500);
        option.Move(0, 1600, 1500, 240);
        option.setCaption(QStringLiteral("Choice"));
        list.Move(0, 2000, 1200, 1200);
        folders.Move(1500, 2000, 1200, 1200);
    }
    Label label;
    OptionButton option;
    ListBox list;
    DirListBox folders;
};

class Looks : public AppFixture {
protected:
    // The form is shown and pending events are handled first, so that layout and styling are
    // settled before a test measures or grabs anything.
    Looks()
    {
        f().Show();
        QCoreApplication::processEvents();
    }
    LookForm &f() { return get<LookForm>(); }
    // Reads the font from the widget, so a substitute font is measured as it really is. The result
    // is a snapshot: after a change of font it must be fetched again.
    QFontMetrics metrics() { return QFontMetrics(f().label.widget()->font()); }
    // Gives the label a box `pixels` wide (and tall enough for every line).
    void widthInPixels(int pixels) { f().label.Move(0, 0, toTwips(pixels), 1500); }
};

// Accepts greys whose channels differ slightly: (128, 130, 127) is neutral, while (255, 128, 0) is
// not.
bool isNeutral(QRgb c) { return std::abs(qRed(c) - qGreen(c)) <= 8 && std::abs(qGreen(c) - qBlue(c)) <= 8; }
// Also accepts the darker edge pixels of smoothed text: (128, 64, 0) passes, with red 128 above
// blue, whereas no grey can pass.
bool isOrangeish(QRgb c) { return qRed(c) > 100 && qRed(c) - qBlue(c) > 80; }

// ---- labels: wrapping ---------------------------------------------------------------------------

TEST_F(Looks, ALabelWrapsItsCaptionAtBlanksInsideItsBox)
{
    const QFontMetrics fm = metrics();
    // Measures text in the label's own font, so that each case can state its box width as the text
    // that should just fit.
    const auto w = [&](const char *text) { return fm.horizontalAdvance(QString::fromLatin1(text)); };
    struct Case {
        const char *name;
        const char *caption;
        int width;
        QStringList lines;
    };
    // A few spare pixels keep rounding from deciding a case. The width of "alpha beta g" has room
    // for part of the third word but not all of it, so breaking inside a word would show. The
    // cases with line ends use boxes three times too wide, so that only the line ends can break
    // them.
    const std::vector<Case> cases = {
        {"fits on one line", "alpha beta", w("alpha beta") + 4, {"alpha beta"}},
        {"breaks at the last blank that fits", "alpha beta gamma", w("alpha beta") + 2, {"alpha beta", "gamma"}},
        {"the word that does not fit goes down whole", "alpha beta gamma", w("alpha beta g"), {"alpha beta", "gamma"}},
        {"one word a line in a narrow box", "alpha beta gamma", w("gamma") + 1, {"alpha", "beta", "gamma"}},
        {"a word wider than the box stands alone", "a extraordinarily b", w("a extra"), {"a", "extraordinarily", "b"}},
        {"blanks at a break belong to no line; leading ones stay", "  one   two", w("  one") + 1, {"  one", "two"}},
        {"CR LF, CR and LF start lines", "a\r\nb\rc\nd", w("a b c d") * 3, {"a", "b", "c", "d"}},
        {"an empty line between two", "a\r\n\r\nb", w("a b") * 3, {"a", "", "b"}},
        {"a wrapped line and a line end", "alpha beta\r\ngamma", w("alpha") + 2, {"alpha", "beta", "gamma"}},
        {"an empty caption is one empty line", "", 50, {""}},
    };
    for (bool wordWrap : {false, true}) {
        // Without AutoSize, WordWrap makes no difference: the caption always wraps.
        f().label.setWordWrap(wordWrap);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (wordWrap ? " (WordWrap on)" : " (WordWrap off)"));
            // The width is set before the caption, so each caption is laid out in the box of its
            // own case.
            widthInPixels(c.width);
            f().label.setCaption(QString::fromLatin1(c.caption));
            EXPECT_EQ(f().label.DrawnLines(), c.lines);
        }
    }
}

TEST_F(Looks, AnAutoSizeLabelGrowsToItsCaption)
{
    Label &l = f().label;
    const QFontMetrics fm = metrics();
    const QString caption = QStringLiteral("alpha beta gamma");
    // Wide enough for the first two words but not for the third, so the caption takes two lines
    // when it wraps and one when it does not.
    const int narrow = fm.horizontalAdvance(QStringLiteral("alpha beta")) + 2;

    // WordWrap off: across to the widest line, down to the number of lines.
    l.Move(600, 300, toTwips(narrow), 15);
    l.setCaption(caption);
    // Switching AutoSize on must resize the box by itself, for the caption is already set. The box
    // starts too narrow and 15 twips high, so both sizes have to change.
    l.setAutoSize(true);
    EXPECT_EQ(l.DrawnLines(), QStringList{caption});
    EXPECT_EQ(l.Width(), toTwips(fm.horizontalAdvance(caption)));
    EXPECT_EQ(l.Height(), toTwips(fm.height()));
    EXPECT_EQ(l.Left(), 600);
    EXPECT_EQ(l.Top(), 300);
    // A new caption resizes the box while AutoSize stays on: the width follows the longer of the
    // two lines, the height their number.
    l.setCaption(QStringLiteral("a\r\nlonger line"));
    EXPECT_EQ(l.Width(), toTwips(fm.horizontalAdvance(QStringLiteral("longer line"))));
    EXPECT_EQ(l.Height(), toTwips(2 * fm.height()));

    // WordWrap on: the width stays, the caption wraps in it and the box grows downwards.
    l.setAutoSize(false);
    // With AutoSize off, the box can be put back to the narrow width; the step before had left it
    // as wide as "longer line".
    l.Move(600, 300, toTwips(narrow), 15);
    l.setWordWrap(true);
    l.setAutoSize(true);
    l.setCaption(caption);
    EXPECT_EQ(l.DrawnLines(), (QStringList{QStringLiteral("alpha beta"), QStringLiteral("gamma")}));
    EXPECT_EQ(l.Width(), toTwips(narrow));
    EXPECT_EQ(l.Height(), toTwips(2 * fm.height()));

    // Without AutoSize the box keeps its size whatever the caption.
    l.setAutoSize(false);
    l.Move(600, 300, toTwips(narrow), 150);
    l.setCaption(QStringLiteral("a caption much longer than the box is wide"));
    EXPECT_EQ(l.Width(), toTwips(narrow));
    EXPECT_EQ(l.Height(), 150);
}

// ---- labels: what is drawn ----------------------------------------------------------------------

TEST_F(Looks, ALabelDrawsEveryLineThatFitsAndGreysItsTextWhenDisabled)
{
    Label &l = f().label;
    const QFontMetrics fm = metrics();
    // An opaque black ground leaves the text as the only source of coloured, grey or light pixels.
    l.setTransparent(false);
    l.setBackColor(colors::Black);
    l.setForeColor(colors::Orange);
    l.setCaption(QStringLiteral("MMMM MMMM"));
    // The box has room for one group of letters, so the caption breaks at its blank, and the
    // height set next holds exactly two lines.
    widthInPixels(fm.horizontalAdvance(QStringLiteral("MMMM")) + 2);
    l.setHeight(toTwips(2 * fm.height()));
    ASSERT_EQ(l.DrawnLines().size(), 2);

    // Counts the pixels of each kind in the rows of one line.
    struct Ink {
        // The kinds overlap: an orange pixel also counts as coloured. Zero coloured pixels is thus
        // a stricter demand than zero orange ones.
        int orange = 0, coloured = 0, light = 0, grey = 0;
    };
    const auto ink = [&](const QImage &img, int line) {
        Ink out;
        for (int y = line * fm.height(); y < (line + 1) * fm.height() && y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (isOrangeish(c)) ++out.orange;
                if (!isNeutral(c)) ++out.coloured;
                if (isNeutral(c) && qRed(c) >= 230) ++out.light;
                // Grey is taken as 110 to 146, 18 either side of 128, so the black ground and the
                // white relief both stay out.
                if (isNeutral(c) && qRed(c) >= 110 && qRed(c) <= 146) ++out.grey;
            }
        return out;
    };

    QImage enabled = l.widget()->grab().toImage();
    for (int line : {0, 1}) {
        SCOPED_TRACE(line);
        EXPECT_GT(ink(enabled, line).orange, 10) << "an enabled label draws its text in its fore colour";
    }

    l.setEnabled(false);
    QImage disabled = l.widget()->grab().toImage();
    for (int line : {0, 1}) {
        SCOPED_TRACE(line);
        const Ink i = ink(disabled, line);
        EXPECT_EQ(i.coloured, 0) << "a disabled label shows its fore colour";
        EXPECT_GT(i.grey, 10) << "no grey text";
        EXPECT_GT(i.light, 10) << "no white relief beside the grey text";
    }
    // The relief lies one pixel down and right of the grey text.
    int greyBelowLight = 0, lightBelowGrey = 0;
    // Both loops stop one short of the edge, since each pixel is compared with its neighbour one
    // down and one right.
    for (int y = 0; y + 1 < disabled.height(); ++y)
        for (int x = 0; x + 1 < disabled.width(); ++x) {
            const QRgb c = disabled.pixel(x, y), below = disabled.pixel(x + 1, y + 1);
            const bool grey = isNeutral(c) && qRed(c) >= 110 && qRed(c) <= 146;
            const bool light = isNeutral(below) && qRed(below) >= 230;
            if (grey && light) ++lightBelowGrey;
            if (isNeutral(c) && qRed(c) >= 230 && isNeutral(below) && qRed(below) >= 110 && qRed(below) <= 146) ++greyBelowLight;
        }
    // Strokes lie close together, so some pairs turn up the wrong way round as well. The
    // comparison asks which direction prevails, not that the other is absent.
    EXPECT_GT(lightBelowGrey, greyBelowLight);

    l.setEnabled(true);
    EXPECT_GT(ink(l.widget()->grab().toImage(), 0).orange, 10) << "enabled again, the text has its colour back";
}

TEST_F(Looks, AStandInFontIsFittedToTheBoxOfItsCaption)
{
    Label &l = f().label;
    l.setAlignment(vbCenter);
    // Taken before any fitting, as the size that later results are compared with.
    const int design = l.widget()->font().pixelSize();
    const QFontMetrics fm = metrics();
    const QString low = QStringLiteral("pgyq");
    // The tight rectangle is measured from the baseline, which lies at row fm.ascent(). With an
    // ascent of 11 and a bottom of 2 the last inked row is 13, and adding 1 makes that 14 rows.
    const int lowInk = fm.ascent() + fm.tightBoundingRect(low).bottom() + 1; // rows down to the descenders
    struct Case {
        const char *name;
        QString caption;
        int width, height; // pixels
        bool smaller;
    };
    // The first two cases differ by one pixel of height and pin down the limit: one row short must
    // shrink the font, an exact fit must not. In the last case no reasonable size would help, so
    // the font stays at its design size.
    const std::vector<Case> cases = {
        {"descenders below the box", low, 200, lowInk - 1, true},
        {"descenders just inside the box", low, 200, lowInk, false},
        {"a word wider than the box", QStringLiteral("Wide"), fm.horizontalAdvance(QStringLiteral("Wide")) - 2, 100, true},
        {"two lines where one was meant", QStringLiteral("alpha beta"), fm.horizontalAdvance(QStringLiteral("alpha beta")) - 1,
         fm.height(), true},
        {"a box far too small for any size near the design", low, 200, 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the design size again, because the case before may have left a smaller font in the
        // widget.
        l.setFontSize(9);
        l.setCaption(c.caption);
        l.Move(0, 0, toTwips(c.width), toTwips(c.height));
        l.fitFontToBox();
        const QFont font = l.widget()->font();
        // Only the widget's font shrinks; FontSize goes on reporting the size that was asked for.
        EXPECT_EQ(font.pixelSize() < design, c.smaller) << font.pixelSize() << " px";
        EXPECT_DOUBLE_EQ(l.FontSize(), 9.0) << "the design size is kept";
        // Unshrunk cases skip the containment checks, which the box of 3 pixels could not meet.
        if (!c.smaller) continue;
        // Every line's letters inside the box, at a size one larger they were not.
        const QFontMetrics fitted(font);
        int top = 0;
        for (const QString &line : l.DrawnLines()) {
            EXPECT_LE(fitted.horizontalAdvance(line), c.width) << line.toStdString();
            // Moves the rectangle from baseline coordinates to rows of the box. With an ascent of
            // 12 and a height of 15, the baseline of the second line falls on row 27.
            const QRect ink = fitted.tightBoundingRect(line).translated(0, top + fitted.ascent());
            EXPECT_GE(ink.top(), 0);
            EXPECT_LT(ink.bottom(), c.height) << line.toStdString();
            top += fitted.height();
        }
    }
}

// ---- option buttons ---------------------------------------------------------------------------

TEST_F(Looks, AnOptionButtonShowsTheSunkenCircleWhateverItsColours)
{
    OptionButton &o = f().option;
    auto *button = static_cast<QRadioButton *>(o.widget());
    // The circle, 12 pixels across, stands in the middle of the style's place for the indicator.
    const auto pixelAt = [&](const QImage &img, int dx, int dy) {
        // The option is filled from the live button, so the style reports the place it really uses
        // for the indicator.
        QStyleOptionButton opt;
        opt.initFrom(button);
        const QRect box = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, button);
        // Centres a 12-pixel square in that place: in a box 16 wide the offset is 2. The mask
        // drops the alpha byte, so the result compares directly with plain colour values.
        return img.pixel(box.left() + (box.width() - 12) / 2 + dx, box.top() + (box.height() - 12) / 2 + dy) & 0xFFFFFF;
    };
    for (long back : {colors::Black, colors::White, colors::Orange, colors::DarkGrey}) {
        o.setBackColor(back);
        // Keeps the text colour different from the background, since orange would vanish on
        // orange.
        o.setForeColor(back == colors::Orange ? colors::Black : colors::Orange);
        for (bool chosen : {false, true}) {
            for (bool enabled : {true, false}) {
                SCOPED_TRACE(QStringLiteral("back %1, %2, %3")
                                 .arg(back, 6, 16, QLatin1Char('0'))
                                 .arg(chosen ? "chosen" : "not chosen", enabled ? "enabled" : "disabled")
                                 .toStdString());
                o.setValue(chosen);
                o.setEnabled(enabled);
                const QImage img = button->grab().toImage();
                // Being disabled turns the inside from white to light grey; the rings and edges
                // below are expected to be the same in every combination.
                const QRgb inside = enabled ? 0xFFFFFF : 0xC0C0C0;
                EXPECT_EQ(pixelAt(img, 5, 2), inside) << "the inside, above the middle";
                EXPECT_EQ(pixelAt(img, 8, 7), inside) << "the inside, below the middle";
                // The dot shows only when chosen, black if enabled and mid grey if disabled;
                // otherwise the middle has the colour of the inside.
                EXPECT_EQ(pixelAt(img, 5, 5), chosen ? (enabled ? 0x000000u : 0x808080u) : inside) << "the middle";
                // The four rim points form two mirrored pairs across the 12-pixel square: (2, 2)
                // with (9, 9), and (0, 5) with (11, 6). Swapped light and shadow would therefore
                // be caught.
                EXPECT_EQ(pixelAt(img, 2, 2), 0x404040u) << "the dark ring at the upper left";
                EXPECT_EQ(pixelAt(img, 9, 9), 0xC0C0C0u) << "the light ring at the lower right";
                EXPECT_EQ(pixelAt(img, 0, 5), 0x808080u) << "the grey edge at the left";
                EXPECT_EQ(pixelAt(img, 11, 6), 0xFFFFFFu) << "the white edge at the right";
            }
        }
    }
}

// ---- lists --------------------------------------------------------------------------------------

// An entry wider than its list is cut at the list's edge: its letters run up to the edge (an
// ellipsis would leave the upper half of the last columns empty), and no horizontal bar shows.
TEST_F(Looks, ListsCutLongEntriesAtTheirEdge)
{
    QTemporaryDir dir;
    const QString longName = QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    // The folder is made before setPath, so that it is there when the folder list reads the
    // directory.
    ASSERT_TRUE(QDir(dir.path()).mkdir(longName));
    f().list.AddItem(longName);
    f().folders.setPath(dir.path());
    struct Case {
        const char *name;
        QListWidget *list;
        QListWidgetItem *item;
    };
    // The new folder is the only one inside the temporary directory, and its entry is looked for
    // in the last row of the list. The item pointers belong to the lists, which must not be
    // refilled while the cases are in use.
    const std::vector<Case> cases = {
        {"list box", f().list.listWidget(), f().list.listWidget()->item(0)},
        {"folder list", f().folders.listWidget(), f().folders.listWidget()->item(f().folders.listWidget()->count() - 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.list->setFont(f().label.widget()->font());
        QPalette pal = c.list->palette();
        // White text on black lets plain brightness tell ink from background. The selection is
        // cleared below so that its highlight does not count as ink.
        pal.setColor(QPalette::Base, Qt::black);
        pal.setColor(QPalette::Text, Qt::white);
        c.list->setPalette(pal);
        c.list->clearSelection();
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.item->text().endsWith(longName));
        EXPECT_FALSE(c.list->horizontalScrollBar()->isVisible());

        QWidget *view = c.list->viewport();
        // The row may be wider than the view, so it is clipped; its right edge is then the visible
        // edge of the list, within the grabbed image.
        const QRect row = c.list->visualItemRect(c.item).intersected(view->rect());
        const QImage img = view->grab().toImage();
        const QFontMetrics fm(c.list->font());
        const int textTop = row.top() + (row.height() - fm.height()) / 2;
        int inkedColumns = 0;
        for (int x = row.right() - 6; x <= row.right(); ++x) {
            bool ink = false;
            // Looks only at the upper half of the capitals, because the dots of an ellipsis lie at
            // the baseline. With an ascent of 12 and capitals 9 high, these are rows 3 to 7.
            for (int y = textTop + fm.ascent() - fm.capHeight(); y < textTop + fm.ascent() - fm.capHeight() / 2; ++y)
                if (qGray(img.pixel(x, y)) > 100) ink = true;
            inkedColumns += ink;
        }
        // Seven columns are examined and three suffice, as the edge may fall in a gap between or
        // inside the letters.
        EXPECT_GE(inkedColumns, 3) << "the entry ends before the edge, as an elided one does";
    }
}

} // namespace

// The multi-line text box gives back exactly the text it was given; what the user types, pastes and
// deletes changes only what it touches: a typed line end is CR LF, every other line end stays.
#include "forms/controls.h"
#include "forms/form.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>

using namespace forms;

namespace {

struct BoxForm : Form {
    // The base Form is built before `box`, so `*this` can be handed to it as its parent. Sizes are
    // in units of 15 to the pixel: 4500 by 3000 gives 300 by 200 pixels.
    BoxForm() : Form(QStringLiteral("BoxForm")), box(*this, QStringLiteral("box"), true) { box.Move(0, 0, 4500, 3000); }
    TextBox box;
};

// The characters that a plain-text view likes to turn into others.
const QString kNbsp(QChar(0xA0));
// Qt's plain-text conversion turns this character and the paragraph separator into LF, and a
// no-break space into a space, so a text read back that way would not match.
const QString kLineSeparator(QChar(QChar::LineSeparator));
const QString kParagraphSeparator(QChar(QChar::ParagraphSeparator));

// The text as UTF-8 with CR and LF made visible, for comparisons that show what differs.
std::string shown(const QString &t)
{
    QString s = t;
    // Neither replacement contains a CR or LF, so their order does not matter. The result keeps
    // its length, so characters after a NUL are still compared.
    s.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return s.toStdString();
}

class MultiLineBox : public AppFixture {
protected:
    MultiLineBox()
    {
        get<BoxForm>().Show();
        // The keys of the tests go to this inner Qt view, while the results are read through the
        // TextBox around it.
        edit()->setFocus();
    }
    TextBox &box() { return get<BoxForm>().box; }
    QPlainTextEdit *edit() { return box().textEdit(); }
    // Puts the cursor at `position`, selecting from `anchor` when one is given.
    void place(int position, int anchor = -1)
    {
        // `textCursor()` returns a copy; moving it does nothing in the view until `setTextCursor`
        // hands it back.
        QTextCursor c = edit()->textCursor();
        // The first move sets anchor and position together, the second moves only the position:
        // place(8, 1) selects 1 to 8 with the cursor at 8. An anchor of 0 is a real one; only a
        // negative value means none.
        c.setPosition(anchor < 0 ? position : anchor);
        if (anchor >= 0) c.setPosition(position, QTextCursor::KeepAnchor);
        edit()->setTextCursor(c);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(edit(), k, m); }
};

TEST_F(MultiLineBox, GivesBackExactlyTheTextItWasGiven)
{
    struct Case {
        const char *name;
        QString text;
    };
    // The hard cases are neighbouring CRs and LFs: "\n\r\n\r\n\r" reads from the left as LF, CR
    // LF, CR LF, CR, and must not come back with its pairs split or joined differently.
    const Case cases[] = {
        {"LF lines", QStringLiteral("line one\nline two\nline three\n")},
        {"CR lines", QStringLiteral("one\rtwo\r")},
        {"CR LF lines", QStringLiteral("one\r\ntwo\r\n")},
        {"mixed line ends", QStringLiteral("a\r\nb\nc\rd\r\n")},
        {"no line end at the end", QStringLiteral("a\nb")},
        {"CR before CR LF", QStringLiteral("a\r\r\nb")},
        {"LF before CR", QStringLiteral("a\n\rb")},
        {"line ends only", QStringLiteral("\n\r\n\r\n\r")},
        {"no-break space", QStringLiteral("a") + kNbsp + QStringLiteral("b\r\n")},
        {"line separator", QStringLiteral("a") + kLineSeparator + QStringLiteral("b")},
        {"paragraph separator", QStringLiteral("a") + kParagraphSeparator + QStringLiteral("b\n")},
        {"frame marks", QStringLiteral("a") + QChar(0xFDD0) + QStringLiteral("b") + QChar(0xFDD1)},
        {"control characters", QStringLiteral("tab\there\x0b\x0c") + QChar(0) + QStringLiteral("nul")},
        {"empty", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One box serves all the cases, so each text also has to replace the previous one
        // completely; the empty text comes last and must clear it.
        box().setText(c.text);
        EXPECT_EQ(shown(box().Text()), shown(c.text));
    }
}

TEST_F(MultiLineBox, ChangeRunsWhenOnlyALineEndChanges)
{
    int changes = 0;
    box().setText(QStringLiteral("a\r\nb"));
    // Set only after the first text, so that loading it is not counted.
    box().Change = [&] { ++changes; };
    // Both texts show the same two lines, "a" and "b"; only the stored line end tells them apart.
    box().setText(QStringLiteral("a\nb"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box().Text(), QStringLiteral("a\nb"));
    box().setText(QStringLiteral("a\nb"));
    EXPECT_EQ(changes, 1) << "the same text again is no change";
}

// Each edit starts from lines ended by LF, CR, CR LF and nothing. Places in the box count one for
// every line end: "lf" 0-2, "cr" 3-5, "crlf" 6-10, "end" 11-14.
TEST_F(MultiLineBox, EditsChangeOnlyTheLineEndsTheyTouch)
{
    // The string has 15 characters but the box only 14 places to pass, since CR LF counts as one:
    // the "e" of "end" is at index 12 here and at place 11 in the box.
    const QString start = QStringLiteral("lf\ncr\rcrlf\r\nend");
    struct Case {
        const char *name;
        std::function<void()> edit;
        QString expected;
    };
    // A typed CR LF goes in before the line end at the cursor: Return at place 5 gives
    // "cr\r\n\rcrlf", where the old CR now ends an empty line.
    const std::vector<Case> cases = {
        {"Return inside the LF line", [&] { place(1), key(Qt::Key_Return); }, QStringLiteral("l\r\nf\ncr\rcrlf\r\nend")},
        {"Return at the end of the CR line", [&] { place(5), key(Qt::Key_Return); }, QStringLiteral("lf\ncr\r\n\rcrlf\r\nend")},
        {"Return at the start of a line", [&] { place(3), key(Qt::Key_Return); }, QStringLiteral("lf\n\r\ncr\rcrlf\r\nend")},
        {"Return at the very end", [&] { place(14), key(Qt::Key_Return); }, QStringLiteral("lf\ncr\rcrlf\r\nend\r\n")},
        {"Shift+Return", [&] { place(1), key(Qt::Key_Return, Qt::ShiftModifier); }, QStringLiteral("l\r\nf\ncr\rcrlf\r\nend")},
        {"Backspace at the start of a line", [&] { place(3), key(Qt::Key_Backspace); }, QStringLiteral("lfcr\rcrlf\r\nend")},
        {"Delete at the end of a line", [&] { place(5), key(Qt::Key_Delete); }, QStringLiteral("lf\ncrcrlf\r\nend")},
        {"a character typed inside a line", [&] { place(4), key(Qt::Key_X); }, QStringLiteral("lf\ncxr\rcrlf\r\nend")},
        {"a selection over two line ends typed over", [&] { place(8, 1), key(Qt::Key_X); }, QStringLiteral("lxlf\r\nend")},
        {"a typed line end taken back", [&] { place(1), key(Qt::Key_Return), key(Qt::Key_Backspace); }, start},
        {"a typed line end undone", [&] { place(7), key(Qt::Key_Return), key(Qt::Key_Z, Qt::ControlModifier); }, start},
        {"a paste keeps its line ends",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("p\nq\rr\r\ns") + kNbsp);
             place(3), key(Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("lf\np\nq\rr\r\ns") + kNbsp + QStringLiteral("cr\rcrlf\r\nend")},
        {"a paste over a selection",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("1\n2"));
             place(8, 1), key(Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("l1\n2lf\r\nend")},
        {"a cut and its paste elsewhere",
         [&] {
             // The cut takes places 2 to 6, that is LF, "cr" and CR, and moves what follows down
             // by four. Place 9 is then just before the "d", which was at 13.
             place(6, 2), key(Qt::Key_X, Qt::ControlModifier);
             place(9), key(Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("lfcrlf\r\nen\ncr\rd")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting afresh keeps the places above valid for each case, whatever the one before did.
        box().setText(start);
        c.edit();
        EXPECT_EQ(shown(box().Text()), shown(c.expected));
    }
}

TEST_F(MultiLineBox, ACopyTakesTheExactTextOfTheSelection)
{
    // Places: "a" 0, LF 1, "b" 2, CR 3, "c" 4, the no-break space 5, the line separator 6, "d" 7,
    // CR LF 8. So 9 is the end, and 2 to 5 is "b\rc".
    box().setText(QStringLiteral("a\nb\rc") + kNbsp + kLineSeparator + QStringLiteral("d\r\n"));
    struct Case {
        int anchor, position;
        QString copied;
    };
    const Case cases[] = {
        {0, 9, QStringLiteral("a\nb\rc") + kNbsp + kLineSeparator + QStringLiteral("d\r\n")},
        {2, 5, QStringLiteral("b\rc")},
        {4, 9, QStringLiteral("c") + kNbsp + kLineSeparator + QStringLiteral("d\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.anchor);
        // Without this, a copy that did nothing could pass on what the clipboard held before.
        QApplication::clipboard()->clear();
        place(c.position, c.anchor);
        key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(shown(QApplication::clipboard()->text()), shown(c.copied));
    }
}

TEST_F(MultiLineBox, TypingRunsChangeWithTheNewTextInPlace)
{
    box().setText(QStringLiteral("a\nb"));
    QStringList seen;
    // The handler reads the box while Change is running, so the text must already be up to date by
    // then. Two entries for two keys also show that each key raises Change once.
    box().Change = [&] { seen << box().Text(); };
    place(3);
    key(Qt::Key_Return);
    key(Qt::Key_C);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a\nb\r\n"), QStringLiteral("a\nb\r\nc")}));
}

} // namespace

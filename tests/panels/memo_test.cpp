// The memo panel with real files in a temporary program folder: the list, opening, the automatic
// save, create with its header and prompt, delete with its question, the Loading flag, the count
// message on the main window and the subjects that cannot name a memo file.
#include "panels/frmMemo.h"
#include "forms/dialogs.h"
#include "panel_fixture.h"
#include "runtime/textfile.h"
#include "runtime/texts.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace forms;

namespace {

// Works the memo panel through its handlers, its list and its text box, and compares the files on
// disk with what the panel shows. A test writes its files first, then start() loads the windows,
// openPage() shows the panel, and select() or create() picks the memo that later changes are saved
// to. Answers to prompts and questions are queued before the handler that asks. Since a save
// appends a CR LF to the text, a file whose bytes are unchanged proves that no save took place.
// The Loading caption has to be back at 0 after each action, failed ones included.
QString countMessage(const char *tail)
{
    return QStringLiteral(" -------------------------\r\n\r\nYou have ") + QString::fromLatin1(tail);
}

class Memos : public PanelFixture {
protected:
    // Looked up at each call instead of being kept, as a test may unload the forms and load them
    // again.
    frmMemo &memo() { return get<frmMemo>(); }
    QString memoMess() { return get<Main>().MemoMess.Caption(); }
    // The header line for the fixture's clock (27 December 2026, 07:05:30).
    QString header() const { return QStringLiteral("Memo for ") + rt::shortDateText(QDate(2026, 12, 27)) + QStringLiteral(" at 07:05:30 AM"); }
    QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < memo().File1.ListCount(); ++i) out << memo().File1.List(i);
        return out;
    }
    void select(const QString &name)
    {
        // Sets the index of the first entry with that name, which opens the memo as a user's
        // choice does. A name not in the list is recorded as a failure, but the test goes on.
        for (int i = 0; i < memo().File1.ListCount(); ++i)
            if (memo().File1.List(i) == name) return memo().File1.setListIndex(i);
        ADD_FAILURE() << "no entry " << name.toStdString();
    }
    void create(const QString &subject)
    {
        // Queued first, because the handler asks for the subject before it returns.
        dialogs.answerPrompt(subject);
        memo().memCreate_Click();
    }
    // A keystroke: the box's text changes as a user's typing changes it.
    void type(const QString &more) { memo().Memo.setText(memo().Memo.Text() + more); }
    void openPage()
    {
        get<Main>().mnuMemo_Click();
        // Drops what was recorded while the windows loaded, so that a test counts just the boxes
        // and sounds of its own actions.
        forget();
    }
};

TEST_F(Memos, StartUpCountsTheMemoFilesIntoTheMainWindow)
{
    struct Case {
        QStringList files;
        const char *tail;
    };
    const Case cases[] = {
        {{}, "0 messages in your memo."},
        {{"one.mem"}, "1 message in your memo."},
        {{"one.mem", "two.mem", "notes.txt"}, "2 messages in your memo."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tail);
        // Clears out the files of the case before, which would otherwise be counted again.
        for (const QString &f : QDir(path(QStringLiteral("Memo"))).entryList(QDir::Files)) removeFile(QStringLiteral("Memo/") + f);
        for (const QString &f : c.files) writeFile(QStringLiteral("Memo/") + f, "text\r\n");
        start();
        EXPECT_EQ(memoMess(), countMessage(c.tail));
        EXPECT_TRUE(isLoaded<frmMemo>());
        EXPECT_FALSE(memo().Visible()) << "loaded hidden";
        EXPECT_EQ(memo().File1.ListIndex(), -1) << "no memo selected";
        EXPECT_TRUE(dialogs.boxes().empty());
        // The count is taken as the windows load, so they have to go before the next start() can
        // count the new files.
        Registry::instance().unloadAll();
    }
}

TEST_F(Memos, TheListShowsTheMemoFilesInAscendingOrder)
{
    // The order is that of character codes: B (66), _ (95), a (97), b (98). An order that ignores
    // case would put the two b files side by side. The file named mem has no extension and stays
    // out, as c.txt does.
    for (const char *f : {"b.mem", "a.mem", "B.mem", "_x.mem", "c.txt", "mem"}) writeFile(QStringLiteral("Memo/") + f, "x");
    start();
    EXPECT_EQ(listed(), (QStringList{"B.mem", "_x.mem", "a.mem", "b.mem"}));
}

TEST_F(Memos, AMissingMemoFolderIsReportedAndTheCountIsZero)
{
    QDir(path(QStringLiteral("Memo"))).removeRecursively();
    writeFile(QStringLiteral("Alarm.dat"), "12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n");
    loadMain();
    // At least one box is asked for, and the first is the one checked; others may follow it.
    ASSERT_GE(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error loading memo list - 76 : Path not found"));
    EXPECT_EQ(dialogs.boxes()[0].style, vbOKOnly);
    EXPECT_EQ(memoMess(), countMessage("0 messages in your memo."));
    EXPECT_TRUE(isLoaded<frmMemo>());
}

TEST_F(Memos, OpeningShowsTheFileWithoutSavingItAndChangesSaveTheWholeBox)
{
    writeFile(QStringLiteral("Memo/a.mem"), "alpha\r\nsecond line");
    writeFile(QStringLiteral("Memo/b.mem"), "beta\r\n");
    start();
    openPage();
    select(QStringLiteral("a.mem"));
    EXPECT_EQ(memo().Memo.Text(), QStringLiteral("alpha\r\nsecond line"));
    EXPECT_EQ(memo().Loading.Caption(), QStringLiteral("0"));
    EXPECT_EQ(readFile(QStringLiteral("Memo/a.mem")), QByteArray("alpha\r\nsecond line")) << "opening saves nothing";

    type(QStringLiteral("!"));
    // The file is the box's text plus one CR LF. That line end goes to the file and not to the
    // box, so the next change gives !? and a single line end, not two.
    EXPECT_EQ(readFile(QStringLiteral("Memo/a.mem")), QByteArray("alpha\r\nsecond line!\r\n"));
    type(QStringLiteral("?"));
    EXPECT_EQ(readFile(QStringLiteral("Memo/a.mem")), QByteArray("alpha\r\nsecond line!?\r\n")) << "rewritten whole at each change";
    EXPECT_EQ(readFile(QStringLiteral("Memo/b.mem")), QByteArray("beta\r\n"));

    // Opening again reads the added line end back; the next change adds one more.
    select(QStringLiteral("b.mem"));
    select(QStringLiteral("a.mem"));
    EXPECT_EQ(memo().Memo.Text(), QStringLiteral("alpha\r\nsecond line!?\r\n"));
    type(QStringLiteral("x"));
    // The box now holds the line end that was read back, so x starts a new line and the save puts
    // its own CR LF after it.
    EXPECT_EQ(readFile(QStringLiteral("Memo/a.mem")), QByteArray("alpha\r\nsecond line!?\r\nx\r\n"));
    EXPECT_TRUE(dialogs.boxes().empty());
}

// What the user types at the end of a memo is saved after its text as it was, line ends and all:
// only the line end typed is CR LF.
TEST_F(Memos, TypingIntoAMemoKeepsItsOwnLineEnds)
{
    start();
    openPage();
    // The box has to be on a visible form to take the focus and the key presses.
    memo().Show();
    QPlainTextEdit *box = memo().Memo.textEdit();
    box->setFocus();
    for (const TextFileCase &c : textFileCases()) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("Memo/kept.mem"), c.bytes);
        // The file was written behind the panel's back; the list has to read the folder again to
        // know it.
        memo().File1.Refresh();
        select(QStringLiteral("kept.mem"));
        EXPECT_EQ(readFile(QStringLiteral("Memo/kept.mem")), c.bytes) << "opening saves nothing";
        // Moves the cursor to the end of the text; without this the x could land in front of it.
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X);
        EXPECT_EQ(readFile(QStringLiteral("Memo/kept.mem")), c.bytes + "x\r\n");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Y);
        // The line end that the save put after x is not in the box, so Return adds the only one
        // between x and y. Were it in the box, an empty line would show up here.
        EXPECT_EQ(readFile(QStringLiteral("Memo/kept.mem")), c.bytes + "x\r\ny\r\n");
    }
    EXPECT_TRUE(dialogs.boxes().empty());
}

// A memo that cannot be read, first in the list: each click on it reports it once. When the list
// gets the focus back after the box, the view makes its first entry current again; that is no click.
TEST_F(Memos, AMemoThatCannotBeReadIsReportedOncePerClick)
{
    // A link that points to itself is listed by name, but opening it fails for any user, even one
    // whom file permissions would not stop. Its name sorts before b.mem and so takes row 0.
    ASSERT_EQ(symlink("a loop.mem", QFile::encodeName(path(QStringLiteral("Memo/a loop.mem"))).constData()), 0);
    writeFile(QStringLiteral("Memo/b.mem"), "beta\n");
    start();
    openPage();
    memo().Show();
    QListWidget *list = memo().File1.listWidget();
    const auto clickEntry = [list](int row) {
        // A real click at the middle of the row, sent through the view, because how the view makes
        // an entry current is part of what is tested.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
    };
    const auto focusBack = [list] {
        // The events are sent straight to the list, so the result does not depend on whether the
        // window system really makes the window active.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(list, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(list, &in);
    };
    const QString failure = QStringLiteral("Error opening memo - 75 : Path/File access error");

    clickEntry(0);
    EXPECT_EQ(dialogs.texts(), QStringList{failure});
    focusBack();
    focusBack();
    EXPECT_EQ(dialogs.texts(), QStringList{failure}) << "the focus coming back is no click";
    // The entry that failed does not stay selected, so no memo is open. A second click on the same
    // row must still count as a new try.
    EXPECT_EQ(memo().File1.ListIndex(), -1);

    clickEntry(0);
    EXPECT_EQ(dialogs.texts(), (QStringList{failure, failure})) << "a click of its own is reported";
    clickEntry(1);
    EXPECT_EQ(memo().Memo.Text(), QStringLiteral("beta\n"));
    EXPECT_EQ(dialogs.texts().size(), 2);
    // rt::file1() is shared, so it has to be closed after the failed openings as well as after the
    // good one.
    EXPECT_FALSE(rt::file1().isOpen());
}

TEST_F(Memos, TypingWithNoMemoSelectedFailsAtEveryChangeAndWritesNothing)
{
    start();
    openPage();
    type(QStringLiteral("a"));
    type(QStringLiteral("b"));
    // Two changes give two boxes: the failure does not turn saving off, and each later change
    // tries again.
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Error saving memo - 75 : Path/File access error"),
                                            QStringLiteral("Error saving memo - 75 : Path/File access error")}));
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
    EXPECT_TRUE(tree(path(QStringLiteral("Memo"))).isEmpty());
    EXPECT_FALSE(rt::file1().isOpen());
}

TEST_F(Memos, CreateWritesTheHeaderAndSelectsTheNewMemo)
{
    start();
    openPage();
    // Hidden on purpose, so that the check for Visible below shows that creating a memo brings the
    // panel up.
    memo().Hide();
    create(QStringLiteral("Shopping list"));
    ASSERT_EQ(dialogs.prompts().size(), 1u);
    EXPECT_EQ(dialogs.prompts()[0].prompt, QStringLiteral("Enter the subject title"));
    EXPECT_EQ(dialogs.prompts()[0].title, QStringLiteral("Subject"));
    EXPECT_EQ(dialogs.prompts()[0].defaultText, QString());

    // The header is followed by two line ends, one to end its line and one for an empty line, so
    // typing begins below a gap.
    EXPECT_EQ(readFile(QStringLiteral("Memo/Shopping list.mem")), (header() + QStringLiteral("\r\n\r\n")).toUtf8());
    EXPECT_EQ(memo().File1.FileName(), QStringLiteral("Shopping list.mem"));
    EXPECT_EQ(memo().Memo.Text(), header() + QStringLiteral("\r\n\r\n")) << "the box shows the file as written";
    EXPECT_EQ(memo().Loading.Caption(), QStringLiteral("0"));
    EXPECT_TRUE(memo().Visible());
    EXPECT_EQ(memoMess(), countMessage("1 message in your memo."));
    EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(topmostCalls().empty()) << "no dialog bracket around the prompt";

    // Typing goes into the new memo.
    type(QStringLiteral("milk"));
    EXPECT_EQ(readFile(QStringLiteral("Memo/Shopping list.mem")), (header() + QStringLiteral("\r\n\r\nmilk\r\n")).toUtf8());

    // A second memo shows that the count and the selection move on from a state where one memo is
    // already open.
    create(QStringLiteral("Another"));
    EXPECT_EQ(memoMess(), countMessage("2 messages in your memo."));
    EXPECT_EQ(memo().File1.FileName(), QStringLiteral("Another.mem"));
}

TEST_F(Memos, CreatingAnExistingSubjectOpensThatMemoAndKeepsItsText)
{
    writeFile(QStringLiteral("Memo/Work.mem"), "important text\r\n");
    writeFile(QStringLiteral("Memo/Other.mem"), "other\r\n");
    start();
    openPage();
    // Another memo is open first, so the test also shows that switching to Work does not write
    // Work's text into Other.mem.
    select(QStringLiteral("Other.mem"));
    create(QStringLiteral("Work"));
    EXPECT_EQ(readFile(QStringLiteral("Memo/Work.mem")), QByteArray("important text\r\n"));
    EXPECT_EQ(memo().File1.FileName(), QStringLiteral("Work.mem"));
    EXPECT_EQ(memo().Memo.Text(), QStringLiteral("important text\r\n"));
    EXPECT_EQ(memoMess(), countMessage("2 messages in your memo."));
    EXPECT_EQ(readFile(QStringLiteral("Memo/Other.mem")), QByteArray("other\r\n"));
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Memos, AnEmptyOrCancelledSubjectCreatesNothingAndSavingGoesOn)
{
    writeFile(QStringLiteral("Memo/a.mem"), "alpha");
    start();
    openPage();
    select(QStringLiteral("a.mem"));
    // Takes in the whole program folder and not just Memo, so a file created in the wrong place
    // would show too.
    const QStringList before = tree(folder());
    create(QString()); // a cancel answers empty too
    EXPECT_EQ(tree(folder()), before);
    EXPECT_EQ(memo().Loading.Caption(), QStringLiteral("0"));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(beeps().isEmpty());
    // A change that still reaches a.mem proves that the empty subject left both the selection and
    // the saving as they were.
    type(QStringLiteral("!"));
    EXPECT_EQ(readFile(QStringLiteral("Memo/a.mem")), QByteArray("alpha!\r\n"));
}

TEST_F(Memos, ASubjectThatIsNoPlainFileNameFailsAndWritesNothingAnywhere)
{
    writeFile(QStringLiteral("Memo/a.mem"), "alpha");
    start();
    openPage();
    select(QStringLiteral("a.mem"));
    // The folder exists, so sub/inner could really be created there if the slash were let through.
    // The refusal has to come from the name and not from a missing folder.
    QDir(folder()).mkdir(QStringLiteral("Memo/sub"));
    // The folder above the program folder, where "../escape" would land.
    const QString outside = QDir::cleanPath(folder() + QStringLiteral(".."));
    const QStringList programBefore = tree(folder());
    // Longer than the 255 bytes that common file systems allow for one name. The 200 characters of
    // the next test, plus .mem, stay within it.
    const QString tooLong(300, QLatin1Char('n'));
    // Separators of both kinds, the two dot names, control characters and a name that is too long.
    // They all give the same error 52, so none of them gets as far as a different error from the
    // file system.
    const QStringList subjects = {
        QStringLiteral("../escape"), QStringLiteral("../../escape"), QStringLiteral("sub/inner"), QStringLiteral("a/"),
        QStringLiteral("/abs"), QStringLiteral("..\\escape"), QStringLiteral("back\\slash"), QStringLiteral("."),
        QStringLiteral(".."), QStringLiteral("line\nbreak"), QStringLiteral("tab\there"), QString(QChar(0)) + QStringLiteral("nul"),
        tooLong,
    };
    for (const QString &subject : subjects) {
        SCOPED_TRACE(subject.toStdString());
        forget();
        create(subject);
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error creating memo - 52 : Bad file name or number"));
        EXPECT_EQ(dialogs.boxes()[0].style, vbOKOnly);
        EXPECT_EQ(memo().Loading.Caption(), QStringLiteral("0"));
        EXPECT_TRUE(beeps().isEmpty());
        EXPECT_FALSE(rt::file1().isOpen());
    }
    // Compared once after all the subjects, so a file left by any of them would show.
    EXPECT_EQ(tree(folder()), programBefore);
    // The tree ends at the program folder, so a file one level up has to be looked for by name.
    EXPECT_FALSE(QFile::exists(outside + QStringLiteral("/escape.mem")));
    // The open memo is untouched and still saves.
    EXPECT_EQ(memo().Memo.Text(), QStringLiteral("alpha"));
    type(QStringLiteral("!"));
    EXPECT_EQ(readFile(QStringLiteral("Memo/a.mem")), QByteArray("alpha!\r\n"));
}

TEST_F(Memos, SubjectsThatAreOrdinaryFileNamesAreTakenAsTyped)
{
    start();
    openPage();
    // Dots and spaces are refused only when they make no plain name: ..dots is fine while .. alone
    // is not, and the spaces around padded are kept.
    const QStringList subjects = {QStringLiteral(" padded "), QStringLiteral(".hidden"), QStringLiteral("caf\u00e9"),
                                  QStringLiteral("a.b"), QStringLiteral("..dots"), QString(200, QLatin1Char('n'))};
    for (const QString &subject : subjects) {
        SCOPED_TRACE(subject.toStdString());
        forget();
        create(subject);
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_TRUE(exists(QStringLiteral("Memo/") + subject + QStringLiteral(".mem")));
        // On Unix a name that starts with a dot is hidden, so this also shows that the list takes
        // in .hidden.mem and can select it.
        EXPECT_EQ(memo().File1.FileName(), subject + QStringLiteral(".mem"));
    }
}

TEST_F(Memos, DeleteAsksRemovesTheFileAndUpdatesTheCount)
{
    writeFile(QStringLiteral("Memo/last.mem"), "bye\r\n");
    start();
    openPage();
    select(QStringLiteral("last.mem"));
    QString loadingDuringQuestion;
    // The flag is back at 0 when the handler returns, so its value during the question can be seen
    // only from inside the question.
    dialogs.onBox = [&](const ScriptedDialogs::Box &) { loadingDuringQuestion = memo().Loading.Caption(); };
    dialogs.answer(vbYes);
    memo().memDelete_Click();
    // The callback writes to a local of this test, so it is taken off once the value has been
    // read.
    dialogs.onBox = nullptr;
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Are you sure you want to delete last.mem?"));
    EXPECT_EQ(dialogs.boxes()[0].style, vbQuestion + vbYesNo);
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Delete memo?"));
    EXPECT_EQ(loadingDuringQuestion, QStringLiteral("1"));
    EXPECT_FALSE(exists(QStringLiteral("Memo/last.mem")));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(memo().File1.ListIndex(), -1);
    EXPECT_EQ(memo().Memo.Text(), QString());
    EXPECT_EQ(memo().Loading.Caption(), QStringLiteral("0"));
    EXPECT_EQ(memoMess(), countMessage("0 messages in your memo."));
    EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
    // Emptying the box is a change of its text as well. A save at that point would bring last.mem
    // back with a lone line end in it.
    EXPECT_TRUE(tree(path(QStringLiteral("Memo"))).isEmpty()) << "emptying the box saved nothing";
}

TEST_F(Memos, DeleteWithoutASelectionOrAnsweredNoChangesNothing)
{
    writeFile(QStringLiteral("Memo/keep.mem"), "keep");
    start();
    openPage();
    memo().memDelete_Click();
    // The first half has no memo selected, so the handler has to stop before it asks. The second
    // half selects one and answers no.
    EXPECT_TRUE(dialogs.boxes().empty()) << "no question without a selection";
    EXPECT_TRUE(beeps().isEmpty());

    select(QStringLiteral("keep.mem"));
    dialogs.answer(vbNo);
    memo().memDelete_Click();
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(memo().Loading.Caption(), QStringLiteral("0"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("keep.mem")});
    EXPECT_TRUE(beeps().isEmpty());
    type(QStringLiteral("!"));
    EXPECT_EQ(readFile(QStringLiteral("Memo/keep.mem")), QByteArray("keep!\r\n")) << "saving goes on";
}

TEST_F(Memos, ADeleteThatFailsLeavesTheListAndTheBox)
{
    writeFile(QStringLiteral("Memo/gone.mem"), "text");
    start();
    openPage();
    select(QStringLiteral("gone.mem"));
    // Removed behind the panel's back: the list still names the file, the question is asked, and
    // the delete itself then fails.
    removeFile(QStringLiteral("Memo/gone.mem"));
    dialogs.answer(vbYes);
    memo().memDelete_Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Error deleting memo - 53 : File not found"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("gone.mem")});
    // The entry and the text stay because the failure comes before the list and the box are
    // brought up to date; the user sees the state from before the click.
    EXPECT_EQ(memo().File1.ListIndex(), 0);
    EXPECT_EQ(memo().Memo.Text(), QStringLiteral("text"));
    EXPECT_EQ(memo().Loading.Caption(), QStringLiteral("0"));
    EXPECT_TRUE(beeps().isEmpty());
}

TEST_F(Memos, AFailedOpeningNeverSavesTheBoxOverAnotherMemo)
{
    writeFile(QStringLiteral("Memo/a.mem"), "alpha");
    writeFile(QStringLiteral("Memo/b.mem"), "beta");
    start();
    openPage();
    select(QStringLiteral("a.mem"));
    // The list still names b.mem, so it can be selected, but there is nothing left to open.
    removeFile(QStringLiteral("Memo/b.mem"));
    select(QStringLiteral("b.mem"));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error opening memo - 53 : File not found"));
    EXPECT_EQ(memo().Loading.Caption(), QStringLiteral("0"));
    EXPECT_EQ(memo().Memo.Text(), QStringLiteral("alpha")) << "the box keeps what it held";
    EXPECT_EQ(memo().File1.ListIndex(), -1) << "no memo is open any more";
    EXPECT_FALSE(rt::file1().isOpen());

    // The box still shows the text of a.mem while no memo is selected. A save now must reach
    // neither file: it would bring b.mem back, or change a.mem although the user has moved away
    // from it.
    type(QStringLiteral("!"));
    EXPECT_FALSE(exists(QStringLiteral("Memo/b.mem")));
    EXPECT_EQ(readFile(QStringLiteral("Memo/a.mem")), QByteArray("alpha"));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Error saving memo - 75 : Path/File access error"));
}

TEST_F(Memos, CreateInAMissingFolderFailsWithTheCreateMessage)
{
    start();
    openPage();
    // The folder goes away after the panel has loaded, so the error comes from the create step and
    // not from reading the list.
    QDir(path(QStringLiteral("Memo"))).removeRecursively();
    create(QStringLiteral("lost"));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error creating memo - 76 : Path not found"));
    EXPECT_EQ(memo().Loading.Caption(), QStringLiteral("0"));
    EXPECT_FALSE(rt::file1().isOpen());
    // Creating a memo must not make the folder again by itself.
    EXPECT_FALSE(exists(QStringLiteral("Memo")));
}

TEST_F(Memos, TheLabelButtonsLightUnderTheMouseOneAtATime)
{
    start();
    openPage();
    frmMemo &m = memo();
    // Each step names a place, moves the mouse there and gives the label that must be lit, or
    // nullptr for none. The steps go straight from one label to the other and also over the list,
    // the box and the background, so a label that stays lit shows up.
    expectHover({&m.memCreate, &m.memDelete},
                {
                    {"Create", mouseOver(m.memCreate.widget()), &m.memCreate},
                    {"Delete", mouseOver(m.memDelete.widget()), &m.memDelete},
                    {"the memo list", mouseOver(m.File1.listWidget()->viewport()), nullptr},
                    {"Create again", mouseOver(m.memCreate.widget()), &m.memCreate},
                    {"the memo box", [&m] { m.Memo.MouseMove(MouseArgs{}); }, nullptr},
                    {"Delete again", mouseOver(m.memDelete.widget()), &m.memDelete},
                    {"the background", mouseOver(m.widget(), QPoint(2, 2)), nullptr},
                });
}

} // namespace

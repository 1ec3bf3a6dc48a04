// The notepad: load with its size limit, save with its line end, clear, the file name that the
// dialogs carry, the failure messages and the dialog bracket on every path.
#include "panels/frmNotes.h"
#include "forms/dialogs.h"
#include "panel_fixture.h"
#include "runtime/textfile.h"

#include <QFile>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace forms;

namespace {

// Runs the notepad's load, save and clear handlers on real files, with the platform's file dialog
// replaced by queued answers. SetUp opens the panel through the main window and drops what was
// recorded until then; load() and save() queue the chosen path before they call the handler. Both
// dialogs share one FileName, so the name from one is where the next starts. The topmost calls
// show the bracket: false before the dialog, then the main window's own setting after it. A loop
// calls forget() before the step it checks, so that its counts belong to one case.
const QString kLoadTitle = QStringLiteral("Load NotePad text");
const QString kLoadFilter = QStringLiteral("Text Files *.txt|*.txt|Batch Files *.bat|*.bat|INI Files *.ini|*.ini|All Files *.*|*.*");
const QString kSaveTitle = QStringLiteral("Save NotePad text");
const QString kSaveFilter = QStringLiteral("Text Files *.txt|*.txt|All Files *.*|*.*");

// Text of exactly `bytes` bytes, in CR LF lines, with a two-byte character in every line when asked.
QByteArray textOfSize(int bytes, bool wide = false)
{
    // A plain line has 16 bytes, so 62000 bytes are exactly 3875 lines. The wide line has 12 bytes
    // but 11 characters, so 62000 bytes are 5166 lines and 8 bytes of filler.
    const QByteArray line = wide ? QByteArray("caf\xC3\xA9 line\r\n") : QByteArray("a line of text\r\n");
    QByteArray out;
    while (out.size() + line.size() <= bytes) out += line;
    // The filler brings the text to the exact size and has no line end: 62001 plain bytes end in a
    // single x.
    out += QByteArray(bytes - out.size(), 'x');
    return out;
}

class Notes : public PanelFixture {
protected:
    void SetUp() override
    {
        Main &m = start();
        m.mnuNotes_Click();
        // Opening the windows leaves records of its own, which would upset the counts in the
        // tests.
        forget();
    }
    frmNotes &notes() { return get<frmNotes>(); }
    void load(const QString &relative)
    {
        // The answer has to be waiting before the click, since the handler shows the dialog and
        // carries on with the result in the same call.
        platform.fileDialogs.answer(path(relative));
        notes().mnuNotesLoad_Click();
    }
    void save(const QString &relative)
    {
        platform.fileDialogs.answer(path(relative));
        notes().mnuNotesSave_Click();
    }
};

TEST_F(Notes, LoadTakesAFileOfUpTo62000BytesWhole)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"62000 bytes", textOfSize(62000), true},
        {"62000 bytes with two-byte characters", textOfSize(62000, true), true},
        {"empty file", QByteArray(), true},
        {"62001 bytes", textOfSize(62001), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each case, so that the file that is refused can be seen to leave the old
        // text alone.
        notes().Notes.setText(QStringLiteral("what was there"));
        forget();
        writeFile(QStringLiteral("in.txt"), c.bytes);
        load(QStringLiteral("in.txt"));
        if (c.loads) {
            EXPECT_EQ(notes().Notes.Text(), QString::fromUtf8(c.bytes));
            EXPECT_TRUE(dialogs.boxes().empty());
            // The hourglass goes on once and off once, with no second switch left over.
            EXPECT_EQ(dialogs.cursorChanges(), (std::vector<bool>{true, false}));
            EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
        } else {
            ASSERT_EQ(dialogs.boxes().size(), 1u);
            EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("The file is too large to open."));
            EXPECT_EQ(dialogs.boxes()[0].style, vbCritical + vbOKOnly);
            EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Error opening file"));
            EXPECT_EQ(notes().Notes.Text(), QStringLiteral("what was there"));
            EXPECT_TRUE(dialogs.cursorChanges().empty()) << "no hourglass for a file that is not read";
            EXPECT_TRUE(beeps().isEmpty());
        }
    }
}

TEST_F(Notes, EachDialogIsSetUpInsideTheBracketAndTheBracketClosesAfterIt)
{
    struct Case {
        const char *name;
        // Held as a member pointer, so that load and save go through the same checks.
        void (frmNotes::*handler)();
        bool save;
        QString title, filter;
    };
    const Case cases[] = {
        {"load", &frmNotes::mnuNotesLoad_Click, false, kLoadTitle, kLoadFilter},
        {"save", &frmNotes::mnuNotesSave_Click, true, kSaveTitle, kSaveFilter},
    };
    writeFile(QStringLiteral("a.txt"), "text\r\n");
    for (int ontop : {0, 1}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with ontop " + std::to_string(ontop));
            get<Main>().ontop.setValue(ontop);
            // Hidden first, so that being visible afterwards proves that the handler shows the
            // panel again.
            notes().Hide();
            forget();
            std::vector<bool> atDialog;
            // Copies the calls made so far while the dialog is up. After the handler returns, the
            // closing call is in the list too and the two moments could not be told apart.
            platform.fileDialogs.onShow = [&](const doubles::FileDialogs::Call &) { atDialog = topmostCalls(); };
            platform.fileDialogs.answer(path(QStringLiteral("a.txt")));
            (notes().*c.handler)();
            // The callback refers to atDialog, which ends with this pass of the loop, so it must
            // not outlive it.
            platform.fileDialogs.onShow = nullptr;

            ASSERT_EQ(platform.fileDialogs.calls.size(), 1u);
            EXPECT_EQ(platform.fileDialogs.calls[0].save, c.save);
            EXPECT_EQ(platform.fileDialogs.calls[0].title, c.title);
            EXPECT_EQ(platform.fileDialogs.calls[0].filter, c.filter);
            EXPECT_TRUE(notes().Dialog1.CancelError);
            EXPECT_EQ(atDialog, std::vector<bool>{false}) << "the main window leaves the topmost state first";
            // The closing call passes the user's setting and not a fixed true: with ontop at 0 the
            // window stays out of the topmost state.
            EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, ontop == 1}));
            EXPECT_TRUE(notes().Visible()) << "the panel is shown again";
            EXPECT_TRUE(dialogs.boxes().empty());
        }
    }
}

TEST_F(Notes, ACancelIsSilentAndChangesNothing)
{
    writeFile(QStringLiteral("a.txt"), "first\r\n");
    load(QStringLiteral("a.txt"));
    // The box now differs from the file, so a load would show as first in the box and a save as
    // typed since in the file.
    notes().Notes.setText(QStringLiteral("typed since"));
    for (auto handler : {&frmNotes::mnuNotesLoad_Click, &frmNotes::mnuNotesSave_Click}) {
        forget();
        platform.fileDialogs.answer(std::nullopt);
        (notes().*handler)();
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_EQ(notes().Notes.Text(), QStringLiteral("typed since"));
        EXPECT_EQ(notes().Dialog1.FileName, path(QStringLiteral("a.txt")));
        // CancelError is set, so a cancel reaches the handler as an error. It must close the
        // bracket there just once and show no message.
        EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, false})) << "the bracket closes once";
        EXPECT_TRUE(beeps().isEmpty());
    }
    EXPECT_EQ(readFile(QStringLiteral("a.txt")), QByteArray("first\r\n"));
}

TEST_F(Notes, AnEmptyNameFromTheOpenDialogLoadsNothing)
{
    notes().Notes.setText(QStringLiteral("kept"));
    // An empty name is a confirmed answer and not a cancel, so no error is raised; the handler
    // itself has to notice that there is nothing to load.
    platform.fileDialogs.answer(QString());
    notes().mnuNotesLoad_Click();
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(notes().Notes.Text(), QStringLiteral("kept"));
    EXPECT_TRUE(dialogs.cursorChanges().empty());
    EXPECT_TRUE(beeps().isEmpty());
    EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, false})) << "the bracket closes once";
}

TEST_F(Notes, SaveWritesTheTextAndOneLineEndUnderTheNameAsTyped)
{
    struct Case {
        const char *name;
        QString text;
        QByteArray written;
    };
    const Case cases[] = {
        {"two lines", QStringLiteral("abc\r\ndef"), QByteArray("abc\r\ndef\r\n")},
        {"empty box", QString(), QByteArray("\r\n")},
        {"ends in a line end", QStringLiteral("abc\r\n"), QByteArray("abc\r\n\r\n")},
    };
    // Longer than any text saved below, so bytes left over from the old file would show at the
    // end.
    writeFile(QStringLiteral("notes"), textOfSize(5000)); // replaced whole, nothing of it left
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        notes().Notes.setText(c.text);
        forget();
        save(QStringLiteral("notes"));
        EXPECT_EQ(readFile(QStringLiteral("notes")), c.written);
        EXPECT_FALSE(exists(QStringLiteral("notes.txt"))) << "no extension is added";
        EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
        EXPECT_TRUE(dialogs.boxes().empty());
    }
}

TEST_F(Notes, SavingALoadedFileBackMakesItTwoBytesLonger)
{
    const QByteArray original = textOfSize(1000);
    writeFile(QStringLiteral("a.txt"), original);
    load(QStringLiteral("a.txt"));
    save(QStringLiteral("a.txt"));
    // The save adds a line end whatever the text ends in. The next load reads it as part of the
    // text, so the file grows from 1000 to 1002 and then to 1004 bytes.
    EXPECT_EQ(readFile(QStringLiteral("a.txt")), original + "\r\n");
    load(QStringLiteral("a.txt"));
    save(QStringLiteral("a.txt"));
    EXPECT_EQ(readFile(QStringLiteral("a.txt")), original + "\r\n\r\n");
}

TEST_F(Notes, LoadAndSaveGiveBackTheFileByteForByteWithOneMoreLineEnd)
{
    for (const TextFileCase &c : textFileCases()) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("in.txt"), c.bytes);
        load(QStringLiteral("in.txt"));
        // Saved under another name, so the result is a new file and cannot be the untouched input.
        save(QStringLiteral("out.txt"));
        EXPECT_EQ(readFile(QStringLiteral("out.txt")), c.bytes + "\r\n");
        EXPECT_TRUE(dialogs.boxes().empty());
    }
}

TEST_F(Notes, ALatin1TextThatGetsACharacterLatin1LacksIsSavedAsUtf8)
{
    // The single byte E9 is é in Latin-1 and is not valid UTF-8 in this place, so the text can
    // only be read as Latin-1.
    writeFile(QStringLiteral("in.txt"), "caf\xE9\n");
    load(QStringLiteral("in.txt"));
    EXPECT_EQ(notes().Notes.Text(), QStringLiteral("café\n"));
    notes().Notes.setText(notes().Notes.Text() + QStringLiteral("5 €"));
    save(QStringLiteral("out.txt"));
    // The euro sign has no Latin-1 code, so the whole text changes over: é becomes C3 A9 as well.
    // The line end inside the text stays LF, and only the one that the save adds is CR LF.
    EXPECT_EQ(readFile(QStringLiteral("out.txt")), QByteArray("caf\xC3\xA9\n5 \xE2\x82\xAC\r\n"));
    // After Clear, a new text is UTF-8.
    dialogs.answer(vbYes);
    notes().mnuNotesClear_Click();
    notes().Notes.setText(QStringLiteral("é"));
    save(QStringLiteral("new.txt"));
    // Latin-1 could hold é, so the two bytes show that the encoding of the file loaded earlier no
    // longer counts.
    EXPECT_EQ(readFile(QStringLiteral("new.txt")), QByteArray("\xC3\xA9\r\n"));
}

// A watchdog for a test that opens a FIFO: should the open wait for a writer, it gives it one after
// a few seconds (which then writes nothing), so that the test goes on and fails instead of hanging.
class FifoWriterAfter {
public:
    explicit FifoWriterAfter(const QString &fifo)
        : thread_([this, name = QFile::encodeName(fifo)] {
              std::unique_lock lock(mutex_);
              // The condition is checked before the wait as well, so a destructor that ran first
              // is not missed. A true result means the test finished in time and the FIFO is left
              // alone.
              if (done_.wait_for(lock, std::chrono::seconds(5), [this] { return finished_; })) return;
              // With O_NONBLOCK this open fails at once when nobody is reading, so the watchdog
              // cannot hang itself. When a reader is waiting it succeeds, and the close then gives
              // that reader the end of the file.
              const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          })
    {
    }
    ~FifoWriterAfter()
    {
        {
            // The lock is let go before the thread is woken, as the thread needs it to return from
            // its wait. The join then makes sure that it is done with the members before they are
            // destroyed.
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    // The thread holds a pointer to this object, so a copy or a move would leave it looking at the
    // wrong one.
    FifoWriterAfter(const FifoWriterAfter &) = delete;
    FifoWriterAfter &operator=(const FifoWriterAfter &) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses the mutex, the condition and the flag.
    std::thread thread_;
};

TEST_F(Notes, LoadOfAFifoADeviceOrAFolderIsReportedAndTheBoxKeepsItsText)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
    const QString noFile = QStringLiteral("Error loading file - 75 : Path/File access error");
    const struct {
        QString target;
        QString message;
    } cases[] = {
        {path(QStringLiteral("pipe.txt")), noFile},
        {QStringLiteral("/dev/null"), noFile},
        // A folder has no length in bytes to check.
        {path(QStringLiteral("Memo")), QStringLiteral("Error loading file - 53 : File not found")},
    };
    for (const auto &[target, message] : cases) {
        SCOPED_TRACE(target.toStdString());
        notes().Notes.setText(QStringLiteral("kept\n"));
        forget();
        platform.fileDialogs.answer(target);
        {
            // The inner block ends the watchdog as soon as the handler returns. A handler that
            // does not wait therefore costs no five seconds.
            const FifoWriterAfter watchdog(path(QStringLiteral("pipe.txt")));
            notes().mnuNotesLoad_Click();
        }
        // Joined into one text, this checks the wording and the number of boxes together: a second
        // box would add a bar and more text.
        EXPECT_EQ(dialogs.texts().join(u'|').toStdString(), message.toStdString());
        EXPECT_EQ(notes().Notes.Text(), QStringLiteral("kept\n"));
        EXPECT_FALSE(dialogs.busy());
        EXPECT_FALSE(rt::file1().isOpen());
        EXPECT_TRUE(beeps().isEmpty());
    }
}

TEST_F(Notes, TheNextDialogStartsFromTheLastFileAndClearEmptiesIt)
{
    writeFile(QStringLiteral("a.txt"), "alpha\r\n");
    load(QStringLiteral("a.txt"));
    save(QStringLiteral("b.txt"));
    platform.fileDialogs.answer(std::nullopt);
    notes().mnuNotesLoad_Click();
    // The three calls are the load, the save and the cancelled load. The last one starts from
    // b.txt, so a name chosen for saving carries over to loading.
    ASSERT_EQ(platform.fileDialogs.calls.size(), 3u);
    EXPECT_EQ(platform.fileDialogs.calls[0].fileName, QString()) << "empty when the panel loads";
    EXPECT_EQ(platform.fileDialogs.calls[1].fileName, path(QStringLiteral("a.txt")));
    EXPECT_EQ(platform.fileDialogs.calls[2].fileName, path(QStringLiteral("b.txt")));

    // No: nothing changes and nothing plays.
    forget();
    dialogs.answer(vbNo);
    notes().mnuNotesClear_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Are you sure you want to clear the notepad?"));
    EXPECT_EQ(dialogs.boxes()[0].style, vbQuestion + vbYesNo);
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Sure?"));
    EXPECT_EQ(notes().Notes.Text(), QStringLiteral("alpha\r\n"));
    EXPECT_EQ(notes().Dialog1.FileName, path(QStringLiteral("b.txt")));
    EXPECT_TRUE(beeps().isEmpty());

    // Yes: the box and the name are emptied; no bracket around the question.
    forget();
    dialogs.answer(vbYes);
    notes().mnuNotesClear_Click();
    EXPECT_EQ(notes().Notes.Text(), QString());
    EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
    EXPECT_TRUE(topmostCalls().empty());
    platform.fileDialogs.answer(std::nullopt);
    notes().mnuNotesSave_Click();
    // Asks for one more dialog to see the emptied name as the platform gets it.
    EXPECT_EQ(platform.fileDialogs.calls.back().fileName, QString());
}

TEST_F(Notes, FailuresAreReportedAndTheBracketClosesOnTheFailurePathToo)
{
    struct Case {
        const char *name;
        void (frmNotes::*handler)();
        QString chosen;
        QString message;
    };
    const Case cases[] = {
        {"load of a missing file", &frmNotes::mnuNotesLoad_Click, QStringLiteral("missing.txt"),
         QStringLiteral("Error loading file - 53 : File not found")},
        {"save into a missing folder", &frmNotes::mnuNotesSave_Click, QStringLiteral("nowhere/out.txt"),
         QStringLiteral("Error saving file - 76 : Path not found")},
        {"save onto a folder", &frmNotes::mnuNotesSave_Click, QStringLiteral("Memo"),
         QStringLiteral("Error saving file - 75 : Path/File access error")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With ontop at 1 a closing call is true and can be told from the opening false.
        get<Main>().ontop.setValue(1);
        notes().Notes.setText(QStringLiteral("kept"));
        forget();
        platform.fileDialogs.answer(path(c.chosen));
        (notes().*c.handler)();
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].prompt, c.message);
        EXPECT_EQ(dialogs.boxes()[0].style, vbOKOnly);
        EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
        EXPECT_EQ(notes().Notes.Text(), QStringLiteral("kept"));
        EXPECT_FALSE(dialogs.busy());
        EXPECT_FALSE(rt::file1().isOpen());
        // The file is opened after the dialog's bracket has closed, so a failure there closes it a
        // second time. A cancel, which fails inside the bracket, gives two calls and not three.
        EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, true, true})) << "closed after the dialog and again on failure";
        EXPECT_TRUE(beeps().isEmpty());
        // A save into a folder that is not there must not create the folder.
        EXPECT_FALSE(exists(QStringLiteral("nowhere")));
    }
}

TEST_F(Notes, TheLabelButtonsLightUnderTheMouseOneAtATime)
{
    frmNotes &n = notes();
    // The text box and the background have to put out whichever label was lit before, and going
    // from Save to Load to Clear has to move the light without a stop in between.
    expectHover({&n.mnuNotesSave, &n.mnuNotesLoad, &n.mnuNotesClear},
                {
                    {"Save", mouseOver(n.mnuNotesSave.widget()), &n.mnuNotesSave},
                    {"Load", mouseOver(n.mnuNotesLoad.widget()), &n.mnuNotesLoad},
                    {"Clear", mouseOver(n.mnuNotesClear.widget()), &n.mnuNotesClear},
                    {"the text box", [&n] { n.Notes.MouseMove(MouseArgs{}); }, nullptr},
                    {"Load again", mouseOver(n.mnuNotesLoad.widget()), &n.mnuNotesLoad},
                    {"the background", mouseOver(n.widget(), QPoint(2, 2)), nullptr},
                });
}

} // namespace

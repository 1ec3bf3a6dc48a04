// Playlist files: what Load makes of the bytes of a file and what Save writes, byte for byte, with
// the dialogs, the name shown under the playlist, the sounds and the failure paths.
#include "forms/dialogs.h"
#include "playlist_fixture.h"
#include "runtime/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Clicks Load and Save in the playlist editor against files on disk, and compares the bytes, the
// entries, the caption, the dialogs and the sounds. One table of cases serves both directions:
// bytes are loaded into entries, and the same entries are saved and loaded again. The fixture's
// load and save first queue the file dialog's answer and then call the click handler that asks for
// it. Records of the doubles pile up until forget() clears them, so it is called after the
// preparation and before the action under test.
const QString kFilter = QStringLiteral("Audio/Video playlists *.avp|*.avp");

class PlaylistFiles : public PlaylistFixture {};

// Loading bytes must give entries, and saving entries must give saved. The two byte strings differ
// only where bytes lacks a final line end, because Save ends the last line too: "/a.mp3\r\n/b.wav"
// comes back with "\r\n" added.
struct FileCase {
    const char *name;
    QByteArray bytes;
    QStringList entries;
    QByteArray saved; // what saving those entries writes
};

const QString kSong = QStringLiteral("/music/song.mp3");

// The cases fix that a line end closes a line and does not separate two. "/music/song.mp3\r\n" is
// therefore one entry, "\r\n" is one empty entry, and an empty file has none. Text after the last
// line end still counts as an entry.
std::vector<FileCase> fileCases()
{
    // The hex escapes in the last case are UTF-8 bytes, so it requires names to be read and
    // written as UTF-8.
    return {
        {"empty file", QByteArray(), {}, QByteArray()},
        {"one line with its line end", "/music/song.mp3\r\n", {kSong}, "/music/song.mp3\r\n"},
        {"last line without a line end", "/a.mp3\r\n/b.wav", {"/a.mp3", "/b.wav"}, "/a.mp3\r\n/b.wav\r\n"},
        {"empty second line", "/a.mp3\r\n\r\n/c.mid\r\n", {"/a.mp3", "", "/c.mid"}, "/a.mp3\r\n\r\n/c.mid\r\n"},
        {"a lone line end is one empty entry", "\r\n", {""}, "\r\n"},
        {"two empty lines", "\r\n\r\n", {"", ""}, "\r\n\r\n"},
        {"empty first line, no final line end", "\r\n/b.wav", {"", "/b.wav"}, "\r\n/b.wav\r\n"},
        {"blanks are kept", " /a b.mp3 \r\n", {" /a b.mp3 "}, " /a b.mp3 \r\n"},
        {"duplicates and anything else are kept", "x\r\nx\r\nnot a path\r\n", {"x", "x", "not a path"},
         "x\r\nx\r\nnot a path\r\n"},
        {"non-ASCII names", "/m\xC3\xBAsica/\xC3\xA9t\xC3\xA9.mp3\r\n", {QString::fromUtf8("/m\xC3\xBAsica/\xC3\xA9t\xC3\xA9.mp3")},
         "/m\xC3\xBAsica/\xC3\xA9t\xC3\xA9.mp3\r\n"},
    };
}

TEST_F(PlaylistFiles, LoadMakesOneEntryOfEveryLine)
{
    for (const FileCase &c : fileCases()) {
        SCOPED_TRACE(c.name);
        // A selected old entry is put in first, so that a Load which appended to the list or kept
        // the selection would be noticed, also in the case of the empty file.
        setPlaylist({QStringLiteral("old entry")}, 0);
        forget();
        writeFile(QStringLiteral("in.avp"), c.bytes);
        load(QStringLiteral("in.avp"));
        EXPECT_EQ(entries(editor().plyLIST), c.entries);
        EXPECT_EQ(editor().plyLIST.ListIndex(), -1);
        EXPECT_EQ(editor().filenametext.Caption(), QStringLiteral("in.avp"));
        EXPECT_TRUE(dialogs.boxes().empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
        // The busy cursor is switched on once and off once.
        EXPECT_EQ(dialogs.cursorChanges(), (std::vector<bool>{true, false}));
        // File 1 is shared by the whole program, so Load has to close it. Otherwise the next open
        // would fail with error 55.
        EXPECT_FALSE(rt::file1().isOpen());
    }
}

TEST_F(PlaylistFiles, SaveWritesEveryEntryWithCrLfAndLoadReadsItBack)
{
    for (const FileCase &c : fileCases()) {
        SCOPED_TRACE(c.name);
        setPlaylist(c.entries);
        forget();
        save(QStringLiteral("out.avp"));
        EXPECT_EQ(readFile(QStringLiteral("out.avp")), c.saved);
        EXPECT_TRUE(dialogs.boxes().empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
        EXPECT_EQ(editor().filenametext.Caption(), QStringLiteral("out.avp"));
        // Every entry was selected in turn: the last one stays selected; an empty list keeps none.
        EXPECT_EQ(editor().plyLIST.ListIndex(), int(c.entries.size()) - 1);
        EXPECT_TRUE(editor().plyLIST.Visible());

        // Replaces the saved entries, so that the comparison below can only pass if Load rebuilt
        // the list from the file.
        setPlaylist({QStringLiteral("something else")});
        load(QStringLiteral("out.avp"));
        EXPECT_EQ(entries(editor().plyLIST), c.entries);
    }
}

TEST_F(PlaylistFiles, LoadAndSaveAskTheirDialogsWithinTheBracket)
{
    // Load asks with an empty name; Save proposes the name shown under the playlist, without folder.
    writeFile(QStringLiteral("list.avp"), "/a.mp3\r\n");
    // A leftover name in the dialog object, which Load must clear before it asks: the first
    // recorded call has to carry an empty name.
    editor().Dialog1.FileName = QStringLiteral("/left/over.avp");
    // With "On top?" set, the step after each dialog must ask for topmost again, which gives the
    // true values in the list checked at the end.
    get<Main>().ontop.setValue(1);
    forget();
    load(QStringLiteral("list.avp"));
    save(QStringLiteral("second.avp"));
    save(QStringLiteral("third.avp"));

    const auto &calls = platform.fileDialogs.calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[0].save);
    EXPECT_EQ(calls[0].title, QStringLiteral("Load audio/video playlist"));
    EXPECT_EQ(calls[0].filter, kFilter);
    EXPECT_EQ(calls[0].fileName, QString());
    EXPECT_TRUE(calls[1].save);
    EXPECT_EQ(calls[1].title, QStringLiteral("Save audio/video playlist"));
    EXPECT_EQ(calls[1].filter, kFilter);
    EXPECT_EQ(calls[1].fileName, QStringLiteral("list.avp"));
    // The first Save changed the caption to the name it wrote, so the next one proposes
    // "second.avp" and no longer "list.avp".
    EXPECT_EQ(calls[2].fileName, QStringLiteral("second.avp"));
    // Each dialog: out of the topmost state before it, back to "On top?" after it.
    EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, true, false, true, false, true}));
}

// Save proposes a bare name; the dialog opens in the folder where a dialog last chose a file, so the
// second Save of a playlist offers to replace the user's file, not a copy beside the program.
TEST_F(PlaylistFiles, ASecondSaveOpensWhereTheFirstOneWrote)
{
    // The folder must exist beforehand, since Save reports a missing folder as error 76 and does
    // not create it.
    QDir().mkpath(path(QStringLiteral("mine/lists")));
    const QString mine = path(QStringLiteral("mine/lists/party.avp"));
    setPlaylist({QStringLiteral("/a.mp3")});
    platform.fileDialogs.answer(mine);
    editor().mnuSave_Click();
    ASSERT_EQ(readFile(QStringLiteral("mine/lists/party.avp")), QByteArray("/a.mp3\r\n"));

    setPlaylist({QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")});
    QString offered;
    platform.fileDialogs.onShow = [&](const doubles::FileDialogs::Call &c) {
        // Resolves the bare name against the current directory, as a file dialog would. The test
        // therefore depends on that directory being the folder of the first Save when the second
        // dialog is shown.
        offered = QDir::current().absoluteFilePath(c.fileName);
        platform.fileDialogs.answer(offered); // Return takes the name as offered
    };
    editor().mnuSave_Click();
    // Canonical paths are compared so that symbolic links in the test folder's path do not make
    // one file look like two.
    EXPECT_EQ(QFileInfo(offered).canonicalFilePath(), QFileInfo(mine).canonicalFilePath());
    EXPECT_EQ(readFile(QStringLiteral("mine/lists/party.avp")), QByteArray("/a.mp3\r\n/b.mp3\r\n"));
    EXPECT_FALSE(exists(QStringLiteral("party.avp"))) << "a copy was written beside the program";
}

TEST_F(PlaylistFiles, CancelledDialogsChangeNothingAndSayNothing)
{
    setPlaylist({QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")}, 1);
    editor().filenametext.setCaption(QStringLiteral("kept.avp"));
    forget();
    // An empty answer stands for Cancel. One is queued before each click, for the one dialog that
    // click shows.
    platform.fileDialogs.answer(std::nullopt);
    editor().mnuLOAD_Click();
    platform.fileDialogs.answer(std::nullopt);
    editor().mnuSave_Click();

    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(beeps().isEmpty());
    EXPECT_EQ(entries(editor().plyLIST), (QStringList{QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")}));
    // A Load that went on after the cancel would have left the selection at -1.
    EXPECT_EQ(editor().plyLIST.ListIndex(), 1);
    EXPECT_EQ(editor().filenametext.Caption(), QStringLiteral("kept.avp"));
    EXPECT_TRUE(editor().plyLIST.Visible());
    EXPECT_FALSE(rt::file1().isOpen());
}

TEST_F(PlaylistFiles, LoadOfAMissingFileReportsAndKeepsThePlaylist)
{
    get<Main>().ontop.setValue(1);
    setPlaylist({QStringLiteral("/a.mp3")}, 0);
    editor().filenametext.setCaption(QStringLiteral("kept.avp"));
    forget();
    load(QStringLiteral("missing.avp"));

    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error loading file - 53 : File not found")});
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].style, vbOKOnly);
    EXPECT_EQ(dialogs.boxes()[0].title, appTitle());
    // The old entry survives only because the list is not cleared until the file has been opened.
    // Clearing it earlier would lose the user's playlist on a mistyped name.
    EXPECT_EQ(entries(editor().plyLIST), QStringList{QStringLiteral("/a.mp3")});
    EXPECT_EQ(editor().filenametext.Caption(), QStringLiteral("kept.avp"));
    EXPECT_TRUE(beeps().isEmpty());
    EXPECT_FALSE(dialogs.busy());
    // The closing steps ran after the dialog and again on the failure path.
    EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, true, true}));
}

// A missing folder gives error 76, unlike the 53 for a missing file. The failure path must leave
// the list visible, the cursor normal and file 1 closed, and the caption may change only after a
// successful write.
TEST_F(PlaylistFiles, SaveToAPathThatCannotBeWrittenReports)
{
    setPlaylist({QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")}, 0);
    editor().filenametext.setCaption(QStringLiteral("kept.avp"));
    forget();
    save(QStringLiteral("no such folder/out.avp"));

    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error saving file - 76 : Path not found")});
    EXPECT_TRUE(editor().plyLIST.Visible());
    EXPECT_EQ(editor().filenametext.Caption(), QStringLiteral("kept.avp"));
    EXPECT_TRUE(beeps().isEmpty());
    EXPECT_FALSE(dialogs.busy());
    EXPECT_FALSE(rt::file1().isOpen());
}

TEST_F(PlaylistFiles, SaveReplacesAnExistingFileWhole)
{
    // The old content is longer than the new, 44 bytes against 10, so a Save that overwrote
    // without truncating would leave old lines behind.
    writeFile(QStringLiteral("out.avp"), "/old/one.mp3\r\n/old/two.mp3\r\n/old/three.mp3\r\n");
    setPlaylist({QStringLiteral("/new.mp3")});
    save(QStringLiteral("out.avp"));
    EXPECT_EQ(readFile(QStringLiteral("out.avp")), QByteArray("/new.mp3\r\n"));
}

TEST_F(PlaylistFiles, LoadWhileFileOneIsOpenElsewhereReportsIt)
{
    // Another handler holding file 1 open is a failure of Load's own open.
    writeFile(QStringLiteral("other.txt"), "x\r\n");
    writeFile(QStringLiteral("list.avp"), "/a.mp3\r\n");
    // Takes the shared file 1 directly, before Load runs. Load's open then fails with error 55
    // although its own file exists, and as with a missing file this happens before the list is
    // touched, so the kept entry stays.
    rt::file1().openInput(path(QStringLiteral("other.txt")));
    setPlaylist({QStringLiteral("/kept.mp3")});
    forget();
    load(QStringLiteral("list.avp"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error loading file - 55 : File already open")});
    EXPECT_EQ(entries(editor().plyLIST), QStringList{QStringLiteral("/kept.mp3")});
}

} // namespace

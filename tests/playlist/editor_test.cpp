// The playlist editor: browsing with its media pattern, Add (with pending events processed per
// entry), Remove, the two moves, Clear, the track information box, the right click that opens the
// track menu, the tooltip of a cut-off file name and the hover colours.
#include "forms/dialogs.h"
#include "forms/dirlists.h"
#include "forms/units.h"
#include "media/frmmen.h"
#include "playlist_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class Editor : public PlaylistFixture {
protected:
    // The folder "media" under the program folder with the given files, opened in the editor.
    QString mediaFolder(const QStringList &names)
    {
        // Removed first, so that files from an earlier call in the same test do not stay in the
        // list. mkpath then makes the folder even for no names, which is how a test gets an empty
        // one.
        QDir(path(QStringLiteral("media"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("media")));
        for (const QString &n : names) makeFile(QStringLiteral("media"), n);
        browse(QStringLiteral("media"));
        // Opening the folder that is open already changes nothing: read its files again.
        editor().File1.Refresh();
        // Cleaned so that folder + "/a.mp3" equals the entry the editor puts into the playlist.
        return QDir::cleanPath(path(QStringLiteral("media")));
    }
    QListWidget *files() { return editor().File1.listWidget(); }
    QPoint rowPoint(const ListBox &list, int row)
    {
        // Lets layout work posted by the last change to the list finish before the row's rectangle
        // is read. The point is in viewport coordinates, so clicks must go to the viewport and not
        // to the list widget.
        QCoreApplication::processEvents();
        return list.listWidget()->visualItemRect(list.listWidget()->item(row)).center();
    }
    // A mouse move over a widget at a point (pixels), through the event filters as a real one.
    static void moveOver(QWidget *w, QPoint at)
    {
        // sendEvent delivers the event before it returns and does not take ownership, so an event
        // on the stack is enough and the caller can read the colour or tooltip at once.
        QMouseEvent ev(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &ev);
    }
    // The file list's tooltip after the mouse moved over its client area at a height (pixels).
    QString tooltipAt(int y)
    {
        moveOver(files()->viewport(), QPoint(5, y));
        return editor().File1.ToolTipText();
    }
    static QString name(char c) { return QString(QLatin1Char(c)); }
    static QStringList letters(int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i) out << name(char('a' + i));
        return out;
    }
};

TEST_F(Editor, FileListShowsTheMediaFilesOfTheChosenFolder)
{
    // 2.MP3 is the one name in capitals: the pattern has to match whatever the case.
    const QStringList media = {"1.dat", "1.avi", "1.asf", "1.asx", "1.wav", "1.wma", "1.wax", "1.mpg",
                               "1.mpeg", "1.m1v", "1.mp2", "1.mp3", "1.mpa", "1.mpe", "1.mid", "1.rmi",
                               "1.qt", "1.aif", "1.aifc", "1.aiff", "1.mov", "1.au", "1.snd", "2.MP3"};
    // Near misses: 1.mp3.bak has a media ending that is not the last one, and mp3 is the ending
    // without a dot.
    const QStringList others = {"1.txt", "1.avp", "1.m3u", "1.mp4", "1.mp3.bak", "mp3"};
    mediaFolder(media + others);
    QStringList expected = media;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(editor().File1), expected);
    EXPECT_EQ(editor().File1.Path(), editor().Dir1.Path());
}

TEST_F(Editor, TheThreeListsStayOnOneFolder)
{
    QDir().mkpath(path(QStringLiteral("music/rock")));
    makeFile(QStringLiteral("music/rock"), QStringLiteral("song.mp3"));
    const QString stick = QDir::cleanPath(path(QStringLiteral("music")));
    setVolumeSource([stick] { return std::vector<Volume>{{QStringLiteral("/"), QString(), true}, {stick, QStringLiteral("STICK"), true}}; });
    editor().Drive1.Refresh();
    // No handler is called by hand in this test: choosing the drive has to move the folder list,
    // and setting the folder has to refill the file list.
    editor().Drive1.setDrive(stick);
    EXPECT_EQ(editor().Dir1.Path(), stick);
    editor().Dir1.setPath(stick + QStringLiteral("/rock"));
    EXPECT_EQ(entries(editor().File1), QStringList{QStringLiteral("song.mp3")});
    setVolumeSource({});
}

TEST_F(Editor, ADriveThatIsNotReadyIsReportedAndTheFolderStays)
{
    QDir().mkpath(path(QStringLiteral("stick")));
    const QString stick = QDir::cleanPath(path(QStringLiteral("stick")));
    setVolumeSource([stick] { return std::vector<Volume>{{QStringLiteral("/"), QString(), true}, {stick, QString(), false}}; });
    editor().Drive1.Refresh();
    mediaFolder({QStringLiteral("a.mp3")});
    const QString before = editor().Dir1.Path();
    forget();
    editor().Drive1.setDrive(stick);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error selecting drive - 68 : Device unavailable")});
    EXPECT_EQ(dialogs.boxes()[0].style, vbOKOnly);
    // The drive list keeps the failed choice while the folder and file lists stay where they were.
    EXPECT_EQ(editor().Drive1.Drive(), stick);
    EXPECT_EQ(editor().Dir1.Path(), before);
    EXPECT_EQ(entries(editor().File1), QStringList{QStringLiteral("a.mp3")});
    setVolumeSource({});
}

TEST_F(Editor, AFolderThatVanishedIsReportedAndTheFilesStay)
{
    mediaFolder({QStringLiteral("a.mp3")});
    QDir().mkpath(path(QStringLiteral("gone")));
    editor().Dir1.setPath(path(QStringLiteral("gone")));
    // Shows first that the file list does follow the folder, or its unchanged content at the end
    // would prove nothing.
    ASSERT_TRUE(entries(editor().File1).isEmpty());
    browse(QStringLiteral("media"));
    QDir(path(QStringLiteral("media"))).removeRecursively();
    forget();
    // Called by hand: the folder list is on media already, and setting the open folder again
    // changes nothing. The handler then meets a path that no longer exists.
    editor().Dir1_Change();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error selecting directory - 76 : Path not found")});
    EXPECT_EQ(entries(editor().File1), QStringList{QStringLiteral("a.mp3")});
}

TEST_F(Editor, AddAppendsTheSelectedFilesInListOrderWithTheirFolder)
{
    const QString folder = mediaFolder({"a.mp3", "b.wav", "c.mid", "d.avi", "e.au"});
    ASSERT_EQ(entries(editor().File1), (QStringList{"a.mp3", "b.wav", "c.mid", "d.avi", "e.au"}));
    setPlaylist({QStringLiteral("first")}, 0);
    // A click on one file, then Ctrl-clicks on two more.
    editor().File1.setListIndex(2);
    editor().File1.setSelected(3, true);
    editor().File1.setSelected(0, true);
    // Selecting further files must not move the current one, because Add depends on there being
    // one. The rows were picked as 2, 3, 0, so the result shows that list order counts and not the
    // order of the clicks.
    ASSERT_EQ(editor().File1.ListIndex(), 2);
    ASSERT_TRUE(editor().File1.Selected(2));
    forget();
    editor().mnuADD_Click();
    EXPECT_EQ(entries(editor().plyLIST),
              (QStringList{"first", folder + "/a.mp3", folder + "/c.mid", folder + "/d.avi"}));
    EXPECT_EQ(editor().plyLIST.ListIndex(), 0);
    EXPECT_TRUE(beeps().isEmpty());
    EXPECT_TRUE(dialogs.boxes().empty());

    // No check for duplicates: a second Add appends them again.
    editor().File1_DblClick();
    // One entry from before plus two times three files makes 7, which also shows that the first
    // Add left the selection in place.
    EXPECT_EQ(editor().plyLIST.ListCount(), 7);
}

TEST_F(Editor, AddWithNoCurrentFileDoesNothing)
{
    mediaFolder({"a.mp3", "b.wav"});
    editor().mnuADD_Click();
    EXPECT_EQ(editor().plyLIST.ListCount(), 0) << "nothing selected";
    // Selected files without a current one are not added either.
    editor().File1.setSelected(0, true);
    editor().File1.setSelected(1, true);
    // Selection and current row are separate: two files are selected here and the index is still
    // -1, which alone makes Add and the double click do nothing.
    ASSERT_EQ(editor().File1.ListIndex(), -1);
    editor().mnuADD_Click();
    editor().File1_DblClick();
    EXPECT_EQ(editor().plyLIST.ListCount(), 0);

    mediaFolder({});
    ASSERT_EQ(editor().File1.ListCount(), 0);
    editor().mnuADD_Click();
    EXPECT_EQ(editor().plyLIST.ListCount(), 0) << "empty folder";
}

TEST_F(Editor, AddProcessesPendingEventsAfterEveryFileItLooksAt)
{
    const QString folder = mediaFolder({"a.mp3", "b.mp3", "c.mp3"});
    editor().File1.setListIndex(2);
    editor().File1.setSelected(0, true);
    ASSERT_FALSE(editor().File1.Selected(1));
    // Waiting events run inside the addition after every file it looks at, selected or not, and the
    // addition goes on from the playlist as they left it. A zero timer ticks once per processing.
    std::vector<int> seen;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        seen.push_back(editor().plyLIST.ListCount());
        if (seen.size() == 1) editor().plyLIST.AddItem(QStringLiteral("added meanwhile"));
    });
    // Started right before Add and stopped right after it, so that the ticks counted are those
    // from inside the addition.
    ticker.start();
    editor().mnuADD_Click();
    ticker.stop();
    // a.mp3 is added and the first tick sees 1, then adds its own entry. b.mp3 is not selected,
    // but events still run and the tick sees 2. c.mp3 goes behind the foreign entry and the last
    // tick sees 3.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(entries(editor().plyLIST), (QStringList{folder + "/a.mp3", "added meanwhile", folder + "/c.mp3"}));
}

TEST_F(Editor, ADoubleClickOnAFileAddsThatFile)
{
    const QString folder = mediaFolder({"a.mp3", "b.mp3", "c.mp3"});
    const QPoint at = rowPoint(editor().File1, 1);
    // As with a real mouse, a click comes before the double click; it makes row 1 the current
    // file, without which nothing would be added.
    QTest::mouseClick(files()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(files()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(entries(editor().plyLIST), QStringList{folder + "/b.mp3"});
}

TEST_F(Editor, RemoveAndTheMovesAtEveryPlace)
{
    struct Case {
        const char *name;
        void (frmPlaylist::*action)();
        int selected;
        QString after;
        int selectedAfter;
    };
    // A move swaps the entry with its neighbour and the selection goes along: Move Up on index 2
    // turns abcde into acbde with index 1. At the end it moves towards, or with nothing selected,
    // text and index stay as they are. Remove leaves nothing selected even when entries remain,
    // hence -1 in all its rows.
    const Case cases[] = {
        {"Move Up, third of five", &frmPlaylist::Label1_Click, 2, "acbde", 1},
        {"Move Up, last", &frmPlaylist::Label1_Click, 4, "abced", 3},
        {"Move Up, second", &frmPlaylist::Label1_Click, 1, "bacde", 0},
        {"Move Up, first", &frmPlaylist::Label1_Click, 0, "abcde", 0},
        {"Move Up, none", &frmPlaylist::Label1_Click, -1, "abcde", -1},
        {"Move Down, third of five", &frmPlaylist::Label2_Click, 2, "abdce", 3},
        {"Move Down, first", &frmPlaylist::Label2_Click, 0, "bacde", 1},
        {"Move Down, last but one", &frmPlaylist::Label2_Click, 3, "abced", 4},
        {"Move Down, last", &frmPlaylist::Label2_Click, 4, "abcde", 4},
        {"Move Down, none", &frmPlaylist::Label2_Click, -1, "abcde", -1},
        {"Remove, third of five", &frmPlaylist::mnuREMOVE_Click, 2, "abde", -1},
        {"Remove, first", &frmPlaylist::mnuREMOVE_Click, 0, "bcde", -1},
        {"Remove, last", &frmPlaylist::mnuREMOVE_Click, 4, "abcd", -1},
        {"Remove, none", &frmPlaylist::mnuREMOVE_Click, -1, "abcde", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setPlaylist(letters(5), c.selected);
        forget();
        (editor().*c.action)();
        EXPECT_EQ(entries(editor().plyLIST).join(QString()), c.after);
        EXPECT_EQ(editor().plyLIST.ListIndex(), c.selectedAfter);
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_TRUE(beeps().isEmpty());
    }
}

TEST_F(Editor, MovesAndRemoveOnOneEntryAndOnAnEmptyList)
{
    for (auto action : {&frmPlaylist::Label1_Click, &frmPlaylist::Label2_Click, &frmPlaylist::mnuREMOVE_Click}) {
        setPlaylist({});
        (editor().*action)();
        EXPECT_EQ(editor().plyLIST.ListCount(), 0);
        setPlaylist({QStringLiteral("only")}, 0);
        (editor().*action)();
        if (action == &frmPlaylist::mnuREMOVE_Click) {
            EXPECT_EQ(editor().plyLIST.ListCount(), 0);
        } else {
            EXPECT_EQ(entries(editor().plyLIST), QStringList{QStringLiteral("only")});
            EXPECT_EQ(editor().plyLIST.ListIndex(), 0);
        }
    }
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Editor, ClearAsksAndEmptiesOnlyOnYes)
{
    setPlaylist(letters(3), 1);
    editor().filenametext.setCaption(QStringLiteral("list.avp"));
    forget();
    dialogs.answer(vbNo);
    editor().Label3_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Are you sure you want to clear the playlist?"));
    EXPECT_EQ(dialogs.boxes()[0].style, vbQuestion + vbYesNo);
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Sure?"));
    EXPECT_EQ(entries(editor().plyLIST), letters(3));
    EXPECT_EQ(editor().plyLIST.ListIndex(), 1);
    // After No, entries, selection and sound are all checked: the beep belongs to Yes alone.
    EXPECT_TRUE(beeps().isEmpty());

    dialogs.answer(vbYes);
    editor().Label3_Click();
    EXPECT_EQ(editor().plyLIST.ListCount(), 0);
    EXPECT_EQ(editor().plyLIST.ListIndex(), -1);
    EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
    EXPECT_EQ(editor().filenametext.Caption(), QStringLiteral("list.avp"));
}

TEST_F(Editor, TrackInformationNamesTheEntryItsNumberAndTheTotal)
{
    struct Case {
        const char *name;
        int selected;
        QString text;
    };
    const QStringList five = {"/m/one.mp3", "/m/two.mp3", "/m/three.mp3", "/m/four.mp3", "/m/five.mp3"};
    // The number is the index plus one, so index 1 reads 2 and no selection, -1, reads 0 with an
    // empty file line. The total does not depend on the selection.
    const Case cases[] = {
        {"second of five", 1, "File : /m/two.mp3\r\nTrack No : 2\r\nTotal : 5"},
        {"last of five", 4, "File : /m/five.mp3\r\nTrack No : 5\r\nTotal : 5"},
        {"nothing selected", -1, "File : \r\nTrack No : 0\r\nTotal : 5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setPlaylist(five, c.selected);
        forget();
        editor().plyLIST_DblClick();
        get<frmmen>().trkinfo_Click();
        ASSERT_EQ(dialogs.boxes().size(), 2u);
        for (const auto &box : dialogs.boxes()) {
            EXPECT_EQ(box.prompt, c.text);
            EXPECT_EQ(box.style, vbInformation + vbOKOnly);
            EXPECT_EQ(box.title, QStringLiteral("File Information"));
        }
        EXPECT_EQ(editor().plyLIST.ListIndex(), c.selected);
    }
    setPlaylist({});
    forget();
    editor().plyLIST_DblClick();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File : \r\nTrack No : 0\r\nTotal : 0")});
}

TEST_F(Editor, ADoubleClickOnThePlaylistShowsTheTrackInformation)
{
    setPlaylist({"/m/one.mp3", "/m/two.mp3"});
    const QPoint at = rowPoint(editor().plyLIST, 1);
    // No index is passed with the playlist, so the 2 in the text has to come from this click on
    // row 1.
    QTest::mouseClick(editor().plyLIST.listWidget()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(editor().plyLIST.listWidget()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File : /m/two.mp3\r\nTrack No : 2\r\nTotal : 2")});
}

TEST_F(Editor, ARightClickOpensTheTrackMenuForTheEntrySelectedBefore)
{
    struct Shown {
        QString menu;
        QStringList captions;
    };
    std::vector<Shown> shown;
    // Takes the place of the real popup: it notes what would be shown and returns null, so no item
    // is chosen and none runs.
    setPopupPresenter([&](Menu &m) -> MenuItem * {
        Shown s{m.Name(), {}};
        for (MenuItem *i : m.items()) s.captions << i->Caption();
        shown.push_back(s);
        return nullptr;
    });
    setPlaylist({"/m/one.mp3", "/m/dir/two.mp3", "three"}, 1);
    QWidget *vp = editor().plyLIST.listWidget()->viewport();

    // The click lands on another entry: that entry is not selected.
    QTest::mouseClick(vp, Qt::RightButton, {}, rowPoint(editor().plyLIST, 2));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].menu, QStringLiteral("frmpop"));
    // The caption comes from the selected entry 1 without its folder, not from row 2 under the
    // mouse.
    EXPECT_EQ(shown[0].captions, (QStringList{QStringLiteral("Play two.mp3"), QStringLiteral("Track Info.")}));
    EXPECT_EQ(editor().plyLIST.ListIndex(), 1);

    // With nothing selected the item reads "Play " and nothing gets selected.
    editor().plyLIST.setListIndex(-1);
    QTest::mouseClick(vp, Qt::RightButton, {}, rowPoint(editor().plyLIST, 0));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].captions[0], QStringLiteral("Play "));
    EXPECT_EQ(editor().plyLIST.ListIndex(), -1);

    // An entry without a folder is its own file name.
    editor().plyLIST.setListIndex(2);
    editor().plyLIST_MouseUp(MouseArgs{vbRightButton, 0, 0, 0});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].captions[0], QStringLiteral("Play three"));

    // Other buttons open nothing.
    editor().plyLIST_MouseUp(MouseArgs{vbLeftButton, 0, 0, 0});
    editor().plyLIST_MouseUp(MouseArgs{vbMiddleButton, 0, 0, 0});
    QTest::mouseClick(vp, Qt::LeftButton, {}, rowPoint(editor().plyLIST, 0));
    EXPECT_EQ(shown.size(), 3u);
    // The left click did reach the list, as it selected row 0; it is the menu that stayed away.
    EXPECT_EQ(editor().plyLIST.ListIndex(), 0);
    EXPECT_EQ(get<frmmen>().Caption(), QStringLiteral("Form1"));
    EXPECT_FALSE(get<frmmen>().Visible());
}

TEST_F(Editor, TheTrackMenuRunsTheChosenItem)
{
    setPopupPresenter([](Menu &m) { return m.items()[1]; });
    setPlaylist({"/m/one.mp3", "/m/two.mp3"}, 0);
    forget();
    editor().plyLIST_MouseUp(MouseArgs{vbRightButton, 0, 0, 0});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File : /m/one.mp3\r\nTrack No : 1\r\nTotal : 2")});
}

TEST_F(Editor, TheFileListShowsACutOffNameAsItsTooltip)
{
    // Eighty wide letters do not fit the list. The name begins with w so that it sorts between
    // a.mp3 and x.mp3 and takes row 1.
    const QString longName = QString(80, QLatin1Char('w')) + QStringLiteral(".mp3");
    mediaFolder({QStringLiteral("a.mp3"), longName, QStringLiteral("x.mp3")});
    const int h = editor().FileItemHeight;
    ASSERT_GT(h, 0);
    ASSERT_EQ(entries(editor().File1), (QStringList{QStringLiteral("a.mp3"), longName, QStringLiteral("x.mp3")}));
    EXPECT_EQ(editor().File1.ToolTipText(), QStringLiteral("Double click a file to add it to the playlist"));

    // Row n reaches from n * h to (n + 1) * h, so h + h / 2 is the middle of row 1 and h / 2 the
    // middle of row 0. A short name clears the text; it does not bring back the hint shown before
    // the first move.
    EXPECT_EQ(tooltipAt(h + h / 2), longName);
    EXPECT_EQ(tooltipAt(h / 2), QString()) << "a short name shows no tooltip";
    EXPECT_EQ(tooltipAt(h + 1), longName);
    // Below the last file the tooltip keeps its text.
    EXPECT_EQ(tooltipAt(3 * h + h / 2), longName);
    // The three files take rows 0 to 2, so there is no file at 3 * h or lower.
    EXPECT_EQ(tooltipAt(10 * h), longName);
}

TEST_F(Editor, TheScrollBarWidthCountsOnlyWhenTheFilesDoNotFit)
{
    frmPlaylist &e = editor();
    ASSERT_GT(e.FileVisibleRows, 0);
    // If the bar had no width, both limits below would be equal and no name could lie between
    // them.
    ASSERT_GT(e.FileScrollBarWidth, 0);
    // A name a little wider than the list less its scroll bar, but narrower than the whole list.
    const int withBar = kTwipsPerPixel * (e.FileClientWidth - e.FileScrollBarWidth);
    // TextWidth measures in twips, so the pixel widths are converted before they are compared.
    const int whole = kTwipsPerPixel * e.FileClientWidth;
    QString name = QStringLiteral(".mp3");
    while (e.TextWidth(QStringLiteral("a") + name) < withBar) name.prepend(QLatin1Char('i'));
    // The loop measured with this a already in front, so the name now just reaches the narrower
    // width. The narrow i keeps the overshoot small. The a also sorts it before the z names, which
    // puts it in row 0.
    name.prepend(QLatin1Char('a'));
    ASSERT_GE(e.TextWidth(name), withBar);
    ASSERT_LT(e.TextWidth(name), whole);

    mediaFolder({name});
    EXPECT_EQ(tooltipAt(2), QString()) << "one file fits: the whole width is available";

    QStringList many = {name};
    // As many names as there are visible rows, added to the first one, gives one file too many to
    // fit. The number is padded to three digits: z000.mp3, z001.mp3.
    for (int i = 0; i < e.FileVisibleRows; ++i) many << QStringLiteral("z%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
    mediaFolder(many);
    ASSERT_EQ(e.File1.List(0), name);
    EXPECT_EQ(tooltipAt(2), name) << "more files than fit: the scroll bar takes its width";
}

TEST_F(Editor, TheHoverLightsOneButtonAtATime)
{
    frmPlaylist &e = editor();
    Label *buttons[] = {&e.mnuADD, &e.mnuREMOVE, &e.Label3, &e.Label1, &e.Label2, &e.mnuLOAD, &e.mnuSave, &e.mnuTRANS};
    for (Label *lit : buttons) {
        SCOPED_TRACE(lit->Name().toStdString());
        moveOver(lit->widget(), QPoint(2, 2));
        // All eight are compared on each pass, so the button lit before has to have gone back to
        // orange.
        for (Label *b : buttons) EXPECT_EQ(b->ForeColor(), b == lit ? colors::Yellow : colors::Orange) << b->Name().toStdString();
    }
    // The folder list, the playlist and the file list reset them; the drive list does not.
    struct Surface {
        const char *name;
        QWidget *w;
        bool resets;
    };
    // For the three lists the viewport is the target, since that is where Qt delivers mouse moves
    // over a scrolling list.
    const Surface surfaces[] = {
        {"Dir1", e.Dir1.listWidget()->viewport(), true},
        {"plyLIST", e.plyLIST.listWidget()->viewport(), true},
        {"File1", e.File1.listWidget()->viewport(), true},
        {"Drive1", e.Drive1.widget(), false},
        {"filenametext", e.filenametext.widget(), false},
        {"form", e.widget(), false},
    };
    for (const Surface &s : surfaces) {
        SCOPED_TRACE(s.name);
        // Lit again before each surface, so that every row starts from yellow and does not inherit
        // the reset of the row before.
        moveOver(e.mnuSave.widget(), QPoint(2, 2));
        moveOver(s.w, QPoint(3, 3));
        EXPECT_EQ(e.mnuSave.ForeColor(), s.resets ? colors::Orange : colors::Yellow);
    }
}

} // namespace

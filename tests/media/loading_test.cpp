// The media panel's loading, "Load", "List", the end of a file and the two track steps.
#include "media/frmMedia.h"
#include "media/modTextSearch.h"
#include "runtime/textfile.h"
#include "runtime/texts.h"
#include "media_fixture.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

// The tests compare this whole string with the filter the panel passes to its dialog, so a changed
// space, order or pattern in the panel makes them fail. Labels and patterns alternate, split by a
// bar; the patterns of one label are split by semicolons.
const QString kMediaFilter = QStringLiteral(
    "All supported files |*.dat;*.avi;*.asf;*.asx;*.wav;*.wma;*.wax;*.mpg;*.mpeg;*.m1v;*.mp2;*.mp3;*.mpa;*.mpe;*.mid;*.rmi;*.qt;*.aif;"
    "*.aifc;*.aiff;*.mov;*.au;*.snd;*.m3u|MP3 Files *.mp3|*.mp3|Avi Files *.avi|*.avi|MPEG Movies *.mpg|*.mpg|Wave Files *.wav|*.wav|"
    "Winamp Playlists *.m3u|*.m3u");

// Adds nothing to the base fixture but a suite name of its own. The start-up has already run in
// the base constructor when a test body begins.
class MediaLoading : public MediaFixture {};

// The fixture's forget() clears the records of the doubles but not the panel, so the captions and
// counters read here are still those the start-up left. Timer1 is checked by its interval alone,
// because the fixture has already switched it off.
TEST_F(MediaLoading, TheStartUpLoadsThePanelHiddenWithNothingShownAndTheTimersSet)
{
    frmMedia &f = media();
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(f.Media1.Visible());
    EXPECT_FALSE(f.Ani.Visible());
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("NO FILE"));
    EXPECT_EQ(f.playlistfile.Caption(), QStringLiteral("0"));
    EXPECT_EQ(f.MEDlp.Caption(), QStringLiteral("0"));
    EXPECT_EQ(f.medpl.Caption(), QStringLiteral("0"));
    EXPECT_EQ(f.randomtrk.Value(), 0);
    EXPECT_EQ(f.plyLIST.ListCount(), 0);
    EXPECT_EQ(f.Timer1.Interval(), 100);
    EXPECT_EQ(f.Anitime.Interval(), 5);
    EXPECT_FALSE(f.Anitime.Enabled());
    // The visualisation is set up and has run one frame into the hidden box.
    EXPECT_TRUE(f.TrailOn);
    EXPECT_EQ(f.TrailDelay, 10);
    EXPECT_EQ(f.VertexCount, 4);
    EXPECT_EQ(f.FrameCount, 1);
    // Both limits lie 5 below the size of the box: 4510 across and 3295 down.
    EXPECT_EQ(f.MaxX, 4515 - 5);
    EXPECT_EQ(f.MaxY, 3300 - 5);
    // TrailPoints is flat, with x at 2k and y at 2k + 1, so four vertices fill indexes 0 to 7. The
    // points are checked by range, with the upper limit excluded, rather than by exact value.
    for (int k = 0; k < 4; ++k) {
        EXPECT_GE(f.TrailPoints[2 * k], 0);
        EXPECT_LT(f.TrailPoints[2 * k], f.MaxX);
        EXPECT_GE(f.TrailPoints[2 * k + 1], 0);
        EXPECT_LT(f.TrailPoints[2 * k + 1], f.MaxY);
    }
    EXPECT_NE(f.Ani.image().pixel(0, 0), 0u); // the image exists
}

TEST_F(MediaLoading, LoadOpensTheChosenFileWhichStartsByItselfAndShowsTheVisualisationForAudio)
{
    frmMedia &f = media();
    // Both captions start as "0". They are set to "1" first, because otherwise the checks at the
    // end could not tell a kept value from a reset one.
    f.medpl.setCaption(QStringLiteral("1"));
    f.MEDlp.setCaption(QStringLiteral("1"));
    load(QStringLiteral("/music/set/b.mp3"));
    ASSERT_EQ(platform.fileDialogs.calls.size(), 1u);
    const auto &call = platform.fileDialogs.calls[0];
    EXPECT_FALSE(call.save);
    EXPECT_EQ(call.title, QStringLiteral("Load Media"));
    EXPECT_EQ(call.filter, kMediaFilter);
    EXPECT_EQ(call.fileName, QString());
    EXPECT_TRUE(player().startOnOpen);
    // Giving the player its path is enough here: startOnOpen brings it to state 2 without a play
    // call. "List" without random play differs, as it adds one explicit play call.
    EXPECT_EQ(player().sources, QStringList{QStringLiteral("/music/set/b.mp3")});
    EXPECT_EQ(player().startCalls, 0) << "the automatic start plays it";
    EXPECT_EQ(player().state, 2);
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("b.mp3"));
    EXPECT_EQ(f.playlistfile.Caption(), QStringLiteral("0"));
    EXPECT_TRUE(f.Ani.Visible());
    EXPECT_TRUE(f.Anitime.Enabled());
    EXPECT_FALSE(f.Media1.Visible());
    // Loop and the single-file mark keep their values.
    EXPECT_EQ(f.medpl.Caption(), QStringLiteral("1"));
    EXPECT_EQ(f.MEDlp.Caption(), QStringLiteral("1"));
    EXPECT_TRUE(dialogs.boxes().empty());
    // One call comes before the dialog and one after it. The second is false too because the main
    // window's ontop is off; with ontop at 1 it would be true.
    EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, false}));
}

TEST_F(MediaLoading, LoadOfAVideoShowsThePlayerAndKeepsThePlaylist)
{
    frmMedia &f = media();
    // The playlist comes first so that playlistfile is "1" before "Load", which must set it back
    // to "0" while the two entries and the selection stay in the list.
    list(writePlaylist(QStringLiteral("set.avp"), {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")}));
    load(QStringLiteral("/films/clip.avi"));
    EXPECT_EQ(f.playlistfile.Caption(), QStringLiteral("0"));
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("clip.avi"));
    EXPECT_TRUE(f.Media1.Visible());
    EXPECT_FALSE(f.Ani.Visible());
    EXPECT_FALSE(f.Anitime.Enabled());
    EXPECT_EQ(f.plyLIST.ListCount(), 2);
    EXPECT_EQ(f.plyLIST.ListIndex(), 0);
    // Next and previous now go to the player's own list steps.
    f.medNEXT_Click();
    f.medPREV_Click();
    f.medPREV_Click();
    // One step forward and two back give unequal counts, so handlers that were swapped would show
    // up here.
    EXPECT_EQ(player().nextCalls, 1);
    EXPECT_EQ(player().previousCalls, 2);
    EXPECT_EQ(f.plyLIST.ListIndex(), 0);
}

TEST_F(MediaLoading, ADialogRunsInsideTheBracketWithThePanelShownAgainAndTheTopmostStateRestored)
{
    Main &m = get<Main>();
    m.mnuMedia_Click();
    m.ontop.setValue(1);
    // Drops whatever the menu click and the ontop change recorded, so that the list checked at the
    // end holds just the pair of calls from the dialog.
    forget();
    // Hidden on purpose: if the panel were still visible, the check after the dialog would prove
    // nothing.
    media().Hide();
    load(QStringLiteral("/m/a.wav"));
    EXPECT_TRUE(media().Visible()) << "the active panel is shown again";
    EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, true}));
}

TEST_F(MediaLoading, ACancelledDialogChangesNothingButEmptiesTheFileName)
{
    frmMedia &f = media();
    const QString playlist = writePlaylist(QStringLiteral("set.avp"), {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")});
    list(playlist);
    forget();
    // The first pass cancels "Load" and the second cancels "List". Each cancel makes its own pair
    // of topmost calls, which gives the four checked after the loop.
    for (auto click : {&frmMedia::medLoad_Click, &frmMedia::Label1_Click}) {
        platform.fileDialogs.answer(std::nullopt);
        (f.*click)();
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_TRUE(player().sources.isEmpty());
        EXPECT_EQ(f.playlistfile.Caption(), QStringLiteral("1"));
        EXPECT_EQ(f.plyLIST.ListCount(), 2);
        EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("set.avp"));
        EXPECT_EQ(f.Dialog1.FileName, QString());
    }
    EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, false, false, false}));
    // The title line now takes the list for a handed-over one.
    f.Timer1.fire();
    // playlistfile is still "1" but the dialog's file name is now empty, and this combination
    // selects the other title. Index 0 is shown as 1, hence "1 of 2".
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("TRANSFERED PLAYLIST - a.mp3 (1 of 2)"));
}

TEST_F(MediaLoading, AFileThatCannotBeOpenedIsReportedAndTheBracketEndsAgain)
{
    frmMedia &f = media();
    // The player double refuses this one path, so the error arises when the panel hands the path
    // over, after the dialog has closed normally. The caption still reads "NO FILE" afterwards, so
    // a failed load must not reach the step that sets it.
    player().failOn = QStringLiteral("/m/locked.mp3");
    load(QStringLiteral("/m/locked.mp3"));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error loading file - 75 : Path/File access error"));
    EXPECT_EQ(dialogs.boxes()[0].style, int(vbOKOnly));
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("NO FILE"));
    EXPECT_FALSE(f.Media1.Visible());
    // Opening step, closing steps after the dialog, closing steps again on the failure path.
    EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, false, false}));
}

TEST_F(MediaLoading, ListFillsThePlaylistFromTheFileAndStartsTheFirstEntry)
{
    frmMedia &f = media();
    const QString playlist =
        writePlaylist(QStringLiteral("mix.avp"), {QStringLiteral("/m/one.mp3"), QString(), QStringLiteral("/m/three.wav")});
    // An entry from before: a count of 3 rather than 4 afterwards proves that "List" empties the
    // old list first.
    f.plyLIST.AddItem(QStringLiteral("/old/entry.mp3"));
    list(playlist);
    ASSERT_EQ(platform.fileDialogs.calls.size(), 1u);
    EXPECT_EQ(platform.fileDialogs.calls[0].title, QStringLiteral("Load audio/video playlist"));
    EXPECT_EQ(platform.fileDialogs.calls[0].filter, QStringLiteral("Audio/Video playlists *.avp|*.avp"));
    EXPECT_EQ(platform.fileDialogs.calls[0].fileName, QString());
    ASSERT_EQ(f.plyLIST.ListCount(), 3) << "every line is one entry, an empty one too";
    EXPECT_EQ(f.plyLIST.List(0), QStringLiteral("/m/one.mp3"));
    EXPECT_EQ(f.plyLIST.List(1), QString());
    EXPECT_EQ(f.plyLIST.List(2), QStringLiteral("/m/three.wav"));
    EXPECT_EQ(f.plyLIST.ListIndex(), 0);
    EXPECT_EQ(player().sources, QStringList{QStringLiteral("/m/one.mp3")});
    // Without random play, "List" gives the path and then also calls play, so one start is counted
    // here where "Load" has none.
    EXPECT_EQ(player().startCalls, 1);
    EXPECT_EQ(f.playlistfile.Caption(), QStringLiteral("1"));
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("mix.avp"));
    EXPECT_EQ(f.Dialog1.FileName, playlist);
    EXPECT_TRUE(f.Ani.Visible()) << "the visual switch ran for the audio entry";
    EXPECT_FALSE(f.Media1.Visible());
    // The handle belongs to the runtime and not to the panel, so one left open would outlast this
    // click.
    EXPECT_FALSE(rt::file1().isOpen());
    f.Timer1.fire();
    // The tick joins the playlist's name, the entry's name without its folder and the position
    // counted from 1: index 0 of three entries becomes "1 of 3".
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("mix.avp - one.mp3 (1 of 3)"));
}

TEST_F(MediaLoading, AnEmptyPlaylistIsReportedAndNothingPlays)
{
    frmMedia &f = media();
    f.plyLIST.AddItem(QStringLiteral("/old/entry.mp3"));
    // A file of zero bytes yields no entries at all, unlike a file with an empty line, which
    // yields one empty entry.
    writeFile(QStringLiteral("empty.avp"), QByteArray());
    list(path(QStringLiteral("empty.avp")));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("There are no files to play!"));
    EXPECT_EQ(dialogs.boxes()[0].style, int(vbCritical + vbOKOnly));
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
    EXPECT_EQ(f.plyLIST.ListCount(), 0);
    // The panel still counts as playing from a playlist although the list is empty, and "Play"
    // below gives the same message as "List" did.
    EXPECT_EQ(f.playlistfile.Caption(), QStringLiteral("1"));
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("empty.avp"));
    EXPECT_TRUE(player().sources.isEmpty());
    EXPECT_EQ(player().startCalls, 0);
    // "Play" says the same.
    f.medPlay_Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("There are no files to play!"), QStringLiteral("There are no files to play!")}));
}

TEST_F(MediaLoading, AnEmptyFirstLineStartsNothingUntilNextStartsTheSecondEntry)
{
    frmMedia &f = media();
    list(writePlaylist(QStringLiteral("gap.avp"), {QString(), QStringLiteral("/m/two.mp3")}));
    // The empty entry stays selected at index 0, but "List" hands no path to the player for it.
    // Next then moves from 0 to 1 as usual.
    EXPECT_TRUE(player().sources.isEmpty());
    EXPECT_EQ(player().startCalls, 0);
    f.medNEXT_Click();
    EXPECT_EQ(f.plyLIST.ListIndex(), 1);
    EXPECT_EQ(player().sources, QStringList{QStringLiteral("/m/two.mp3")});
    EXPECT_EQ(player().startCalls, 0) << "the automatic start plays it";
    EXPECT_EQ(player().state, 2);
}

TEST_F(MediaLoading, ListWithRandomPlayStartsAPickedEntryByItself)
{
    frmMedia &f = media();
    f.randomtrk.setValue(1);
    // The pick is the fraction times the number of entries, rounded down: 0.7 * 3 = 2.1 gives
    // index 2.
    randomFraction(0.7);
    list(writePlaylist(QStringLiteral("r.avp"), {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")}));
    EXPECT_EQ(f.plyLIST.ListIndex(), 2);
    EXPECT_EQ(player().sources, QStringList{QStringLiteral("/m/c.mp3")});
    EXPECT_EQ(player().startCalls, 0);
    EXPECT_FALSE(f.Ani.Visible()) << "no visual update: the next tick runs the switch";
    f.Timer1.fire();
    EXPECT_TRUE(f.Ani.Visible());
}

TEST_F(MediaLoading, AMissingPlaylistFileIsReportedAndTheOldListStays)
{
    frmMedia &f = media();
    list(writePlaylist(QStringLiteral("set.avp"), {QStringLiteral("/m/a.mp3")}));
    // Clears the records of the first, successful "List", so the one box and the three topmost
    // calls below belong to the missing file.
    forget();
    list(path(QStringLiteral("gone.avp")));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error loading file - 53 : File not found"));
    // The old entry survives because opening the file fails before the list is emptied. A file
    // that opens but is empty does clear the list.
    EXPECT_EQ(f.plyLIST.ListCount(), 1);
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("set.avp"));
    EXPECT_FALSE(rt::file1().isOpen());
    EXPECT_EQ(topmostCalls(), (std::vector<bool>{false, false, false}));
}

// ---- The end of a file ------------------------------------------------------------------------

class EndOfFile : public MediaFixture {
protected:
    // Leaves three entries with the given one selected, or none for -1. The selection is set after
    // "List", which selects an entry itself, and forget() comes last to drop the path and play
    // call that "List" caused. Loop, random play and the player's state are not reset here.
    void threeEntries(int selected)
    {
        list(writePlaylist(QStringLiteral("three.avp"), {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")}));
        media().plyLIST.setListIndex(selected);
        forget();
    }
};

// The rules are tried in order: loop, if the state is 0; then random play; then the next entry, if
// there is one. The columns sources and starts tell them apart: loop gives no path and one play
// call, random gives a path and no play call, the next entry gives both.
TEST_F(EndOfFile, TheFirstRuleThatAppliesActs)
{
    struct Case {
        const char *name;
        int selected;
        bool loop, random;
        // Loop applies at 0. The row with 1 shows that loop is then passed over and the next entry
        // plays.
        int stateAtEnd;
        int index;          // selected afterwards
        QStringList sources; // paths given
        int starts;         // play calls
    };
    // The random rows use the fraction 0.9, so 0.9 * 3 = 2.7 picks index 2. For the last entry
    // this picks the same file again, where the plain rule would have stopped.
    const std::vector<Case> cases = {
        {"next entry", 0, false, false, 0, 1, {QStringLiteral("/m/b.mp3")}, 1},
        {"no entry selected: the first", -1, false, false, 0, 0, {QStringLiteral("/m/a.mp3")}, 1},
        {"the last has ended", 2, false, false, 0, 2, {}, 0},
        {"loop plays the same entry again", 1, true, false, 0, 1, {}, 1},
        {"loop at the last entry", 2, true, false, 0, 2, {}, 1},
        {"loop with another state falls through", 0, true, false, 1, 1, {QStringLiteral("/m/b.mp3")}, 1},
        {"loop before random", 0, true, true, 0, 0, {}, 1},
        {"random: a pick, started by itself", 0, false, true, 0, 2, {QStringLiteral("/m/c.mp3")}, 0},
        {"random at the last entry", 2, false, true, 0, 2, {QStringLiteral("/m/c.mp3")}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one panel, so "List" still runs with the loop and random settings of the
        // case before. With random left on it may pick another entry, which is why the selection
        // is set afterwards and the settings of this case come next.
        threeEntries(c.selected);
        media().MEDlp.setCaption(c.loop ? QStringLiteral("1") : QStringLiteral("0"));
        media().randomtrk.setValue(c.random ? 1 : 0);
        randomFraction(0.9);
        player().position = player().length;
        player().state = c.stateAtEnd;
        player().sources.clear();
        player().startCalls = 0;
        // The handler is called directly instead of through the player's finish(), so that the
        // state it reads is the one chosen by the row.
        media().Media1_EndOfStream();
        EXPECT_EQ(media().plyLIST.ListIndex(), c.index);
        EXPECT_EQ(player().sources, c.sources);
        EXPECT_EQ(player().startCalls, c.starts);
        EXPECT_TRUE(dialogs.boxes().empty());
    }
}

TEST_F(EndOfFile, ThePlayersEventRunsTheHandlerAndASingleFileIsLeftToTheTimer)
{
    threeEntries(0);
    player().finish(); // raised by the player
    EXPECT_EQ(media().plyLIST.ListIndex(), 1);
    EXPECT_EQ(player().sources, QStringList{QStringLiteral("/m/b.mp3")});

    // "Load" sets playlistfile to "0", and the handler then does nothing, even with loop on. The
    // index stays at 1 from the first half. Repeating a single file is the work of the display
    // tick, which the fixture holds still.
    load(QStringLiteral("/m/single.mp3"));
    forget();
    media().MEDlp.setCaption(QStringLiteral("1"));
    player().finish();
    EXPECT_TRUE(player().sources.isEmpty());
    EXPECT_EQ(player().startCalls, 0);
    EXPECT_EQ(media().plyLIST.ListIndex(), 1);
}

TEST_F(EndOfFile, AFailingStepIsSkippedAndTheNextRuns)
{
    threeEntries(0);
    player().failOn = QStringLiteral("/m/b.mp3");
    player().finish();
    EXPECT_EQ(media().plyLIST.ListIndex(), 1);
    EXPECT_EQ(player().startCalls, 1) << "the play call after the failed path still runs";
    // A state that cannot be read skips the loop rule.
    media().MEDlp.setCaption(QStringLiteral("1"));
    // Loop is on, so a readable state of 0 would have kept index 1. As reading the state raises an
    // error, the loop rule is skipped and the next entry, index 2, is selected. Errors in this
    // handler open no message box, unlike those of "Load" and "List".
    player().failState = rt::Error(5);
    player().finish();
    EXPECT_EQ(media().plyLIST.ListIndex(), 2);
    EXPECT_TRUE(dialogs.boxes().empty());
}

// ---- The track steps --------------------------------------------------------------------------

TEST_F(EndOfFile, NextAndPreviousStepThroughThePlaylistWithoutAPlayCall)
{
    frmMedia &f = media();
    threeEntries(0);
    struct Step {
        void (frmMedia::*click)();
        int index;
        QString source;
    };
    // The rows build on each other: each click starts from the index the row before left. The
    // index runs 0, 1, 2, 2, 1, 0, -1, -1, 0.
    const Step steps[] = {
        {&frmMedia::medNEXT_Click, 1, QStringLiteral("/m/b.mp3")},
        {&frmMedia::medNEXT_Click, 2, QStringLiteral("/m/c.mp3")},
        {&frmMedia::medNEXT_Click, 2, QStringLiteral("/m/c.mp3")}, // cannot pass the end: starts over
        {&frmMedia::medPREV_Click, 1, QStringLiteral("/m/b.mp3")},
        {&frmMedia::medPREV_Click, 0, QStringLiteral("/m/a.mp3")},
        {&frmMedia::medPREV_Click, -1, QString()}, // before the first: nothing selected, empty path
        {&frmMedia::medPREV_Click, -1, QString()},
        {&frmMedia::medNEXT_Click, 0, QStringLiteral("/m/a.mp3")},
    };
    int n = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(n++);
        player().sources.clear();
        (f.*s.click)();
        EXPECT_EQ(f.plyLIST.ListIndex(), s.index);
        // Exactly one path is given per click, even where the index does not move, and it is the
        // empty path when nothing is selected.
        EXPECT_EQ(player().sources, QStringList{s.source});
    }
    EXPECT_EQ(player().startCalls, 0);
    // With a playlist active the panel steps through its own list. The player's next and previous
    // calls serve the case where playlistfile is "0".
    EXPECT_EQ(player().nextCalls + player().previousCalls, 0);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(EndOfFile, WithNoEntrySelectedPlayDoesNothingAndTheTitleLineReadsNone)
{
    frmMedia &f = media();
    threeEntries(0);
    f.medPREV_Click();
    // Stepping back from the first entry handed the player an empty path. It is dropped here so
    // that the check after "Play" sees just what "Play" does.
    forget();
    f.medPlay_Click();
    EXPECT_TRUE(player().sources.isEmpty());
    EXPECT_EQ(player().startCalls, 0);
    f.Timer1.fire();
    // Index -1 counts as 0, and the missing entry name leaves two spaces in a row before the
    // bracket.
    EXPECT_EQ(f.mediafile.Caption(), QStringLiteral("three.avp -  (0 of 3)"));
}

TEST_F(EndOfFile, WithRandomPlayBothStepsPick)
{
    frmMedia &f = media();
    threeEntries(1);
    f.randomtrk.setValue(1);
    // With three entries, 0.1 * 3 = 0.3 picks index 0. The later 0.5 * 3 = 1.5 picks index 1, and
    // does so twice, as the fraction stays fixed until it is changed.
    randomFraction(0.1);
    f.medNEXT_Click();
    EXPECT_EQ(f.plyLIST.ListIndex(), 0);
    randomFraction(0.5);
    f.medPREV_Click();
    EXPECT_EQ(f.plyLIST.ListIndex(), 1);
    f.medPREV_Click(); // the same entry may come again
    EXPECT_EQ(f.plyLIST.ListIndex(), 1);
    // The repeated pick hands over its path again, so b.mp3 appears twice: a pick equal to the
    // current entry is not skipped.
    EXPECT_EQ(player().sources, (QStringList{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/b.mp3")}));
    EXPECT_EQ(player().startCalls, 0);
}

} // namespace

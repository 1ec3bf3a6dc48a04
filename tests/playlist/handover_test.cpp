// Handing the playlist to the media panel: "Transfer" (first entry, or a random one) and the track
// menu's "Play" item (the selected entry), what they write into the media panel, the pending
// events during the copy, and the steps that go on after a failure.
#include "forms/dialogs.h"
#include "media/frmMedia.h"
#include "media/frmmen.h"
#include "playlist_fixture.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

const QStringList kFive = {"/m/one.mp3", "/m/two.wav", "/m/three.mp3", "/m/four.avi", "/m/five.mid"};

class HandOver : public PlaylistFixture {
protected:
    void SetUp() override
    {
        PlaylistFixture::SetUp();
        // The media panel as a user left it: a list opened with "List" and a single file before.
        frmMedia &m = media();
        m.plyLIST.AddItem(QStringLiteral("/old/list entry.mp3"));
        m.playlistfile.setCaption(QStringLiteral("0"));
        m.Dialog1.FileName = QStringLiteral("/old/list.avp");
        m.Media1.setVisible(false);
        player().sources.clear();
        player().startCalls = 0;
        player().startOnOpen = false;
        forget();
    }
    frmMedia &media() { return get<frmMedia>(); }
    doubles::MediaPlayer &player() { return *dynamic_cast<doubles::MediaPlayer *>(media().Media1.operator->()); }
    void transfer() { editor().mnuTRANS_Click(); }
    void playItem() { get<frmmen>().mediaplayerplaytrack_Click(); }

    // What every hand-over writes, whatever it starts.
    void expectHandedOver(const QStringList &list)
    {
        EXPECT_EQ(media().playlistfile.Caption(), QStringLiteral("1"));
        EXPECT_EQ(entries(media().plyLIST), list);
        EXPECT_TRUE(player().startOnOpen);
        EXPECT_TRUE(media().Media1.Visible());
        EXPECT_TRUE(editor().plyLIST.Visible());
    }
    // Nothing started, no marker, no sound.
    void expectNothingStarted()
    {
        EXPECT_TRUE(player().sources.isEmpty());
        EXPECT_EQ(player().startCalls, 0);
        EXPECT_EQ(media().Dialog1.FileName, QStringLiteral("/old/list.avp"));
        EXPECT_TRUE(beeps().isEmpty());
    }
    void expectStarted(const QString &entry, bool playCall)
    {
        EXPECT_EQ(player().sources, QStringList{entry});
        EXPECT_EQ(player().startCalls, playCall ? 1 : 0);
        EXPECT_EQ(player().state, 2);
        EXPECT_EQ(media().Dialog1.FileName, QString());
        EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
    }
};

TEST_F(HandOver, AnEmptyPlaylistIsNotTransferred)
{
    for (bool viaMenu : {false, true}) {
        SCOPED_TRACE(viaMenu ? "Play item" : "Transfer");
        if (viaMenu)
            playItem();
        else
            transfer();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There are no files to transfer!")});
        EXPECT_EQ(dialogs.boxes()[0].style, vbCritical + vbOKOnly);
        EXPECT_EQ(dialogs.boxes()[0].title, appTitle());
        EXPECT_EQ(media().playlistfile.Caption(), QStringLiteral("0"));
        EXPECT_EQ(entries(media().plyLIST), QStringList{QStringLiteral("/old/list entry.mp3")});
        EXPECT_FALSE(player().startOnOpen);
        EXPECT_FALSE(media().Media1.Visible());
        expectNothingStarted();
        forget();
    }
}

TEST_F(HandOver, TransferStartsTheFirstEntry)
{
    const QStringList three = kFive.mid(0, 3);
    setPlaylist(three, 1);
    transfer();
    expectHandedOver(three);
    EXPECT_EQ(media().plyLIST.ListIndex(), 0);
    expectStarted(three[0], true);
    EXPECT_EQ(editor().plyLIST.ListIndex(), 2) << "the last entry copied stays selected";
    EXPECT_TRUE(dialogs.boxes().empty());

    // The media panel's title line names a handed-over list.
    media().Timer1_Timer();
    EXPECT_EQ(media().mediafile.Caption(), QStringLiteral("TRANSFERED PLAYLIST - one.mp3 (1 of 3)"));
}

TEST_F(HandOver, TransferTwiceHoldsThePlaylistOnce)
{
    setPlaylist(kFive.mid(0, 3));
    transfer();
    transfer();
    expectHandedOver(kFive.mid(0, 3));
    EXPECT_EQ(media().plyLIST.ListIndex(), 0);
    EXPECT_EQ(player().sources, (QStringList{kFive[0], kFive[0]}));
    EXPECT_EQ(player().startCalls, 2);

    // A later edit reaches the media panel only with the next hand-over.
    setPlaylist({QStringLiteral("/n/new.mp3")}, 0);
    EXPECT_EQ(entries(media().plyLIST), kFive.mid(0, 3));
    transfer();
    EXPECT_EQ(entries(media().plyLIST), QStringList{QStringLiteral("/n/new.mp3")});
}

TEST_F(HandOver, TransferWithAnEmptyFirstEntryStartsNothing)
{
    const QStringList list = {QString(), "/m/two.wav"};
    setPlaylist(list, 1);
    transfer();
    expectHandedOver(list);
    EXPECT_EQ(media().plyLIST.ListIndex(), 0);
    expectNothingStarted();
}

TEST_F(HandOver, TransferWithRandomPlayStartsAnEntryByItsPathAlone)
{
    media().randomtrk.setValue(1);
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        setPlaylist(kFive, 0);
        player().sources.clear();
        player().startCalls = 0;
        media().Dialog1.FileName = QStringLiteral("/old/list.avp");
        forget();
        transfer();
        expectHandedOver(kFive);
        const int picked = media().plyLIST.ListIndex();
        ASSERT_GE(picked, 0);
        ASSERT_LT(picked, 5);
        expectStarted(kFive[picked], false);
    }
    // The random pick may fall on an empty entry: its empty path is still given, then the marker
    // and the sound follow.
    setPlaylist({QString()}, 0);
    player().sources.clear();
    forget();
    transfer();
    EXPECT_EQ(player().sources, QStringList{QString()});
    EXPECT_EQ(media().Dialog1.FileName, QString());
    EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
}

TEST_F(HandOver, ThePlayItemStartsTheSelectedEntryAndIgnoresRandomPlay)
{
    media().randomtrk.setValue(1);
    setPlaylist(kFive, 2);
    playItem();
    expectHandedOver(kFive);
    EXPECT_EQ(media().plyLIST.ListIndex(), 2);
    EXPECT_EQ(editor().plyLIST.ListIndex(), 2);
    expectStarted(kFive[2], true);
}

TEST_F(HandOver, ThePlayItemWithNothingSelectedStartsNothing)
{
    setPlaylist(kFive, -1);
    playItem();
    expectHandedOver(kFive);
    EXPECT_EQ(media().plyLIST.ListIndex(), -1);
    EXPECT_EQ(editor().plyLIST.ListIndex(), -1);
    expectNothingStarted();
}

TEST_F(HandOver, ThePlayItemWithAnEmptySelectedEntryStartsNothing)
{
    const QStringList list = {"/m/one.mp3", QString()};
    setPlaylist(list, 1);
    playItem();
    expectHandedOver(list);
    EXPECT_EQ(media().plyLIST.ListIndex(), 1);
    expectNothingStarted();
}

TEST_F(HandOver, TheTrackMenuHandsOverTheEntrySelectedBeforeTheRightClick)
{
    setPopupPresenter([](Menu &m) { return m.items()[0]; });
    setPlaylist(kFive, 3);
    editor().plyLIST_MouseUp(MouseArgs{vbRightButton, 0, 0, 0});
    EXPECT_EQ(get<frmmen>().mediaplayerplaytrack.Caption(), QStringLiteral("Play four.avi"));
    expectHandedOver(kFive);
    EXPECT_EQ(media().plyLIST.ListIndex(), 3);
    expectStarted(kFive[3], true);
}

TEST_F(HandOver, WaitingEventsRunBeforeEachEntryIsCopied)
{
    setPlaylist(kFive.mid(0, 3), 1);
    struct Seen {
        QString mode;
        int mediaEntries;
        int editorSelected;
    };
    std::vector<Seen> seen;
    // A zero timer ticks once each time waiting events are processed.
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        seen.push_back({media().playlistfile.Caption(), media().plyLIST.ListCount(), editor().plyLIST.ListIndex()});
    });
    ticker.start();
    transfer();
    ticker.stop();
    // Once per entry, and once more in the sound's own processing at the end.
    ASSERT_EQ(seen.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].mode, QStringLiteral("1"));
        EXPECT_EQ(seen[i].mediaEntries, i);
        // Before the first entry is selected the editor still shows the selection it had.
        EXPECT_EQ(seen[i].editorSelected, i == 0 ? 1 : i - 1);
    }
}

TEST_F(HandOver, ASecondTransferInTheMiddleOfACopyIsFollowedByTheRest)
{
    setPlaylist(kFive.mid(0, 3));
    bool once = false;
    QTimer::singleShot(0, [&] {
        if (once) return;
        once = true;
        // Another click on "Transfer" while the first copy waits before its first entry.
        transfer();
    });
    transfer();
    EXPECT_EQ(entries(media().plyLIST), kFive.mid(0, 3) + kFive.mid(0, 3));
}

TEST_F(HandOver, APlaylistEmptiedDuringTheCopyLeavesTheBoxShown)
{
    setPlaylist(kFive.mid(0, 3));
    QTimer::singleShot(0, [&] { editor().plyLIST.Clear(); });
    dispatch(editor().mnuTRANS.Click);
    // The failure is reported as a failure of the click, and the box shows again.
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_TRUE(editor().plyLIST.Visible());
    EXPECT_TRUE(beeps().isEmpty());
}

TEST_F(HandOver, StepsAfterAFailingStartStillRun)
{
    setPlaylist(kFive.mid(0, 2));
    player().failOn = kFive[0];
    transfer();
    expectHandedOver(kFive.mid(0, 2));
    EXPECT_EQ(player().sources, QStringList{kFive[0]});
    EXPECT_EQ(player().startCalls, 1);
    EXPECT_EQ(media().Dialog1.FileName, QString());
    EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
    EXPECT_TRUE(dialogs.boxes().empty());

    player().failOn.clear();
    player().failStart = rt::Error(rt::err::PathFileAccessError);
    media().Dialog1.FileName = QStringLiteral("/old/list.avp");
    forget();
    transfer();
    EXPECT_EQ(media().Dialog1.FileName, QString());
    EXPECT_EQ(beeps(), QStringList{QStringLiteral("Beep.wav")});
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(HandOver, AHandOverLeavesTheMediaPanelsOwnStateAlone)
{
    media().MEDlp.setCaption(QStringLiteral("1"));
    media().medpl.setCaption(QStringLiteral("1"));
    media().mediafile.setCaption(QStringLiteral("single.mp3"));
    get<Main>().WhichButton.setCaption(QStringLiteral("7"));
    setPlaylist(kFive.mid(0, 2));
    transfer();
    EXPECT_EQ(media().MEDlp.Caption(), QStringLiteral("1"));
    EXPECT_EQ(media().medpl.Caption(), QStringLiteral("1"));
    EXPECT_EQ(media().mediafile.Caption(), QStringLiteral("single.mp3"));
    EXPECT_FALSE(media().Visible()) << "the media panel is not shown";
    EXPECT_EQ(get<Main>().WhichButton.Caption(), QStringLiteral("7"));
}

} // namespace

/*
 * Builds a two-item popup menu and passes each click on to the playlist editor, which is looked up
 * at the time of the click, so the menu keeps no playlist or selection of its own.
 */
#include "media/frmmen.h"

#include "media/frmPlaylist.h"

frmmen::frmmen()
    : forms::Form(QStringLiteral("frmmen")), frmpop(QStringLiteral("frmpop"), QStringLiteral("POPUP MENU")),
      mediaplayerplaytrack(QStringLiteral("mediaplayerplaytrack"), QStringLiteral("Play")),
      trkinfo(QStringLiteral("trkinfo"), QStringLiteral("Track Info."))
{
    setCaption(QStringLiteral("Form1"));
    setStartUpPosition(forms::vbStartUpWindowsDefault);
    Move(165, 765, 4680, 3165);
    frmpop.add(mediaplayerplaytrack);
    frmpop.add(trkinfo);
    mediaplayerplaytrack.Click = [this] { mediaplayerplaytrack_Click(); };
    trkinfo.Click = [this] { trkinfo_Click(); };
}

void frmmen::mediaplayerplaytrack_Click()
{
    // Selected starts the entry chosen in the editor; FirstOrRandom could start a different one.
    forms::get<frmPlaylist>().HandOver(frmPlaylist::HandOverStart::Selected);
}

void frmmen::trkinfo_Click() { forms::get<frmPlaylist>().ShowTrackInformation(); }

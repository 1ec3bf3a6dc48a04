#pragma once
// The track menu of the playlist editor: a form that holds only the popup menu `frmpop` and is
// never shown. The editor pops the menu up with a right click on its playlist.
#include "forms/form.h"
#include "forms/popupmenu.h"

class frmmen : public forms::Form {
public:
    frmmen();

    forms::Menu frmpop;
    // "Play " and the selected entry's file name, set before each popup.
    forms::MenuItem mediaplayerplaytrack;
    forms::MenuItem trkinfo;

    // Hands the whole playlist to the media panel and starts the entry selected in the editor.
    void mediaplayerplaytrack_Click();
    // The track information box of the editor's selected entry.
    void trkinfo_Click();
};

#pragma once
// The playlist editor: a file browser (drive, folder and media files) above the playlist being
// edited, with commands to add, remove, reorder, clear, load, save and hand it to the media panel.
// The playlist lives only in `plyLIST`; playlist files (".avp") hold one entry per line.
#include "shell/services/common_dialog.h"
#include "shell/services/panel.h"

#include "forms/dirlists.h"

class frmPlaylist : public PanelForm {
public:
    frmPlaylist();

    // The pattern of the media files that the file list shows.
    static const QString kMediaPattern;

    // The frames lie under the lists.
    forms::Shape Shape3, Shape2, Shape1;
    forms::DriveListBox Drive1;
    forms::DirListBox Dir1;
    forms::FileListBox File1;
    forms::ListBox plyLIST;
    // The file name, without its folder, of the playlist file last loaded or saved.
    forms::Label filenametext;
    forms::Label mnuADD, mnuREMOVE, Label3, Label1, Label2, mnuLOAD, mnuSave, mnuTRANS;
    CommonDialog Dialog1;

    // Measured once when the form loads, of the file list: the height of an entry, the width of the
    // area inside its frame and the rows that fit in it (pixels, rows), and the system's width of a
    // vertical scroll bar (pixels).
    int FileItemHeight = 0;
    int FileClientWidth = 0;
    int FileVisibleRows = 0;
    int FileScrollBarWidth = 0;

    void Form_Load() override;

    void Drive1_Change();
    void Dir1_Change();
    void File1_MouseMove(const forms::MouseArgs &a);
    void File1_DblClick();
    void mnuADD_Click();
    void mnuREMOVE_Click();
    void Label1_Click(); // Move Up
    void Label2_Click(); // Move Down
    void Label3_Click(); // Clear
    void mnuLOAD_Click();
    void mnuSave_Click();
    void mnuTRANS_Click();
    void plyLIST_DblClick();
    void plyLIST_MouseUp(const forms::MouseArgs &a);

    void Dir1_MouseMove();
    void plyLIST_MouseMove();
    void mnuADD_MouseMove();
    void mnuREMOVE_MouseMove();
    void Label3_MouseMove();
    void Label1_MouseMove();
    void Label2_MouseMove();
    void mnuLOAD_MouseMove();
    void mnuSave_MouseMove();
    void mnuTRANS_MouseMove();

    // The track information box of the selected entry (also the track menu's "Track Info.").
    void ShowTrackInformation();

    // Which entry a hand-over starts: the first one, or a random one when the media panel's random
    // play is on ("Transfer"); or the entry selected in the editor, which stays selected (the
    // track menu's "Play" item).
    enum class HandOverStart { FirstOrRandom, Selected };
    // Copies the whole playlist into the media panel in playlist mode and starts the entry; with an
    // empty playlist it only says that there is nothing to transfer.
    void HandOver(HandOverStart start);

private:
    void ResetButtonColours();
    void light(forms::Label &button);
    // The folder list's path with exactly one trailing separator.
    QString GetDirFolder() const;
    void AddSelectedFiles();
};

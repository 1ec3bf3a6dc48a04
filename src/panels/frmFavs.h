#pragma once
// The folder slots: five folders. A left click opens a slot's folder in the user's file manager; a
// right click chooses a new folder in the folder chooser. The slots live in the captions of their
// labels and are kept in Directory.dat; the chooser hands its folder over through the hidden label
// tmpDir.
#include "shell/services/panel.h"

class frmFavs : public PanelForm {
public:
    frmFavs();

    forms::Label tmpDir;
    forms::Label Label2;
    forms::Label DIR1, DIR2, DIR3, DIR4, DIR5;

    // Slot n (1 to 5).
    forms::Label &DIR(int n);

    void Form_Load() override;
    void Form_MouseMove(const forms::MouseArgs &a);

    void Dir1_MouseMove(const forms::MouseArgs &a);
    void DIR2_MouseMove(const forms::MouseArgs &a);
    void DIR3_MouseMove(const forms::MouseArgs &a);
    void DIR4_MouseMove(const forms::MouseArgs &a);
    void DIR5_MouseMove(const forms::MouseArgs &a);
    void DIR1_MouseUp(const forms::MouseArgs &a);
    void DIR2_MouseUp(const forms::MouseArgs &a);
    void DIR3_MouseUp(const forms::MouseArgs &a);
    void DIR4_MouseUp(const forms::MouseArgs &a);
    void DIR5_MouseUp(const forms::MouseArgs &a);

private:
    void ResetSlotColours();
    void LoadDirectorySlots();
    QString GetAppFolder() const;
    void lightSlot(int n);
    void slotMouseUp(int n, int button);
    void chooseFolder(int n);
};

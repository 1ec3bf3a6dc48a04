#pragma once
// The program slots: five friendly names, each with a program behind it. A left click on a name
// starts its program; a right click chooses a new program and name. The slots live in the
// captions of the name labels and the hidden path labels, and are kept in Programs.dat.
#include "shell/services/common_dialog.h"
#include "shell/services/panel.h"

class frmProgs : public PanelForm {
public:
    frmProgs();

    CommonDialog Dialog1;
    forms::Label Label2;
    forms::Label NAME1, NAME2, NAME3, NAME4, NAME5;
    forms::Label Prog1, Prog2, Prog3, Prog4, Prog5;

    // Slot n (1 to 5): its name label and its hidden path label.
    forms::Label &NAME(int n);
    forms::Label &Prog(int n);

    void Form_Load() override;
    void Form_MouseMove(const forms::MouseArgs &a);

    void NAME1_MouseMove(const forms::MouseArgs &a);
    void NAME2_MouseMove(const forms::MouseArgs &a);
    void NAME3_MouseMove(const forms::MouseArgs &a);
    void NAME4_MouseMove(const forms::MouseArgs &a);
    void NAME5_MouseMove(const forms::MouseArgs &a);
    void NAME1_MouseUp(const forms::MouseArgs &a);
    void NAME2_MouseUp(const forms::MouseArgs &a);
    void NAME3_MouseUp(const forms::MouseArgs &a);
    void NAME4_MouseUp(const forms::MouseArgs &a);
    void NAME5_MouseUp(const forms::MouseArgs &a);

private:
    void ResetSlotColours();
    void LoadProgramSlots();
    QString GetAppFolder() const;
    void lightSlot(int n);
    void slotMouseUp(int n, int button);
    void chooseProgram(int n);
};

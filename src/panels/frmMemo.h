#pragma once
// The memo panel: one text file per memo in the Memo folder.
#include "shell/services/panel.h"

class frmMemo : public PanelForm {
public:
    frmMemo();
    forms::FileListBox File1;

    void Form_Load() override;
};

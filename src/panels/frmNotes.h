#pragma once
#include "shell/services/panel.h"

class frmNotes : public PanelForm {
public:
    frmNotes();
    void Form_Load() override;
};

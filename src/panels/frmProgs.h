#pragma once
#include "shell/services/panel.h"

class frmProgs : public PanelForm {
public:
    frmProgs();
    void Form_Load() override;
};

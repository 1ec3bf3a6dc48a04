#pragma once
#include "shell/services/panel.h"

class frmFavs : public PanelForm {
public:
    frmFavs();
    void Form_Load() override;
};

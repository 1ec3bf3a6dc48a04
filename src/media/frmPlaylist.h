#pragma once
#include "shell/services/panel.h"

class frmPlaylist : public PanelForm {
public:
    frmPlaylist();
    void Form_Load() override;
};

#pragma once
// The media panel.
#include "media/MediaControl.h"
#include "shell/services/panel.h"

class frmMedia : public PanelForm {
public:
    frmMedia();
    MediaControl Media1;

    void Form_Load() override;
};

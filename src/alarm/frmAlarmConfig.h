#pragma once
// The alarm settings panel; its timer is the alarm checker.
#include "shell/services/panel.h"

class frmAlarmConfig : public PanelForm {
public:
    frmAlarmConfig();

    forms::CheckBox Check1;
    forms::TextBox AlarmHOUR;
    forms::Label Label2;
    forms::TextBox AlarmMIN;
    forms::TextBox AMPM;
    forms::Shape Shape2;
    forms::Label AlarmCon;
    forms::Label Label1;
    forms::CheckBox AlarmOrig;
    forms::CheckBox AlarmShut;
    forms::Timer Timer1;

    void Form_Load() override;
};

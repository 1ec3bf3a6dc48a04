#pragma once
// The alarm settings panel. Every change that matters to the alarm is saved at once, whole, to
// Alarm.dat; its timer is the alarm checker, which runs from the panel's load to the end.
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

    // The saves.
    void Check1_Click();
    void alarmorig_Click();
    void alarmshut_Click();
    void AMPM_Click();
    void AlarmCon_Change();

    // The checks on the typed time.
    void AlarmHOUR_LostFocus();
    void AlarmMIN_LostFocus();

    // The alarm checker's tick.
    void Timer1_Timer();

    // True from the moment an alarm starts to open its notification until that run is over.
    bool NotificationOpen() const { return notifying_; }

private:
    void SaveAlarmData();
    void CheckTypedTime(forms::TextBox &box, double lowest, double highest, const QString &message);
    void FireAlarm();

    // Set while a failed check gives the focus back to its box: the box that loses the focus
    // meanwhile is not checked, so two failing boxes cannot take the focus from each other
    // without end.
    bool refocusing_ = false;
    bool notifying_ = false;
};

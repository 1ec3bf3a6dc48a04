#pragma once
// The alarm notification: a modal window that plays the alarm sound four times, then lets the
// user close it with "OK". Loaded afresh for each alarm and unloaded when closed.
#include "forms/controls.h"
#include "forms/form.h"

class frmAlarm : public forms::Form {
public:
    frmAlarm();

    forms::Label Alarmnotif;
    forms::Label Label1;
    forms::Label OKBUT;
    forms::Label alarmtime; // hidden: how often the alarm sound has played
    forms::Timer Timer2;
    forms::Timer Timer1;

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    void Timer2_Timer();
    void Timer1_Timer();
    void OKBUT_Click();
    void OKBUT_MouseMove();
    void Form_MouseMove();
    void Label1_MouseMove();
    void Alarmnotif_MouseMove();

private:
    void ResetOkColour();
    double PlayCount() const;
    // Set while Timer2 plays the sound: a tick that comes inside a play adds no play.
    bool playing_ = false;
};

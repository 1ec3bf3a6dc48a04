#pragma once
// The splash: the product name and the version for one second, then the main window.
#include "forms/controls.h"
#include "forms/form.h"

class frmTitle : public forms::Form {
public:
    frmTitle();
    forms::Label MainCaption, Label1, Label2, Label3;
    forms::Timer Timer1;

    void Form_Load() override;
    void Timer1_Timer();

private:
    bool ticked_ = false;
};

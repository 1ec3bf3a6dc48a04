#pragma once
// The About box: the product name, the version and the credits over its picture, and "OK".
#include "forms/controls.h"
#include "forms/form.h"

class frmAbout : public forms::Form {
public:
    frmAbout();

    forms::PictureBox Picture1;
    forms::Label Label1, Label2, Label3, Label4, Label5, lExit;

    void Form_Load() override;
    // Gives "OK" its resting colour back.
    void setoriginalcolour();
    void lExit_Click();

    void lExit_MouseMove();
    void Form_MouseMove();
    void Picture1_MouseMove();
    void Label3_MouseMove();
    void Label4_MouseMove();
    void Label5_MouseMove();
};

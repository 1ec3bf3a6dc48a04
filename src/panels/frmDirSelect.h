#pragma once
// The folder chooser: a drive list, a folder list and "OK". It is shown modally by the folder
// slots' right click and hands the open folder over through frmFavs's tmpDir.
#include "forms/controls.h"
#include "forms/dirlists.h"
#include "forms/form.h"

class frmDirSelect : public forms::Form {
public:
    frmDirSelect();

    forms::DriveListBox Drive1;
    forms::DirListBox Dir1;
    forms::CommandButton Command1;

    void Drive1_Change();
    void Command1_Click();
};

#pragma once
// The notepad: one text box whose text the user saves to and loads from text files of his choice.
// The text lives only in the box; nothing is kept between runs.
#include "runtime/textfile.h"
#include "shell/services/common_dialog.h"
#include "shell/services/panel.h"

class frmNotes : public PanelForm {
public:
    frmNotes();

    // A file longer than this many bytes is not loaded.
    static constexpr qint64 kMaxLoadBytes = 62000;

    CommonDialog Dialog1;
    forms::TextBox Notes;
    forms::Label mnuNotesSave, mnuNotesLoad, mnuNotesClear;
    forms::Shape Shape1;

    void Form_Load() override;

    void mnuNotesLoad_Click();
    void mnuNotesSave_Click();
    void mnuNotesClear_Click();

    void Form_MouseMove();
    void Notes_MouseMove();
    void mnuNotesSave_MouseMove();
    void mnuNotesLoad_MouseMove();
    void mnuNotesClear_MouseMove();

private:
    // How the text's file was read at Load: Save writes the text back so.
    rt::Encoding encoding_ = rt::Encoding::Utf8;
    void ResetMenuColours();
    // ResetMenuColours, then the button under the mouse yellow.
    void LightMenu(forms::Label &button);
};

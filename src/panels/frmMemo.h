#pragma once
// The memo panel: one text file per memo in the Memo folder, named by its subject and ".mem".
// The open memo is saved after every change to its box.
#include "runtime/textfile.h"
#include "shell/services/panel.h"

class frmMemo : public PanelForm {
public:
    frmMemo();

    forms::FileListBox File1;
    forms::TextBox Memo;
    // "1" while a handler of the panel writes into the box (such changes are not saved), else "0".
    forms::Label Loading;
    forms::Label memCreate, memDelete;
    forms::Shape Shape1, Shape2;

    void Form_Load() override;

    void File1_Click();
    void Memo_Change();
    void memCreate_Click();
    void memDelete_Click();

    void Form_MouseMove();
    void File1_MouseMove();
    void Memo_MouseMove();
    void memCreate_MouseMove();
    void memDelete_MouseMove();

    // Whether a subject can name a memo file inside the Memo folder: not empty, no path separator
    // of either kind, no control character, not "." or "..", and short enough for a file name.
    static bool IsValidSubject(const QString &subject);

private:
    // How the open memo's file was read: its saves write it so.
    rt::Encoding encoding_ = rt::Encoding::Utf8;
    void ResetMenuColours();
    // ResetMenuColours, then the button under the mouse yellow.
    void LightMenu(forms::Label &button);
    // The memo folder with its trailing separator.
    static QString MemoFolder();
    // The header line of a new memo, with the date and time read now.
    static QString HeaderLine();
    // The memo count message into the main window.
    void ShowMemoCount();
};

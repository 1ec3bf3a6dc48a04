#pragma once
// The shared procedures that the main window and every panel use: the program folder, the
// sound effects, the topmost switch, the re-show of the active panel and the dialog bracket.
#include <QString>

namespace forms {
class Form;
}

// The program folder: the folder of the executable with exactly one trailing separator.
QString GetAppFolder();

// Plays a sound of the Sounds folder to its end. Pending events are processed first, so timers
// and clicks that wait run now, inside the caller's handler.
void PlaySoundFile(const QString &fileName);

// Takes the form's window into (true) or out of (false) the topmost group; nonzero on success.
bool SetWindowOnTop(forms::Form &form, bool onTop);

// Shows the panel of the active page again ("1" to "6"); does nothing for any other page.
void ShowActivePanel();

// The dialog bracket around every modal dialog of the main window and the panels: the opening
// step takes the main window out of the topmost state; the closing steps show the active panel
// again and set the topmost state from the main window's "On top?" box. A caller with a failure
// path runs the closing steps there too.
void DialogBracketOpen();
void DialogBracketClose();
// Sets the topmost state from the "On top?" box: 1 topmost, 0 not, any other value no change.
void RestoreOnTopFromCheckBox();

// The memo count message for a number of memo files.
QString MemoCountMessage(int count);

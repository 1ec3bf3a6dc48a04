/*
 * Moves text between one edit box and files picked in a dialog, with buttons to load, save and
 * clear. Load and Save share Dialog1, so each sets its own title and filter before showing it.
 * They are also linked by encoding_: Load records it, Save writes with it and Clear sets it back
 * to UTF-8. Each dialog is shown between DialogBracketOpen and DialogBracketClose, and the error
 * path closes the bracket too.
 */
#include "panels/frmNotes.h"

#include "forms/dialogs.h"
#include "runtime/error.h"
#include "runtime/textfile.h"
#include "shell/services/filetext.h"
#include "shell/services/services.h"

using namespace forms;

frmNotes::frmNotes()
    : PanelForm(QStringLiteral("frmNotes"), QStringLiteral("Tavimor-NOTES")), Dialog1(QStringLiteral("Dialog1")),
      Notes(*this, QStringLiteral("Notes"), true), mnuNotesSave(*this, QStringLiteral("mnuNotesSave")),
      mnuNotesLoad(*this, QStringLiteral("mnuNotesLoad")), mnuNotesClear(*this, QStringLiteral("mnuNotesClear")),
      Shape1(*this, QStringLiteral("Shape1"), vbShapeRectangle)
{
    Notes.Move(60, 60, 4455, 3915);
    Notes.setScrollBars(true, true);
    Notes.setBackColor(colors::Black);
    Notes.setForeColor(colors::Grey);
    Notes.setFont(QString::fromLatin1(design::kFixedFont), 9);
    design::labelButton(mnuNotesSave, QStringLiteral("Save"), 60, 4020, 1050, 330, 15.75, false);
    design::labelButton(mnuNotesLoad, QStringLiteral("Load"), 1740, 4020, 1050, 330, 15.75, false);
    design::labelButton(mnuNotesClear, QStringLiteral("Clear"), 3420, 4020, 1110, 330, 15.75, false);
    Shape1.Move(0, 0, 4575, 4035);
    Shape1.setBorderColor(colors::Grey);

    mnuNotesLoad.Click = [this] { mnuNotesLoad_Click(); };
    mnuNotesSave.Click = [this] { mnuNotesSave_Click(); };
    mnuNotesClear.Click = [this] { mnuNotesClear_Click(); };
    MouseMove = [this](const MouseArgs &) { Form_MouseMove(); };
    Notes.MouseMove = [this](const MouseArgs &) { Notes_MouseMove(); };
    mnuNotesSave.MouseMove = [this](const MouseArgs &) { mnuNotesSave_MouseMove(); };
    mnuNotesLoad.MouseMove = [this](const MouseArgs &) { mnuNotesLoad_MouseMove(); };
    mnuNotesClear.MouseMove = [this](const MouseArgs &) { mnuNotesClear_MouseMove(); };
}

void frmNotes::Form_Load()
{
    attachToMain();
}

void frmNotes::mnuNotesLoad_Click()
{
    try {
        DialogBracketOpen();
        // With this set, a cancelled dialog throws DialogCancelled, so a cancel skips the rest of
        // the block and lands in the catch below.
        Dialog1.CancelError = true;
        Dialog1.DialogTitle = QStringLiteral("Load NotePad text");
        Dialog1.Filter = QStringLiteral("Text Files *.txt|*.txt|Batch Files *.bat|*.bat|INI Files *.ini|*.ini|All Files *.*|*.*");
        Dialog1.ShowOpen();
        DialogBracketClose();

        if (Dialog1.FileName.isEmpty()) return;
        // Checked before the box is touched, so a refused file leaves the present text and
        // encoding alone. The limit itself still passes: 62000 bytes are loaded, 62001 are not.
        if (rt::fileLength(Dialog1.FileName) > kMaxLoadBytes) {
            MsgBox(QStringLiteral("The file is too large to open."), vbCritical + vbOKOnly, QStringLiteral("Error opening file"));
            return;
        }

        setHourglass(true);
        // The encoding is assigned only once the read has returned; if the read throws, the
        // earlier value stays.
        encoding_ = ReadFileIntoBox(Dialog1.FileName, Notes);
        setHourglass(false);
        PlaySoundFile(QStringLiteral("Beep.wav"));
    } catch (const rt::Error &e) {
        // A cancel is the user's choice and gets no message, but it leaves the dialog before the
        // close above has run, so the bracket is closed below in either case.
        if (e.number() != rt::err::DialogCancelled) {
            MsgBox(rt::failureText(QStringLiteral("Error loading file - "), e));
            setHourglass(false);
            CloseFile1AfterFailure();
        }
        DialogBracketClose();
    }
}

void frmNotes::mnuNotesSave_Click()
{
    DialogBracketOpen();
    try {
        Dialog1.CancelError = true;
        Dialog1.DialogTitle = QStringLiteral("Save NotePad text");
        Dialog1.Filter = QStringLiteral("Text Files *.txt|*.txt|All Files *.*|*.*");
        Dialog1.ShowSave();
        DialogBracketClose();

        // Uses the encoding of the last file loaded, or UTF-8 when none was loaded since the start
        // or the last Clear. Saving does not change it.
        WriteTextFile(Dialog1.FileName, Notes.Text(), encoding_);
        PlaySoundFile(QStringLiteral("Beep.wav"));
    } catch (const rt::Error &e) {
        if (e.number() != rt::err::DialogCancelled) {
            MsgBox(rt::failureText(QStringLiteral("Error saving file - "), e));
            CloseFile1AfterFailure();
        }
        DialogBracketClose();
    }
}

void frmNotes::mnuNotesClear_Click()
{
    if (MsgBox(QStringLiteral("Are you sure you want to clear the notepad?"), vbQuestion + vbYesNo, QStringLiteral("Sure?")) != vbYes)
        return;
    Notes.setText(QString());
    // The name and the encoding go along with the text, so nothing of the former file carries over
    // to what is typed next.
    Dialog1.FileName.clear();
    encoding_ = rt::Encoding::Utf8;
    PlaySoundFile(QStringLiteral("Beep.wav"));
}

void frmNotes::ResetMenuColours()
{
    for (Label *l : {&mnuNotesLoad, &mnuNotesSave, &mnuNotesClear}) l->setForeColor(colors::Orange);
}

void frmNotes::Form_MouseMove() { ResetMenuColours(); }
void frmNotes::Notes_MouseMove() { ResetMenuColours(); }

void frmNotes::LightMenu(Label &button)
{
    // The mouse may come straight from another button that is still yellow, so all three are reset
    // before this one is lit.
    ResetMenuColours();
    button.setForeColor(colors::Yellow);
}

void frmNotes::mnuNotesSave_MouseMove() { LightMenu(mnuNotesSave); }
void frmNotes::mnuNotesLoad_MouseMove() { LightMenu(mnuNotesLoad); }
void frmNotes::mnuNotesClear_MouseMove() { LightMenu(mnuNotesClear); }

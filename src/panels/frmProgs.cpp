/*
 * Keeps five program slots whose state lives in label captions, and reacts to the mouse over them.
 * Loading fills the captions from Programs.dat; choosing a program writes all ten values to that
 * file and loads it again, so the captions follow what was saved. The per-label handlers only add
 * a slot number and pass on to lightSlot or slotMouseUp. Errors travel as rt::Error and end in a
 * message box, except a cancelled file dialog, which ends silently.
 */
#include "panels/frmProgs.h"

#include "forms/dialogs.h"
#include "platform/services.h"
#include "runtime/appfolder.h"
#include "runtime/error.h"
#include "shell/services/filetext.h"
#include "shell/services/services.h"

#include <array>

using forms::Label;
using forms::MouseArgs;

namespace {
// The tables, the loops and the number of lines read follow this number; the named labels and
// their handlers are written out for five and do not.
constexpr int kSlots = 5;
constexpr std::array<int, kSlots> kNameTops = {360, 1140, 1920, 2700, 3480};
constexpr std::array<int, kSlots> kProgLefts = {180, 180, 180, 180, 240};
constexpr std::array<int, kSlots> kProgTops = {780, 1560, 2340, 3180, 3840};
} // namespace

frmProgs::frmProgs()
    : PanelForm(QStringLiteral("frmProgs"), QStringLiteral("Tavimor-PROGRAMS")), Dialog1(QStringLiteral("Dialog1")),
      Label2(*this, QStringLiteral("Label2")), NAME1(*this, QStringLiteral("NAME1")), NAME2(*this, QStringLiteral("NAME2")),
      NAME3(*this, QStringLiteral("NAME3")), NAME4(*this, QStringLiteral("NAME4")), NAME5(*this, QStringLiteral("NAME5")),
      Prog1(*this, QStringLiteral("Prog1")), Prog2(*this, QStringLiteral("Prog2")), Prog3(*this, QStringLiteral("Prog3")),
      Prog4(*this, QStringLiteral("Prog4")), Prog5(*this, QStringLiteral("Prog5"))
{
    design::label(Label2, QStringLiteral("Right click to choose new program."), 60, 4140, 4470, 210, forms::colors::Grey, true,
                  forms::colors::Black, forms::vbCenter, 8.25, false);
    for (int n = 1; n <= kSlots; ++n) {
        // Slots count from 1 and the tables from 0: slot 3 uses index 2, which puts its name at
        // top 1920.
        const auto i = std::size_t(n - 1);
        design::label(NAME(n), QStringLiteral("NAME%1").arg(n), 180, kNameTops[i], 4170, 390, forms::colors::Orange, true,
                      forms::colors::Black, forms::vbLeftJustify, 15.75, false);
        // A move over a slot is the slot's alone: passed on to the panel's background, its handler
        // would put the colour back at once.
        NAME(n).widget()->setAttribute(Qt::WA_NoMousePropagation);
        Label &path = Prog(n);
        path.setCaption(QStringLiteral("Prog%1").arg(n));
        path.Move(kProgLefts[i], kProgTops[i], 1335, 255);
        // The caption is only storage here: slotMouseUp starts what it holds and chooseProgram
        // copies it back to the file.
        path.setVisible(false);
    }

    // Catches moves beside the names, which is how a lit name gets its normal colour back when the
    // pointer leaves it.
    MouseMove = [this](const MouseArgs &a) { Form_MouseMove(a); };
    NAME1.MouseMove = [this](const MouseArgs &a) { NAME1_MouseMove(a); };
    NAME2.MouseMove = [this](const MouseArgs &a) { NAME2_MouseMove(a); };
    NAME3.MouseMove = [this](const MouseArgs &a) { NAME3_MouseMove(a); };
    NAME4.MouseMove = [this](const MouseArgs &a) { NAME4_MouseMove(a); };
    NAME5.MouseMove = [this](const MouseArgs &a) { NAME5_MouseMove(a); };
    NAME1.MouseUp = [this](const MouseArgs &a) { NAME1_MouseUp(a); };
    NAME2.MouseUp = [this](const MouseArgs &a) { NAME2_MouseUp(a); };
    NAME3.MouseUp = [this](const MouseArgs &a) { NAME3_MouseUp(a); };
    NAME4.MouseUp = [this](const MouseArgs &a) { NAME4_MouseUp(a); };
    NAME5.MouseUp = [this](const MouseArgs &a) { NAME5_MouseUp(a); };
}

// n must lie between 1 and 5: it becomes the index n - 1 without a check.
Label &frmProgs::NAME(int n)
{
    Label *const names[kSlots] = {&NAME1, &NAME2, &NAME3, &NAME4, &NAME5};
    return *names[n - 1];
}

Label &frmProgs::Prog(int n)
{
    Label *const paths[kSlots] = {&Prog1, &Prog2, &Prog3, &Prog4, &Prog5};
    return *paths[n - 1];
}

void frmProgs::Form_Load()
{
    attachToMain();
    LoadProgramSlots();
}

QString frmProgs::GetAppFolder() const
{
    return rt::appFolder();
}

void frmProgs::Form_MouseMove(const MouseArgs &)
{
    ResetSlotColours();
}

void frmProgs::ResetSlotColours()
{
    for (int n = 1; n <= kSlots; ++n) NAME(n).setForeColor(forms::colors::Orange);
}

void frmProgs::lightSlot(int n)
{
    // No field remembers which slot is lit, so all five go back to orange first and one at most
    // stays yellow.
    ResetSlotColours();
    NAME(n).setForeColor(forms::colors::Yellow);
}

void frmProgs::NAME1_MouseMove(const MouseArgs &) { lightSlot(1); }
void frmProgs::NAME2_MouseMove(const MouseArgs &) { lightSlot(2); }
void frmProgs::NAME3_MouseMove(const MouseArgs &) { lightSlot(3); }
void frmProgs::NAME4_MouseMove(const MouseArgs &) { lightSlot(4); }
void frmProgs::NAME5_MouseMove(const MouseArgs &) { lightSlot(5); }
void frmProgs::NAME1_MouseUp(const MouseArgs &a) { slotMouseUp(1, a.button); }
void frmProgs::NAME2_MouseUp(const MouseArgs &a) { slotMouseUp(2, a.button); }
void frmProgs::NAME3_MouseUp(const MouseArgs &a) { slotMouseUp(3, a.button); }
void frmProgs::NAME4_MouseUp(const MouseArgs &a) { slotMouseUp(4, a.button); }
void frmProgs::NAME5_MouseUp(const MouseArgs &a) { slotMouseUp(5, a.button); }

// Names and paths in file order: name 1, path 1, ..., name 5, path 5. Every value is read before any
// caption changes, so a short or unreadable file leaves the slots as they were.
void frmProgs::LoadProgramSlots()
{
    try {
        // One value per line, taken whole: a comma or a leading quote is part of the name or path.
        const QStringList values = ReadLines(GetAppFolder() + QStringLiteral("Programs.dat"), 2 * kSlots);
        for (int n = 1; n <= kSlots; ++n) {
            // Slot n owns the value at 2 * (n - 1) and the one after it: slot 3 reads values[4]
            // and values[5].
            NAME(n).setCaption(values[2 * (n - 1)]);
            Prog(n).setCaption(values[2 * (n - 1) + 1]);
        }
    } catch (const rt::Error &e) {
        // The error ends here, so neither Form_Load nor chooseProgram learns that loading failed.
        CloseFile1AfterFailure();
        forms::MsgBox(rt::failureText(QStringLiteral("Error loading programs.dat data - "), e));
    }
}

void frmProgs::slotMouseUp(int n, int button)
{
    try {
        if (button == forms::vbRightButton) {
            chooseProgram(n);
        } else if (button == forms::vbLeftButton) {
            // The path is the program itself; no shell reads it.
            platform::starter().start(Prog(n).Caption(), {}, platform::vbNormalFocus);
        }
    } catch (const rt::Error &e) {
        // An error thrown inside chooseProgram skips its own closing call, so the bracket is
        // closed here; a failed start comes this way too, with no bracket opened.
        DialogBracketClose();
        if (e.number() == rt::err::DialogCancelled) return;
        // A save that failed half-way keeps the file as it was.
        CloseFile1AfterFailure();
        if (e.number() == rt::err::InvalidProcedureCall)
            forms::MsgBox(QStringLiteral("Please choose a valid program first!"), forms::vbCritical, QStringLiteral("Error"));
        else
            forms::MsgBox(rt::failureText(QStringLiteral("Error opening program - "), e));
    }
}

void frmProgs::chooseProgram(int n)
{
    DialogBracketOpen();
    // Turns a cancelled dialog into an error, which leaves this method before a name is asked for
    // or the file is written.
    Dialog1.CancelError = true;
    Dialog1.DialogTitle = QStringLiteral("Choose a program");
    Dialog1.Filter = QStringLiteral("Executables *.exe|*.exe");
    Dialog1.FileName = QString();
    Dialog1.ShowOpen();
    // A cancelled or empty prompt names the slot with the empty text.
    const QString name = forms::InputBox(QStringLiteral("Enter a friendly name for this program:"), QStringLiteral("Friendly name"));

    // The file is rewritten whole, in the order LoadProgramSlots reads: for n = 2, values[2] and
    // values[3] are new and the other eight come from the captions.
    QStringList values;
    for (int slot = 1; slot <= kSlots; ++slot) {
        values << (slot == n ? name : NAME(slot).Caption());
        values << (slot == n ? Dialog1.FileName : Prog(slot).Caption());
    }
    WriteLines(GetAppFolder() + QStringLiteral("Programs.dat"), values);
    // The captions hold the old name and path until this call puts the saved ones in.
    LoadProgramSlots();
    DialogBracketClose();
}

#include "panels/frmFavs.h"

#include "forms/dialogs.h"
#include "panels/frmDirSelect.h"
#include "platform/system_tools.h"
#include "runtime/appfolder.h"
#include "runtime/error.h"
#include "shell/services/filetext.h"
#include "shell/services/services.h"

#include <array>

using forms::Label;
using forms::MouseArgs;

namespace {
constexpr int kSlots = 5;
constexpr std::array<int, kSlots> kTops = {420, 1140, 1860, 2580, 3300};
} // namespace

frmFavs::frmFavs()
    : PanelForm(QStringLiteral("frmFavs"), QStringLiteral("Tavimor-DIR")), tmpDir(*this, QStringLiteral("tmpDir")),
      Label2(*this, QStringLiteral("Label2")), DIR1(*this, QStringLiteral("DIR1")), DIR2(*this, QStringLiteral("DIR2")),
      DIR3(*this, QStringLiteral("DIR3")), DIR4(*this, QStringLiteral("DIR4")), DIR5(*this, QStringLiteral("DIR5"))
{
    tmpDir.Move(360, 3780, 1695, 255);
    tmpDir.setVisible(false);
    design::label(Label2, QStringLiteral("Right click to choose new directory."), 60, 4140, 4470, 210, forms::colors::Grey, true,
                  forms::colors::Black, forms::vbCenter, 8.25, false);
    for (int n = 1; n <= kSlots; ++n) {
        design::label(DIR(n), QStringLiteral("DIR%1").arg(n), 180, kTops[std::size_t(n - 1)], 4170, 270, forms::colors::Orange, true,
                      forms::colors::Black, forms::vbLeftJustify, 12, false);
        // A move over a slot is the slot's alone: passed on to the panel's background, its handler
        // would put the colour back at once.
        DIR(n).widget()->setAttribute(Qt::WA_NoMousePropagation);
    }

    MouseMove = [this](const MouseArgs &a) { Form_MouseMove(a); };
    DIR1.MouseMove = [this](const MouseArgs &a) { Dir1_MouseMove(a); };
    DIR2.MouseMove = [this](const MouseArgs &a) { DIR2_MouseMove(a); };
    DIR3.MouseMove = [this](const MouseArgs &a) { DIR3_MouseMove(a); };
    DIR4.MouseMove = [this](const MouseArgs &a) { DIR4_MouseMove(a); };
    DIR5.MouseMove = [this](const MouseArgs &a) { DIR5_MouseMove(a); };
    DIR1.MouseUp = [this](const MouseArgs &a) { DIR1_MouseUp(a); };
    DIR2.MouseUp = [this](const MouseArgs &a) { DIR2_MouseUp(a); };
    DIR3.MouseUp = [this](const MouseArgs &a) { DIR3_MouseUp(a); };
    DIR4.MouseUp = [this](const MouseArgs &a) { DIR4_MouseUp(a); };
    DIR5.MouseUp = [this](const MouseArgs &a) { DIR5_MouseUp(a); };
}

Label &frmFavs::DIR(int n)
{
    Label *const dirs[kSlots] = {&DIR1, &DIR2, &DIR3, &DIR4, &DIR5};
    return *dirs[n - 1];
}

void frmFavs::Form_Load()
{
    attachToMain();
    LoadDirectorySlots();
}

QString frmFavs::GetAppFolder() const
{
    return rt::appFolder();
}

void frmFavs::Form_MouseMove(const MouseArgs &)
{
    ResetSlotColours();
}

void frmFavs::ResetSlotColours()
{
    for (int n = 1; n <= kSlots; ++n) DIR(n).setForeColor(forms::colors::Orange);
}

void frmFavs::lightSlot(int n)
{
    ResetSlotColours();
    DIR(n).setForeColor(forms::colors::Yellow);
}

void frmFavs::Dir1_MouseMove(const MouseArgs &) { lightSlot(1); }
void frmFavs::DIR2_MouseMove(const MouseArgs &) { lightSlot(2); }
void frmFavs::DIR3_MouseMove(const MouseArgs &) { lightSlot(3); }
void frmFavs::DIR4_MouseMove(const MouseArgs &) { lightSlot(4); }
void frmFavs::DIR5_MouseMove(const MouseArgs &) { lightSlot(5); }
void frmFavs::DIR1_MouseUp(const MouseArgs &a) { slotMouseUp(1, a.button); }
void frmFavs::DIR2_MouseUp(const MouseArgs &a) { slotMouseUp(2, a.button); }
void frmFavs::DIR3_MouseUp(const MouseArgs &a) { slotMouseUp(3, a.button); }
void frmFavs::DIR4_MouseUp(const MouseArgs &a) { slotMouseUp(4, a.button); }
void frmFavs::DIR5_MouseUp(const MouseArgs &a) { slotMouseUp(5, a.button); }

// One folder per line, slot 1 first. Every value is read before any caption changes, so a short or
// unreadable file leaves the slots as they were.
void frmFavs::LoadDirectorySlots()
{
    try {
        // Each line whole: a comma or a leading quote is part of the folder's path.
        const QStringList values = ReadLines(GetAppFolder() + QStringLiteral("Directory.dat"), kSlots);
        for (int n = 1; n <= kSlots; ++n) DIR(n).setCaption(values[n - 1]);
    } catch (const rt::Error &e) {
        CloseFile1AfterFailure();
        forms::MsgBox(rt::failureText(QStringLiteral("Error loading directory.dat data - "), e));
    }
}

void frmFavs::slotMouseUp(int n, int button)
{
    try {
        if (button == forms::vbRightButton) {
            chooseFolder(n);
        } else if (button == forms::vbLeftButton) {
            // The user's file manager shows the folder (an empty slot: the home folder). No shell:
            // the folder travels whole, blanks and all.
            platform::openFolder(DIR(n).Caption());
        }
    } catch (const rt::Error &e) {
        // A save that failed half-way keeps the file as it was.
        CloseFile1AfterFailure();
        forms::MsgBox(rt::failureText(QStringLiteral("Error "), e));
        DialogBracketClose();
    }
}

// The chooser has no cancel: whatever way it closes, the slot takes tmpDir, the folder of the last
// "OK" (empty before the first).
void frmFavs::chooseFolder(int n)
{
    DialogBracketOpen();
    forms::get<frmDirSelect>().Show(forms::vbModal);
    DialogBracketClose();

    QStringList values;
    for (int slot = 1; slot <= kSlots; ++slot) values << (slot == n ? tmpDir.Caption() : DIR(slot).Caption());
    WriteLines(GetAppFolder() + QStringLiteral("Directory.dat"), values);
    LoadDirectorySlots();
    Show();
}

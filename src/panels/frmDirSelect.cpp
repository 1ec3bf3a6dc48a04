#include "panels/frmDirSelect.h"

#include "forms/dialogs.h"
#include "panels/frmFavs.h"
#include "runtime/error.h"

frmDirSelect::frmDirSelect()
    : forms::Form(QStringLiteral("frmDirSelect")), Drive1(*this, QStringLiteral("Drive1")), Dir1(*this, QStringLiteral("Dir1")),
      Command1(*this, QStringLiteral("Command1"))
{
    setCaption(QStringLiteral("Choose Directory"));
    // A fixed dialog border (the window keeps its size) and no control box: no window menu and no
    // close button, and a close request from the window manager is refused. "OK" is the way out,
    // so the slot is never written from a folder that was not chosen.
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setStartUpPosition(forms::vbStartUpWindowsDefault);
    setSize(3900, 4125);

    Drive1.Move(60, 60, 3795, 315);
    Dir1.Move(60, 420, 3795, 3015);
    Command1.Move(1140, 3540, 1575, 495);
    Command1.setCaption(QStringLiteral("OK"));

    Drive1.Change = [this] { Drive1_Change(); };
    Command1.Click = [this] { Command1_Click(); };
}

void frmDirSelect::Drive1_Change()
{
    try {
        Dir1.setPath(Drive1.Drive());
    } catch (const rt::Error &e) {
        // The folder list stays where it was; the drive list keeps the drive just chosen.
        forms::MsgBox(rt::failureText(QStringLiteral("Error "), e));
    }
}

void frmDirSelect::Command1_Click()
{
    forms::get<frmFavs>().tmpDir.setCaption(Dir1.Path());
    forms::unload<frmDirSelect>();
}

#include "panels/frmDirSelect.h"

#include "forms/dialogs.h"
#include "panels/frmFavs.h"
#include "runtime/error.h"

frmDirSelect::frmDirSelect()
    : forms::Form(QStringLiteral("frmDirSelect")), Drive1(*this, QStringLiteral("Drive1")), Dir1(*this, QStringLiteral("Dir1")),
      Command1(*this, QStringLiteral("Command1"))
{
    setCaption(QStringLiteral("Choose Directory"));
    setBorderStyle(forms::vbFixedDialog);
    setShowInTaskbar(false);
    setStartUpPosition(forms::vbStartUpWindowsDefault);
    setSize(3900, 4125);
    // A fixed dialog border: the window keeps its size.
    widget()->setFixedSize(widget()->size());
    // No control box: no system menu and no close button; "OK" is the way out. (Should the window
    // manager close it all the same, the form unloads and the modal show ends just as on "OK".)
    widget()->setWindowFlag(Qt::WindowCloseButtonHint, false);
    widget()->setWindowFlag(Qt::WindowSystemMenuHint, false);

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

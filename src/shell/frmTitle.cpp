/*
 * Shows a borderless splash and hands over to the main window on the first timer tick. The
 * constructor lays out the labels and connects the timer, Form_Load completes the version label,
 * and Timer1_Timer shows Main and then unloads the splash.
 */
#include "shell/frmTitle.h"

#include "shell/Main.h"
#include "shell/services/panel.h"
#include "shell/version.h"

using namespace forms;

frmTitle::frmTitle()
    : Form(QStringLiteral("frmTitle")), MainCaption(*this, QStringLiteral("MainCaption")), Label1(*this, QStringLiteral("Label1")),
      Label2(*this, QStringLiteral("Label2")), Label3(*this, QStringLiteral("Label3")), Timer1(*this, QStringLiteral("Timer1"), 1000)
{
    setCaption(QStringLiteral("Title"));
    setBorderStyle(vbBSNone);
    // No control box: a close request (an Alt+F4 meant for another window) is refused, so the
    // main window always follows.
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setStartUpPosition(vbStartUpScreen);
    setSize(5400, 3615);
    setBackColor(colors::Black);
    setPicture(QImage(QStringLiteral(":/images/splash.png")));
    design::label(MainCaption, QStringLiteral("Tavimor"), 315, 360, 4635, 600, colors::Grey, true, 0, vbCenter, 26.25, true);
    // The bare word is a placeholder until Form_Load replaces it with the full version text.
    design::label(Label1, QStringLiteral("Version"), 315, 945, 4635, 330, colors::Grey, true, 0, vbCenter, 15.75, true);
    // Spans almost the whole width: 45 + 5310 = 5355, which leaves 45 on the right of the 5400
    // wide form, as on the left.
    design::label(Label2, QStringLiteral("Your desk, your day, one window"), 45, 1845, 5310, 735, colors::DarkGrey, true, 0, vbCenter,
                  15.75, false);
    Label2.setWordWrap(true);
    design::label(Label3, QStringLiteral("Loading..."), 45, 3060, 5310, 375, colors::Grey, true, 0, vbCenter, 15.75, false);
    for (Label *l : {&MainCaption, &Label1, &Label2, &Label3}) l->setToolTipText(QStringLiteral("Click and drag to move window"));
    Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmTitle::Form_Load()
{
    Label1.setCaption(QStringLiteral("Version ") + app::versionText());
}

void frmTitle::Timer1_Timer()
{
    // Acts on the first tick only, also while that tick is still under way.
    if (ticked_) return;
    // Set before the main window is shown, so a tick that arrives during Show returns at the test
    // above.
    ticked_ = true;
    Timer1.setEnabled(false);
    get<Main>().Show();
    // Kept as the last step: no member is used once the form has asked for its own unloading.
    unload<frmTitle>();
}

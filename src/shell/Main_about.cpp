// Main window: the About box and the help window.
#include "shell/Main.h"

#include "forms/dialogs.h"
#include "forms/units.h"
#include "runtime/error.h"
#include "shell/frmAbout.h"
#include "shell/frmHelp.h"
#include "shell/services/services.h"

using namespace forms;

void Main::wireAboutEvents()
{
    aboutshow.Click = [this] { aboutshow_Click(); };
    Label3.Click = [this] { Label3_Click(); };
    aboutshow.MouseMove = [this](const MouseArgs &a) { aboutshow_MouseMove(a); };
    Label3.MouseMove = [this](const MouseArgs &a) { Label3_MouseMove(a); };
}

void Main::aboutshow_Click()
{
    DialogBracketOpen();
    get<frmAbout>().Show(vbModal);
    DialogBracketClose();
}

void Main::Label3_Click()
{
    try {
        // Loads the window (and its page) unless it is open already; then it is only shown again.
        get<frmHelp>().Show();
    } catch (const rt::Error &e) {
        MsgBox(rt::failureText(QStringLiteral("Error loading help file: "), e), vbCritical, QStringLiteral("Error"));
    }
}

// The reset gives the About "?" its grey back and the help "?" its orange.
void Main::aboutshow_MouseMove(const MouseArgs &a)
{
    (void)a;
    light(aboutshow);
}

void Main::Label3_MouseMove(const MouseArgs &a)
{
    (void)a;
    light(Label3);
}

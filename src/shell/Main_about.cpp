// Main window: the About box and the help window.
#include "shell/Main.h"

#include "forms/dialogs.h"
#include "forms/units.h"
#include "runtime/error.h"
#include "shell/frmAbout.h"
#include "shell/frmHelp.h"
#include "shell/services/services.h"

#include <QWidget>

using namespace forms;

void Main::wireAboutEvents()
{
    aboutshow.Click = [this] { aboutshow_Click(); };
    Label3.Click = [this] { Label3_Click(); };
    aboutshow.MouseMove = [this](const MouseArgs &) { light(aboutshow); };
    Label3.MouseMove = [this](const MouseArgs &) { light(Label3); };
    // A move over either mark is its own: it does not go on to the window, whose hover handler
    // would put the colours back at once.
    for (Label *l : {&aboutshow, &Label3}) l->widget()->setAttribute(Qt::WA_NoMousePropagation);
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

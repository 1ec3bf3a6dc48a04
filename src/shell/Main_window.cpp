// Main window: its outline, the drag by the title strip, the notification-area icon, "Hide" and
// "X".
#include "shell/Main.h"

#include "forms/dialogs.h"
#include "forms/units.h"
#include "media/frmMedia.h"
#include "panels/frmFavs.h"
#include "panels/frmMemo.h"
#include "panels/frmNotes.h"
#include "panels/frmProgs.h"
#include "platform/services.h"
#include "runtime/error.h"
#include "shell/services/services.h"
#include "shell/window_shape.h"

#include <exception>
#include <utility>

using namespace forms;

namespace {

const QString kExitQuestion = QStringLiteral(
    "Exiting the program will remove it from the systray and any alarms you have set will not sound.  Are you sure?");

// The icon's tip as its record holds it: the text and a NUL in 64 characters, so a longer text is
// cut at 64 and the tip ends at the first NUL.
QString TrayTip(const QString &tag)
{
    const QString held = (tag + QChar(u'\0')).left(64);
    const qsizetype nul = held.indexOf(QChar(u'\0'));
    return nul < 0 ? held : held.left(nul);
}

// Runs one step of a handler whose failing steps, whatever fails in them, are skipped without a
// message.
template <class F> void skipOnError(F &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace

void Main::wireWindowEvents()
{
    MainCaption.MouseDown = [this](const MouseArgs &a) { MainCaption_MouseDown(a); };
    Picture1.MouseDown = [this](const MouseArgs &a) { Picture1_MouseDown(a); };
    lExit.Click = [this] { lExit_Click(); };
    lExit.MouseMove = [this](const MouseArgs &a) { lExit_MouseMove(a); };
    Min.Click = [this] { Min_Click(); };
    Min.MouseMove = [this](const MouseArgs &a) { Min_MouseMove(a); };
}

// ---- Outline ----------------------------------------------------------------------------------

void Main::ShapeWindow()
{
    const std::optional<shape::Region> region = MakeTransparentRegion(Picture(), colors::White);
    // Without a region the window stays a plain rectangle.
    platform::window().setWindowRegion(widget(), region ? toQRegion(*region) : QRegion());
}

// ---- Drag -------------------------------------------------------------------------------------

void Main::DragWindow(Form &form)
{
    // The window follows the mouse, as after a press on a title bar, until the button is
    // released; only then does this return.
    platform::window().dragMove(form.widget());

    // Snap to every screen edge within 300 twips; each step reads the place afresh.
    const float screenW = float(Screen::Width());
    const float screenH = float(Screen::Height());
    if (float(Left()) < 300.0f) setLeft(0);
    if (float(Left()) > screenW - (float(Width()) + 300.0f)) setLeft(Screen::Width() - Width());
    if (float(Top()) < 300.0f) setTop(0);
    if (float(Top()) > screenH - (float(Height()) + 300.0f)) setTop(Screen::Height() - Height());

    ShowActivePanel();
}

void Main::MainCaption_MouseDown(const MouseArgs &a)
{
    (void)a; // any button, any shift state, anywhere on the caption
    DragWindow(*this);
}

void Main::Picture1_MouseDown(const MouseArgs &a)
{
    (void)a;
    DragWindow(*this);
}

// ---- Notification-area icon -------------------------------------------------------------------

void Main::SetTrayIcon()
{
    // The icon's messages come from the window system, outside any handler of ours: each runs as
    // a handler of its own.
    platform::tray().add(Icon(), TrayTip(Tag()), [this](int message) { dispatch([this, message] { TrayCallback(message); }); });
}

void Main::RemoveTrayIcon()
{
    if (platform::services().tray) platform::tray().remove();
}

void Main::TrayCallback(int message)
{
    // The icon's message travels as the x position, in pixels, of a mouse move of the window. Only
    // this path marks a move as the icon's, so an ordinary move over the window can never be
    // taken for one, wherever the pointer is.
    MouseArgs a;
    a.x = float(message * kTwipsPerPixel);
    trayMessage_ = true;
    Form_MouseMove(a);
    trayMessage_ = false;
}

void Main::Form_MouseMove(const MouseArgs &a)
{
    const bool fromIcon = std::exchange(trayMessage_, false);
    ResetMenuColours();
    if (!fromIcon) return; // an ordinary move over the window does nothing more
    if (TrayClickBusy) return; // a restore is running and processes events; it clears the flag
    TrayClickBusy = true;
    if (int(a.x / float(kTwipsPerPixel)) == platform::TrayLeftUp) {
        // Each step that fails is skipped and the next one runs.
        // A window that the window manager minimised comes back from that too.
        skipOnError([this] {
            if (WindowState() == vbMinimized) setWindowState(vbNormal);
            Show();
        });
        skipOnError([] { DoEvents(); });
        skipOnError([] { ShowActivePanel(); });
        skipOnError([this] { SetWindowOnTop(*this, true); });
        skipOnError([] { RestoreOnTopFromCheckBox(); });
    }
    TrayClickBusy = false;
}

// ---- "Hide" and "X" ---------------------------------------------------------------------------

void Main::lExit_Click()
{
    // A panel that is not loaded yet is loaded by this and stays hidden.
    get<frmNotes>().Hide();
    get<frmProgs>().Hide();
    get<frmMemo>().Hide();
    get<frmMedia>().Hide();
    get<frmFavs>().Hide();
    // The alarm settings panel and the playlist editor, child windows of this one, go with it.
    Hide();
}

void Main::lExit_MouseMove(const MouseArgs &a)
{
    (void)a;
    light(lExit);
}

void Main::Min_MouseMove(const MouseArgs &a)
{
    (void)a;
    light(Min);
}

void Main::Min_Click()
{
    if (MsgBox(kExitQuestion, vbYesNo + vbQuestion + vbDefaultButton1, QStringLiteral("Exit?")) != vbYes) {
        ShowActivePanel();
        return;
    }
    // Only panels that are loaded are unloaded; none is loaded by this.
    unload<frmMemo>();
    unload<frmNotes>();
    unload<frmProgs>();
    unload<frmFavs>();
    unload<frmMedia>();
    Registry::instance().unload(*this); // its Form_Unload removes the icon
    End();
}

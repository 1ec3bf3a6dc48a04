// Main window: the volume bar and the mute box of the media panel's player. The bar runs from 0
// to 5000 and the player's volume is always the bar's value less 5000.
#include "media/frmMedia.h"
#include "shell/Main.h"

using namespace forms;

namespace {

// The player follows the bar; the label shows its share and colour.
void followBar(Main &m)
{
    get<frmMedia>().Media1->setVolumeLevel(m.VolumeCtrl.Value() - 5000);
    m.Vol.setForeColor(Main::VolumeColour(m.VolumeCtrl.Value()));
    m.Vol.setCaption(Main::VolumeCaption(m.VolumeCtrl.Value()));
}

} // namespace

void Main::wireVolumeEvents()
{
    VolumeCtrl.Change = [this] { VolumeCtrl_Change(); };
    VolumeCtrl.Scroll = [this] { VolumeCtrl_Scroll(); };
    snd.Click = [this] { snd_Click(); };
}

// Reaching the player loads the media panel, hidden, when it is not loaded yet.
void Main::VolumeCtrl_Change() { followBar(*this); }
void Main::VolumeCtrl_Scroll() { followBar(*this); }

// The label keeps its colour either way.
void Main::snd_Click()
{
    if (snd.Value() != 0) {
        get<frmMedia>().Media1->setSoundMuted(true);
        VolumeCtrl.setEnabled(false);
        Vol.setCaption(QStringLiteral("MUTE"));
    } else {
        get<frmMedia>().Media1->setSoundMuted(false);
        VolumeCtrl.setEnabled(true);
        Vol.setCaption(VolumeCaption(VolumeCtrl.Value()));
    }
}

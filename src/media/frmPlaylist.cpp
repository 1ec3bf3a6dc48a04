#include "media/frmPlaylist.h"

frmPlaylist::frmPlaylist() : PanelForm(QStringLiteral("frmPlaylist"), QStringLiteral("Tavimor-Playlist Editor")) {}

void frmPlaylist::Form_Load()
{
    attachToMain();
}

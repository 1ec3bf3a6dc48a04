#include "media/frmMedia.h"

frmMedia::frmMedia() : PanelForm(QStringLiteral("frmMedia"), QStringLiteral("Tavimor-MEDIA")), Media1(*this, QStringLiteral("Media1"))
{
    Media1.Move(45, 0, 4530, 3285);
    Media1.setVisible(false);
}

void frmMedia::Form_Load()
{
    attachToMain();
}

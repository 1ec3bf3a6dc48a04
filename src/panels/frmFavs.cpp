#include "panels/frmFavs.h"

frmFavs::frmFavs() : PanelForm(QStringLiteral("frmFavs"), QStringLiteral("Tavimor-DIR")) {}

void frmFavs::Form_Load()
{
    attachToMain();
}

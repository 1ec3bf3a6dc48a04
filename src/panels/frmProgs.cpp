#include "panels/frmProgs.h"

frmProgs::frmProgs() : PanelForm(QStringLiteral("frmProgs"), QStringLiteral("Tavimor-PROGRAMS")) {}

void frmProgs::Form_Load()
{
    attachToMain();
}

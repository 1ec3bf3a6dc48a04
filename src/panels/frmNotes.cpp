#include "panels/frmNotes.h"

frmNotes::frmNotes() : PanelForm(QStringLiteral("frmNotes"), QStringLiteral("Tavimor-NOTES")) {}

void frmNotes::Form_Load()
{
    attachToMain();
}

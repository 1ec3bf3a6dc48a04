#include "panels/frmMemo.h"

#include "forms/dialogs.h"
#include "runtime/error.h"
#include "shell/services/services.h"

using namespace forms;

frmMemo::frmMemo() : PanelForm(QStringLiteral("frmMemo"), QStringLiteral("Tavimor-MEMO")), File1(*this, QStringLiteral("File1"))
{
    File1.Move(120, 120, 2475, 1380);
    File1.setPattern(QStringLiteral("*.mem"));
    File1.setBackColor(colors::Black);
    File1.setForeColor(colors::Grey);
    File1.setFont(QString::fromLatin1(design::kDisplayFont), 9.75, true);
}

void frmMemo::Form_Load()
{
    attachToMain();
    try {
        File1.setPath(GetAppFolder() + QStringLiteral("Memo"));
    } catch (const rt::Error &e) {
        MsgBox(rt::failureText(QStringLiteral("Error loading memo list - "), e));
    }
}

/*
 * Links the main window, the panels and the platform's sound and window services. The caption of
 * Main's WhichButton records the active page, and ShowActivePanel turns it into the form to show.
 * Around a modal dialog, DialogBracketOpen comes first and DialogBracketClose last, which relies
 * on that caption and on the "On top?" box.
 */
#include "shell/services/services.h"

#include "alarm/frmAlarmConfig.h"
#include "forms/dialogs.h"
#include "forms/controls.h"
#include "media/frmMedia.h"
#include "panels/frmFavs.h"
#include "panels/frmMemo.h"
#include "panels/frmNotes.h"
#include "panels/frmProgs.h"
#include "platform/services.h"
#include "runtime/appfolder.h"
#include "runtime/error.h"
#include "shell/Main.h"

QString GetAppFolder()
{
    return rt::appFolder();
}

void PlaySoundFile(const QString &fileName)
{
    try {
        const QString folder = rt::appFolder();
        // Handlers can run here, so a caller should not assume that its state is unchanged when
        // the sound has ended.
        forms::DoEvents();
        const QString path = folder + QStringLiteral("Sounds") + rt::pathSeparator() + fileName;
        platform::sound().playSync(path);
    } catch (const rt::Error &e) {
        // An rt::Error ends here in a message box; the caller gets no sign that the sound failed.
        forms::MsgBox(rt::failureText(QStringLiteral("Error finding sound - "), e));
    }
}

bool SetWindowOnTop(forms::Form &form, bool onTop)
{
    return platform::window().setTopmost(form.widget(), onTop);
}

void ShowActivePanel()
{
    // The page is compared as text, so the caption must be exactly the digit, without spaces.
    const QString page = forms::get<Main>().WhichButton.Caption();
    if (page == QLatin1String("1"))
        forms::get<frmNotes>().Show();
    else if (page == QLatin1String("2"))
        forms::get<frmProgs>().Show();
    else if (page == QLatin1String("3"))
        forms::get<frmMemo>().Show();
    else if (page == QLatin1String("4"))
        forms::get<frmFavs>().Show();
    else if (page == QLatin1String("5"))
        forms::get<frmMedia>().Show();
    else if (page == QLatin1String("6"))
        forms::get<frmAlarmConfig>().Show();
}

void RestoreOnTopFromCheckBox()
{
    Main &m = forms::get<Main>();
    if (m.ontop.Value() == 1) SetWindowOnTop(m, true);
    if (m.ontop.Value() == 0) SetWindowOnTop(m, false);
}

void DialogBracketOpen()
{
    SetWindowOnTop(forms::get<Main>(), false);
}

void DialogBracketClose()
{
    ShowActivePanel();
    RestoreOnTopFromCheckBox();
}

QString MemoCountMessage(int count)
{
    // Only 1 takes the singular; 0 gives "You have 0 messages in your memo."
    return QStringLiteral(" -------------------------\r\n\r\nYou have ") + QString::number(count) +
           (count == 1 ? QStringLiteral(" message in your memo.") : QStringLiteral(" messages in your memo."));
}

#include "shell/services/common_dialog.h"

#include "platform/services.h"
#include "runtime/error.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

CommonDialog::CommonDialog(QString name) : name_(std::move(name)) {}

void CommonDialog::ShowOpen()
{
    take(platform::fileDialogs().showOpen(DialogTitle, Filter, FileName));
}

void CommonDialog::ShowSave()
{
    take(platform::fileDialogs().showSave(DialogTitle, Filter, FileName));
}

void CommonDialog::take(const std::optional<QString> &chosen)
{
    if (!chosen) {
        if (CancelError) throw rt::Error(rt::err::DialogCancelled);
        return;
    }
    FileName = *chosen;
    // As the system's dialog did, the process moves to the folder of the file chosen: every later
    // dialog, and the folder lists loaded after it, start there.
    const QString folder = QFileInfo(*chosen).absolutePath();
    if (QFileInfo(folder).isDir()) QDir::setCurrent(folder);
}

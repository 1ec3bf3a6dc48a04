#include "shell/services/common_dialog.h"

#include "platform/services.h"
#include "runtime/error.h"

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
}

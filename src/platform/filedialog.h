#pragma once
// The common open and save dialog.
#include <QString>
#include <optional>

namespace platform {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // filter: description and pattern pairs separated by "|". fileName: the starting name; without
    // a folder of its own (a bare name, or empty) it stands in the process's current folder, where
    // the dialog then opens. Returns the chosen path, or no value when the user cancelled.
    virtual std::optional<QString> showOpen(const QString &title, const QString &filter, const QString &fileName) = 0;
    virtual std::optional<QString> showSave(const QString &title, const QString &filter, const QString &fileName) = 0;
};

} // namespace platform

#pragma once
// The common open and save dialog that a panel holds as its invisible control `Dialog1`.
// The caller sets the title, the filter, the starting file name and whether a cancel is an error,
// shows the dialog and reads the chosen path back from FileName.
#include <QString>
#include <optional>

class CommonDialog {
public:
    explicit CommonDialog(QString name);
    const QString &Name() const { return name_; }

    // A cancel raises error 32755 out of ShowOpen / ShowSave when this is set; otherwise it
    // returns quietly with FileName unchanged.
    bool CancelError = false;
    // The dialog's caption.
    QString DialogTitle;
    // The choice of file types: description and pattern pairs, each separated from the next by
    // "|", as in "Text Files *.txt|*.txt|All Files *.*|*.*".
    QString Filter;
    // Full path: shown as the starting name, replaced by the chosen path when the user confirms,
    // unchanged on a cancel. It keeps its value from one dialog to the next.
    QString FileName;

    // Modal; they return when the user confirms or cancels. The save dialog never asks before
    // replacing a file and adds no extension: the name comes back as typed. A dialog opens in the
    // folder of FileName, or in the process's current folder when FileName names none; confirming
    // makes the chosen file's folder the current one.
    void ShowOpen();
    void ShowSave();

private:
    void take(const std::optional<QString> &chosen);
    QString name_;
};

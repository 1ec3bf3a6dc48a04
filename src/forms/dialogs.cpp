/*
 * Shows message boxes, text prompts and the busy pointer through whichever DialogService is
 * current. The free functions fill in the program title where a caption is empty and then forward
 * to that service, so both implementations receive the final caption. QtDialogs opens modal Qt
 * windows and waits for the user, while ScriptedDialogs records each call and answers at once from
 * its queues. The title and the current service live in function-local statics, ready on first
 * use, even during static initialisation.
 */
#include "forms/dialogs.h"

#include "forms/window_hints.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace forms {

namespace {

QString &title()
{
    static QString t = QStringLiteral("Tavimor");
    return t;
}

class QtDialogs : public DialogService {
public:
    int msgBox(const QString &prompt, int style, const QString &caption) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(prompt);
        // The style is a sum of independent fields. For example vbYesNo + vbQuestion +
        // vbDefaultButton2 is 4 + 32 + 256 = 292: the mask 0x70 gives 32, the mask 0x0F gives 4,
        // and bits 8 and 9 give 1, making No the default.
        switch (style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct B {
            QMessageBox::StandardButton qt;
            int result;
        };
        std::vector<B> buttons;
        switch (style & 0x0F) {
        case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
        case vbAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
        case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
        case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
        default: buttons = {{QMessageBox::Ok, vbOK}}; break;
        }
        for (const auto &b : buttons) box.addButton(b.qt);
        const size_t def = size_t((style >> 8) & 0x3);
        // A default position beyond the last button, such as the third of a Yes/No box, falls back
        // to the first.
        box.setDefaultButton(buttons[def < buttons.size() ? def : 0].qt);
        announceWindowActions(&box, dialogActions(false));
        box.exec();
        // Closing the box without a button counts as its cancel button, or as OK.
        const auto clicked = box.standardButton(box.clickedButton());
        for (const auto &b : buttons)
            if (b.qt == clicked) return b.result;
        return buttons.size() == 1 ? vbOK : (style & 0x0F) == vbYesNo ? vbNo : vbCancel;
    }

    QString inputBox(const QString &prompt, const QString &caption, const QString &defaultText) override
    {
        QInputDialog dlg(QApplication::activeWindow());
        dlg.setWindowTitle(caption);
        dlg.setLabelText(prompt);
        dlg.setTextEchoMode(QLineEdit::Normal);
        dlg.setTextValue(defaultText);
        announceWindowActions(&dlg, dialogActions(false));
        // Cancelling and accepting an empty text both give a string for which isEmpty() is true.
        return dlg.exec() == QDialog::Accepted ? dlg.textValue() : QString();
    }

    void setBusyCursor(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
};

// Returns the pointer by reference so that setDialogService can replace it in place.
DialogService *&current()
{
    static QtDialogs qtDialogs;
    static DialogService *s = &qtDialogs;
    return s;
}

} // namespace

QString appTitle() { return title(); }
void setAppTitle(const QString &t) { title() = t; }

DialogService &dialogs() { return *current(); }

// The service is not owned: it must stay alive until another one is set.
void setDialogService(DialogService *s)
{
    static QtDialogs fallback;
    current() = s ? s : &fallback;
}

int MsgBox(const QString &prompt, int style, const QString &caption)
{
    return dialogs().msgBox(prompt, style, caption.isEmpty() ? appTitle() : caption);
}

QString InputBox(const QString &prompt, const QString &caption, const QString &defaultText)
{
    return dialogs().inputBox(prompt, caption.isEmpty() ? appTitle() : caption, defaultText);
}

void setHourglass(bool busy) { dialogs().setBusyCursor(busy); }

// ---------------------------------------------------------------------------------------------

int ScriptedDialogs::msgBox(const QString &prompt, int style, const QString &caption)
{
    boxes_.push_back({prompt, style, caption});
    // The box is recorded before onBox runs and the answer is taken afterwards, so onBox can queue
    // the answer to the very box it is shown.
    if (onBox) onBox(boxes_.back());
    if (!answers_.empty()) {
        const int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    // Only the button set counts here; the default button is ignored, so style 292 gives vbYes
    // although No is its default.
    switch (style & 0x0F) {
    case vbYesNo:
    case vbYesNoCancel: return vbYes;
    case vbAbortRetryIgnore: return vbAbort;
    case vbRetryCancel: return vbRetry;
    default: return vbOK;
    }
}

QString ScriptedDialogs::inputBox(const QString &prompt, const QString &caption, const QString &defaultText)
{
    prompts_.push_back({prompt, caption, defaultText});
    // With no answer queued, the prompt behaves as if cancelled.
    if (promptAnswers_.empty()) return QString();
    const QString a = promptAnswers_.front();
    promptAnswers_.pop_front();
    return a;
}

void ScriptedDialogs::setBusyCursor(bool busy) { cursor_.push_back(busy); }

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto &b : boxes_) out << b.prompt;
    return out;
}

// Drops queued answers and records, but leaves onBox installed.
void ScriptedDialogs::clear()
{
    answers_.clear();
    promptAnswers_.clear();
    boxes_.clear();
    prompts_.clear();
    cursor_.clear();
}

} // namespace forms

#pragma once
// Message boxes, the text prompt and the hourglass pointer. They all go through one replaceable
// service: Qt dialogs in the program, a scripted service in tests.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace forms {

// Buttons, icons and default button, added together as a message box's style.
enum MsgBoxStyle {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The program's title, shown by boxes that have no title of their own.
QString appTitle();
void setAppTitle(const QString &t);

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual int msgBox(const QString &prompt, int style, const QString &title) = 0;
    // Returns the text entered, or an empty text on cancel.
    virtual QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) = 0;
    virtual void setBusyCursor(bool busy) = 0;
};

DialogService &dialogs();
void setDialogService(DialogService *s); // nullptr restores the Qt dialogs

// A message box; an empty title shows the program's title.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString());
QString InputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());
void setHourglass(bool busy);

// Tests: answers boxes from a script and records every box shown.
class ScriptedDialogs : public DialogService {
public:
    struct Box {
        QString prompt;
        int style;
        QString title; // as shown (the program's title when none was given)
        int buttons() const { return style & 0x0F; }
        int icon() const { return style & 0x70; }
    };
    struct Prompt {
        QString prompt, title, defaultText;
    };

    int msgBox(const QString &prompt, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    void setBusyCursor(bool busy) override;

    // Queued answers; a box with none queued gets its first button (OK or Yes).
    void answer(int result) { answers_.push_back(result); }
    void answerPrompt(const QString &text) { promptAnswers_.push_back(text); }
    // Runs while a box is up (as if the user acted meanwhile), then the box is answered.
    std::function<void(const Box &)> onBox;

    const std::vector<Box> &boxes() const { return boxes_; }
    QStringList texts() const;
    const std::vector<Prompt> &prompts() const { return prompts_; }
    const std::vector<bool> &cursorChanges() const { return cursor_; }
    bool busy() const { return !cursor_.empty() && cursor_.back(); }
    void clear();

private:
    std::deque<int> answers_;
    std::deque<QString> promptAnswers_;
    std::vector<Box> boxes_;
    std::vector<Prompt> prompts_;
    std::vector<bool> cursor_;
};

} // namespace forms

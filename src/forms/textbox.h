#pragma once
// The text box, single or multi-line. Text set from code runs its Change handler at once, inside the
// caller, but only when the text changes.
#include "forms/control.h"

class QLineEdit;
class QPlainTextEdit;

namespace forms {

class TextBox : public Control {
public:
    TextBox(Container &parent, const QString &name, bool multiLine = false);
    QString Text() const;
    void setText(const QString &t); // runs Change when the text changes
    bool MultiLine() const { return multi_; }
    void setLocked(bool l);
    bool Locked() const { return locked_; }
    void setMaxLength(int n); // 0: no limit
    int MaxLength() const { return maxLength_; }
    void setAlignment(Alignment a);
    void setBorder(bool b);
    void setScrollBars(bool horizontal, bool vertical);
    Handler Change;

    QLineEdit *lineEdit() const { return line_; }
    QPlainTextEdit *textEdit() const { return plain_; }

protected:
    void applyColors() override;

private:
    bool multi_;
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *plain_ = nullptr;
    bool locked_ = false;
    int maxLength_ = 0;
    bool settingText_ = false;
};

} // namespace forms

#pragma once
// Labels and the command button. A label's caption set from code runs its Change handler at once,
// inside the caller, but only when the text changes.
#include "forms/control.h"

class QLabel;
class QPushButton;

namespace forms {

class Label : public Control {
public:
    Label(Container &parent, const QString &name);
    QString Caption() const { return caption_; }
    void setCaption(const QString &c); // runs Change when the text changes
    void setAlignment(Alignment a);
    void setWordWrap(bool w);
    void setTransparent(bool t); // BackStyle: transparent (true) or opaque
    bool Transparent() const { return transparent_; }
    void setAutoSize(bool a);
    Handler Change;

protected:
    void applyColors() override;

private:
    QLabel *label_;
    QString caption_;
    bool transparent_ = false;
    bool autoSize_ = false;
};

class CommandButton : public Control {
public:
    CommandButton(Container &parent, const QString &name);
    QString Caption() const;
    void setCaption(const QString &c);

private:
    QPushButton *button_;
};

} // namespace forms

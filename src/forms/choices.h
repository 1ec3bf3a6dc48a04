#pragma once
// Check boxes, option buttons and the horizontal scroll bar. A value set from code runs its handler at
// once, inside the caller, but only when the value changes.
#include "forms/control.h"

class QCheckBox;
class QRadioButton;
class QScrollBar;

namespace forms {

class CheckBox : public Control {
public:
    CheckBox(Container &parent, const QString &name);
    int Value() const { return value_; } // 0 unticked, 1 ticked, 2 greyed
    void setValue(int v);                 // runs Click when the value changes; 380 outside 0..2
    QString Caption() const;
    void setCaption(const QString &c);

protected:
    void applyColors() override;

private:
    QCheckBox *box_;
    int value_ = 0;
    bool setting_ = false;
};

class OptionButton : public Control {
public:
    OptionButton(Container &parent, const QString &name, int index = -1);
    bool Value() const { return value_; }
    void setValue(bool v); // runs Click when the value changes
    int Index() const { return index_; }
    QString Caption() const;
    void setCaption(const QString &c);

protected:
    void applyColors() override;

private:
    QRadioButton *button_;
    int index_;
    bool value_ = false;
    bool setting_ = false;
};

class HScrollBar : public Control {
public:
    HScrollBar(Container &parent, const QString &name);
    int Value() const { return value_; }
    void setValue(int v); // runs Change when the value changes; 380 outside Min..Max
    int Min() const { return min_; }
    int Max() const { return max_; }
    void setRange(int min, int max);
    void setSmallChange(int v);
    void setLargeChange(int v);
    int SmallChange() const;
    int LargeChange() const;
    Handler Change; // the value has changed (and a thumb drag has ended)
    Handler Scroll; // the thumb is being dragged

private:
    QScrollBar *bar_;
    int value_ = 0;
    int min_ = 0, max_ = 32767;
    bool setting_ = false;
};

} // namespace forms

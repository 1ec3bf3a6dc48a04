#include "forms/labels.h"

#include "forms/units.h"

#include <QLabel>
#include <QPushButton>

namespace forms {

// ---- Label ----------------------------------------------------------------------------------

Label::Label(Container &parent, const QString &name) : Control(parent, name, new QLabel), label_(static_cast<QLabel *>(widget()))
{
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackColor(0x8000000F);
    setForeColor(0x80000012);
}

void Label::setCaption(const QString &c)
{
    if (c == caption_) return;
    caption_ = c;
    label_->setText(c);
    if (autoSize_) label_->adjustSize();
    if (Change) dispatch(Change);
}

void Label::setAlignment(Alignment a) { label_->setAlignment(qtAlign(a, false)); }
void Label::setWordWrap(bool w) { label_->setWordWrap(w); }

void Label::setTransparent(bool t)
{
    transparent_ = t;
    applyColors();
}

void Label::setAutoSize(bool a)
{
    autoSize_ = a;
    if (a) label_->adjustSize();
}

void Label::applyColors()
{
    Control::applyColors();
    label_->setAutoFillBackground(!transparent_);
    label_->setAttribute(Qt::WA_TranslucentBackground, transparent_);
    label_->update();
}

// ---- CommandButton --------------------------------------------------------------------------

CommandButton::CommandButton(Container &parent, const QString &name)
    : Control(parent, name, new QPushButton), button_(static_cast<QPushButton *>(widget()))
{
    // A command button knows no double click: two quick clicks are two clicks.
    setDoubleClickIsTwoClicks(true);
}

QString CommandButton::Caption() const { return button_->text(); }
void CommandButton::setCaption(const QString &c) { button_->setText(c); }

} // namespace forms

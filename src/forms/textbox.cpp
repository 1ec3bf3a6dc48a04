#include "forms/textbox.h"

#include "forms/units.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace forms {

// ---- TextBox --------------------------------------------------------------------------------

TextBox::TextBox(Container &parent, const QString &name, bool multiLine)
    : Control(parent, name, multiLine ? static_cast<QWidget *>(new QPlainTextEdit) : new QLineEdit), multi_(multiLine)
{
    if (multi_) {
        plain_ = static_cast<QPlainTextEdit *>(widget());
        plain_->setLineWrapMode(QPlainTextEdit::NoWrap);
        plain_->viewport()->setMouseTracking(true);
        // Mouse moves over the text land on the viewport: pass them on as the box's own.
        QObject::connect(plain_, &QPlainTextEdit::textChanged, plain_, [this] {
            if (!settingText_ && Change) dispatch(Change);
        });
    } else {
        line_ = static_cast<QLineEdit *>(widget());
        QObject::connect(line_, &QLineEdit::textEdited, line_, [this](const QString &) {
            if (!settingText_ && Change) dispatch(Change);
        });
    }
    setBackColor(0x80000005);
    setForeColor(0x80000008);
}

QString TextBox::Text() const
{
    if (multi_) {
        // The box holds line ends as CR LF, as the files do.
        QString t = plain_->toPlainText();
        t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return t;
    }
    return line_->text();
}

void TextBox::setText(const QString &t)
{
    QString text = t;
    if (maxLength_ > 0 && !multi_) text = text.left(maxLength_);
    if (text == Text()) return;
    settingText_ = true;
    if (multi_) {
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        plain_->setPlainText(shown);
    } else {
        line_->setText(text);
    }
    settingText_ = false;
    if (Change) dispatch(Change);
}

void TextBox::setLocked(bool l)
{
    locked_ = l;
    if (multi_)
        plain_->setReadOnly(l);
    else
        line_->setReadOnly(l);
}

void TextBox::setMaxLength(int n)
{
    maxLength_ = n;
    if (!multi_) line_->setMaxLength(n > 0 ? n : 32767);
}

void TextBox::setAlignment(Alignment a)
{
    if (!multi_) line_->setAlignment(qtAlign(a, true));
}

void TextBox::setBorder(bool b)
{
    if (multi_)
        plain_->setFrameStyle(b ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
    else
        line_->setFrame(b);
}

void TextBox::setScrollBars(bool horizontal, bool vertical)
{
    if (!multi_) return;
    plain_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    plain_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    plain_->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TextBox::applyColors()
{
    Control::applyColors();
    widget()->setAutoFillBackground(true);
}

} // namespace forms

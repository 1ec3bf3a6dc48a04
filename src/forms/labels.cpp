#include "forms/labels.h"

#include "forms/units.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

namespace forms {

// ---- Label ----------------------------------------------------------------------------------

namespace {

// One paragraph of a caption broken into lines no wider than `width` pixels, at blanks. The
// paragraph's leading blanks stay on its first line; the blanks at a break belong to no line. A word
// wider than the width makes a line of its own, which the box cuts.
QStringList wrapParagraph(const QString &text, const QFontMetrics &fm, int width)
{
    const auto blank = [&](qsizetype i) { return text[i] == QLatin1Char(' '); };
    const qsizetype n = text.size();
    if (n == 0) return {QString()};
    QStringList lines;
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n) {
            qsizetype next = end;
            while (next < n && blank(next)) ++next;
            while (next < n && !blank(next)) ++next;
            // The line's first word goes on it whatever its width.
            if (end > pos && fm.horizontalAdvance(text.mid(pos, next - pos)) > width) break;
            end = next;
        }
        lines << text.mid(pos, end - pos);
        pos = end;
        while (pos < n && blank(pos)) ++pos;
    }
    return lines;
}

// Where a line of the given width starts in a box of the given width (it may start before the box).
int lineLeft(Alignment a, int boxWidth, int lineWidth)
{
    if (a == vbRightJustify) return boxWidth - lineWidth;
    if (a == vbCenter) return (boxWidth - lineWidth) / 2;
    return 0;
}

const QColor kDisabledText(128, 128, 128);
const QColor kDisabledLight(255, 255, 255);

} // namespace

// The widget that a label draws itself on.
class LabelSurface : public QWidget {
public:
    Label *owner = nullptr;

    const QStringList &lines()
    {
        if (!valid_) {
            lines_ = owner ? owner->linesFor(font()) : QStringList();
            valid_ = true;
        }
        return lines_;
    }
    void invalidate()
    {
        valid_ = false;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!owner) return;
        QPainter p(this);
        if (!owner->transparent_) p.fillRect(rect(), fromBgr(owner->BackColor()));
        p.setFont(font());
        const QFontMetrics fm(font());
        const bool enabled = isEnabled();
        int top = 0;
        for (const QString &line : lines()) {
            if (top >= height()) break;
            const int x = lineLeft(owner->alignment_, width(), fm.horizontalAdvance(line));
            const int baseline = top + fm.ascent();
            if (enabled) {
                p.setPen(fromBgr(owner->ForeColor()));
                p.drawText(x, baseline, line);
            } else {
                p.setPen(kDisabledLight);
                p.drawText(x + 1, baseline + 1, line);
                p.setPen(kDisabledText);
                p.drawText(x, baseline, line);
            }
            top += fm.height();
        }
    }
    void resizeEvent(QResizeEvent *) override { valid_ = false; }
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::FontChange && owner) owner->layoutChanged();
        QWidget::changeEvent(e);
    }

private:
    QStringList lines_;
    bool valid_ = false;
};

Label::Label(Container &parent, const QString &name) : Control(parent, name, new LabelSurface), surface_(static_cast<LabelSurface *>(widget()))
{
    surface_->owner = this;
    setBackColor(0x8000000F);
    setForeColor(0x80000012);
}

void Label::setCaption(const QString &c)
{
    if (c == caption_) return;
    caption_ = c;
    layoutChanged();
    if (Change) dispatch(Change);
}

void Label::setAlignment(Alignment a)
{
    alignment_ = a;
    surface_->update();
}

void Label::setWordWrap(bool w)
{
    wordWrap_ = w;
    layoutChanged();
}

void Label::setTransparent(bool t)
{
    transparent_ = t;
    applyColors();
}

void Label::setAutoSize(bool a)
{
    autoSize_ = a;
    layoutChanged();
}

QStringList Label::linesFor(const QFont &font) const
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QFontMetrics fm(font);
    const QStringList paragraphs = caption_.split(lineEnd);
    if (autoSize_ && !wordWrap_) return paragraphs;
    QStringList lines;
    for (const QString &p : paragraphs) lines << wrapParagraph(p, fm, surface_->width());
    return lines;
}

QStringList Label::DrawnLines() const { return surface_->lines(); }

// The caption, the font or a setting has changed: an AutoSize label takes its new size, and the
// lines are broken anew.
void Label::layoutChanged()
{
    if (autoSize_) {
        const QFontMetrics fm(surface_->font());
        const QStringList lines = linesFor(surface_->font());
        int w = surface_->width();
        if (!wordWrap_) {
            w = 0;
            for (const QString &l : lines) w = std::max(w, fm.horizontalAdvance(l));
        }
        const int h = int(lines.size()) * fm.height();
        if (w != surface_->width() || h != surface_->height()) Move(Left(), Top(), toTwips(w), toTwips(h));
    }
    surface_->invalidate();
}

void Label::fitFontToBox()
{
    if (autoSize_) return;
    QFont f = surface_->font();
    const int design = f.pixelSize();
    if (design <= 0) return;
    // Whether every line is as wide as the box at most, and its letters lie between the box's top
    // and bottom edges, with the lines placed as drawn.
    const auto fits = [&](const QFont &font) {
        const QFontMetrics fm(font);
        int top = 0;
        for (const QString &line : linesFor(font)) {
            if (fm.horizontalAdvance(line) > surface_->width()) return false;
            if (!line.trimmed().isEmpty()) {
                const QRect ink = fm.tightBoundingRect(line).translated(0, top + fm.ascent());
                if (ink.top() < 0 || ink.bottom() >= surface_->height()) return false;
            }
            top += fm.height();
        }
        return true;
    };
    // A stand-in is at most a third larger than the original: a caption that does not fit at two
    // thirds of its size was never meant to fit its box, and keeps its size.
    for (int px = design; px * 3 >= design * 2; --px) {
        f.setPixelSize(px);
        if (fits(f)) {
            surface_->setFont(f);
            return;
        }
    }
}

void Label::applyColors()
{
    Control::applyColors();
    surface_->update();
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

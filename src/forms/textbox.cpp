#include "forms/textbox.h"

#include "forms/units.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace forms {

namespace {

// How the document marks a line end: every line end of the text becomes a paragraph break.
constexpr QChar kBreak = QChar::ParagraphSeparator;

using LineEnds = std::vector<TextBox::LineEnd>;

QLatin1String endText(TextBox::LineEnd e)
{
    switch (e) {
    case TextBox::LineEnd::Lf: return QLatin1String("\n");
    case TextBox::LineEnd::Cr: return QLatin1String("\r");
    default: return QLatin1String("\r\n");
    }
}

// The characters other than CR and LF that the document also takes as a line end.
QChar endChar(TextBox::LineEnd e)
{
    switch (e) {
    case TextBox::LineEnd::ParagraphSeparator: return QChar::ParagraphSeparator;
    case TextBox::LineEnd::FrameStart: return QChar(0xFDD0);
    case TextBox::LineEnd::FrameEnd: return QChar(0xFDD1);
    default: return QChar();
    }
}

// The text with every line end the document would make a paragraph break of (CR LF, LF, CR, and
// the three characters it takes as such) turned into one, and what each of them was.
QString splitLines(QStringView text, LineEnds &ends)
{
    QString shown;
    shown.reserve(text.size());
    ends.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        TextBox::LineEnd end;
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            end = TextBox::LineEnd::CrLf;
            ++i;
        } else if (c == u'\r') {
            end = TextBox::LineEnd::Cr;
        } else if (c == u'\n') {
            end = TextBox::LineEnd::Lf;
        } else if (c == QChar::ParagraphSeparator) {
            end = TextBox::LineEnd::ParagraphSeparator;
        } else if (c == QChar(0xFDD0)) {
            end = TextBox::LineEnd::FrameStart;
        } else if (c == QChar(0xFDD1)) {
            end = TextBox::LineEnd::FrameEnd;
        } else {
            shown.append(c);
            continue;
        }
        shown.append(kBreak);
        ends.push_back(end);
    }
    return shown;
}

// The document's text with its breaks turned back into the line ends, from the `first`-th on.
QString joinLines(QStringView shown, const LineEnds &ends, std::size_t first)
{
    QString text;
    text.reserve(shown.size() + shown.size() / 8);
    std::size_t next = first;
    qsizetype from = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] != kBreak) continue;
        text.append(shown.sliced(from, i - from));
        // A break the record misses (there is none) is one that was typed.
        const TextBox::LineEnd end = next < ends.size() ? ends[next] : TextBox::LineEnd::CrLf;
        ++next;
        if (const QChar c = endChar(end); !c.isNull())
            text.append(c);
        else
            text.append(endText(end));
        from = i + 1;
    }
    text.append(shown.sliced(from));
    return text;
}

} // namespace

// The multi-line box's edit widget: copies give the exact text, pastes keep their line ends,
// Shift+Return is a plain Return (a line end, not a separator within the line), and nothing is
// dropped into it.
class KeptTextEdit : public QPlainTextEdit {
public:
    explicit KeptTextEdit(TextBox *box) : box_(box)
    {
        setAcceptDrops(false);
        viewport()->setAcceptDrops(false);
    }

protected:
    QMimeData *createMimeDataFromSelection() const override
    {
        const QTextCursor c = textCursor();
        auto *mime = new QMimeData;
        mime->setText(box_->exactText(c.selectionStart(), c.selectionEnd()));
        return mime;
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        if (source && source->hasText() && !isReadOnly())
            box_->paste(source->text());
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->matches(QKeySequence::InsertLineSeparator)) {
            QKeyEvent plain(e->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QPlainTextEdit::keyPressEvent(&plain);
            e->setAccepted(plain.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void dragEnterEvent(QDragEnterEvent *e) override { e->ignore(); }
    void dragMoveEvent(QDragMoveEvent *e) override { e->ignore(); }
    void dropEvent(QDropEvent *e) override { e->ignore(); }

private:
    TextBox *box_;
};

// ---- TextBox --------------------------------------------------------------------------------

TextBox::TextBox(Container &parent, const QString &name, bool multiLine)
    : Control(parent, name, multiLine ? static_cast<QWidget *>(new KeptTextEdit(this)) : new QLineEdit), multi_(multiLine)
{
    if (multi_) {
        plain_ = static_cast<QPlainTextEdit *>(widget());
        plain_->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Mouse moves over the text land on the viewport: pass them on as the box's own.
        plain_->viewport()->setMouseTracking(true);
        QObject::connect(plain_->document(), &QTextDocument::contentsChange, plain_, [this](int position, int removed, int added) {
            if (!settingText_) documentChanged(position, removed, added);
        });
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
    if (multi_) return joinLines(plain_->document()->toRawText(), lineEnds_, 0);
    return line_->text();
}

QString TextBox::exactText(int from, int to) const
{
    const QString shown = plain_->document()->toRawText();
    from = std::clamp(from, 0, int(shown.size()));
    to = std::clamp(to, from, int(shown.size()));
    const auto before = std::size_t(QStringView(shown).first(from).count(kBreak));
    return joinLines(QStringView(shown).sliced(from, to - from), lineEnds_, before);
}

void TextBox::setText(const QString &t)
{
    QString text = t;
    if (maxLength_ > 0 && !multi_) text = text.left(maxLength_);
    if (text == Text()) return;
    settingText_ = true;
    if (multi_) {
        LineEnds ends;
        plain_->setPlainText(splitLines(text, ends));
        lineEnds_ = std::move(ends);
        shown_ = plain_->document()->toRawText();
    } else {
        line_->setText(text);
    }
    settingText_ = false;
    if (Change) dispatch(Change);
}

void TextBox::paste(const QString &text)
{
    LineEnds ends;
    const QString shown = splitLines(text, ends);
    pasted_ = std::move(ends);
    pasting_ = true;
    plain_->insertPlainText(shown);
    pasting_ = false;
    pasted_.clear();
    plain_->ensureCursorVisible();
}

void TextBox::documentChanged(int position, int removed, int added)
{
    const QString now = plain_->document()->toRawText();
    const QString &was = shown_;
    // The document counts a paragraph end after its last line that its text does not show.
    qsizetype from = position;
    qsizetype wasEnd = std::min<qsizetype>(qsizetype(position) + removed, was.size());
    qsizetype nowEnd = std::min<qsizetype>(qsizetype(position) + added, now.size());
    // The change as reported must account for the whole difference; if not, take all of the text.
    const bool exact = from >= 0 && from <= wasEnd && from <= nowEnd && was.size() - wasEnd == now.size() - nowEnd &&
                       QStringView(was).first(from) == QStringView(now).first(from) &&
                       QStringView(was).sliced(wasEnd) == QStringView(now).sliced(nowEnd);
    if (!exact) {
        from = 0;
        wasEnd = was.size();
        nowEnd = now.size();
    }
    // Of a wider span than was changed, only what differs counts (a paste is taken as it came).
    if (!pasting_ || !exact) {
        while (from < wasEnd && from < nowEnd && was[from] == now[from]) ++from;
        while (wasEnd > from && nowEnd > from && was[wasEnd - 1] == now[nowEnd - 1]) --wasEnd, --nowEnd;
    }
    const QStringView gone = QStringView(was).sliced(from, wasEnd - from);
    const QStringView come = QStringView(now).sliced(from, nowEnd - from);
    const auto at = std::size_t(QStringView(was).first(from).count(kBreak));
    const auto removedEnds = std::min(std::size_t(gone.count(kBreak)), lineEnds_.size() - std::min(at, lineEnds_.size()));
    const auto addedEnds = std::size_t(come.count(kBreak));

    // Line ends that come with a paste are its own; those the user types are CR LF.
    LineEnds newEnds(addedEnds, LineEnd::CrLf);
    if (pasting_ && pasted_.size() == addedEnds) {
        newEnds = std::move(pasted_);
        pasted_.clear();
    }
    const auto first = lineEnds_.begin() + std::ptrdiff_t(std::min(at, lineEnds_.size()));
    const auto next = lineEnds_.erase(first, first + std::ptrdiff_t(removedEnds));
    lineEnds_.insert(next, newEnds.begin(), newEnds.end());
    shown_ = now;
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

#pragma once
// The text box, single or multi-line. Text set from code runs its Change handler at once, inside the
// caller, but only when the text changes.
//
// The multi-line box gives back exactly the text it was given: each line keeps its own line end (CR
// LF, LF or a lone CR) and every character stays what it was. A line end that the user types is
// CR LF; pasted text keeps the line ends it has. There is no dragging of text into the box.
#include "forms/control.h"

#include <vector>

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

    // What ended a line of the multi-line box.
    enum class LineEnd : unsigned char { CrLf, Lf, Cr, ParagraphSeparator, FrameStart, FrameEnd };

protected:
    void applyColors() override;

private:
    friend class KeptTextEdit; // the multi-line box's edit widget

    // The exact text between two places of the multi-line box's document.
    QString exactText(int from, int to) const;
    // Puts text in at the cursor as the user's paste: its line ends stay as they are.
    void paste(const QString &text);
    // Carries the line ends over a change that the user made to the document.
    void documentChanged(int position, int removed, int added);

    bool multi_;
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *plain_ = nullptr;
    bool locked_ = false;
    int maxLength_ = 0;
    bool settingText_ = false;
    // The multi-line box: the document holds the lines, split wherever the text had a line end;
    // beside it, what each of those ends was, in order, and the document's text as of its last
    // change (each line end as a paragraph separator).
    std::vector<LineEnd> lineEnds_;
    QString shown_;
    // The line ends of text being pasted, until the document has taken it.
    std::vector<LineEnd> pasted_;
    bool pasting_ = false;
};

} // namespace forms

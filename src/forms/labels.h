#pragma once
// Labels and the command button. A label's caption set from code runs its Change handler at once,
// inside the caller, but only when the text changes.
#include "forms/control.h"

#include <QStringList>

class QPushButton;

namespace forms {

class LabelSurface;

// A label draws its caption itself, the way the forms always drew labels:
// - without AutoSize the caption wraps at blanks to the width of its box, whatever WordWrap says; a
//   word wider than the box stands on a line of its own and is cut at the box's edge, and lines
//   below the box are cut off;
// - with AutoSize the box grows to fit the caption: across to its widest line when WordWrap is
//   off, downwards (the width kept) when it is on;
// - CR LF (or a lone CR or LF) always starts a new line;
// - a disabled label draws its caption greyed: grey, with a white copy one pixel down and right.
class Label : public Control {
public:
    Label(Container &parent, const QString &name);
    QString Caption() const { return caption_; }
    void setCaption(const QString &c); // runs Change when the text changes
    void setAlignment(Alignment a);
    Alignment alignment() const { return alignment_; }
    void setWordWrap(bool w);
    bool WordWrap() const { return wordWrap_; }
    void setTransparent(bool t); // BackStyle: transparent (true) or opaque
    bool Transparent() const { return transparent_; }
    void setAutoSize(bool a);
    bool AutoSize() const { return autoSize_; }
    // The caption's lines as the label draws them, top to bottom (also those cut off below).
    QStringList DrawnLines() const;
    // Draws the caption in the largest size up to the present one at which no letter of it is cut
    // by the box as it is now. For a stand-in font whose letters are larger than those of the font
    // the form was drawn with; FontSize() keeps the design size.
    void fitFontToBox();
    Handler Change;

protected:
    void applyColors() override;

private:
    friend class LabelSurface;
    void layoutChanged();
    QStringList linesFor(const QFont &font) const;
    LabelSurface *surface_;
    QString caption_;
    Alignment alignment_ = vbLeftJustify;
    bool wordWrap_ = false;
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

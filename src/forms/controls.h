#pragma once
// The controls of the forms. Setting a value from code runs its handler at once, inside the
// caller, but only when the value changes.
#include "forms/control.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;
class QScrollBar;
class QListWidget;


namespace forms {

enum Alignment { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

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

private:
    QRadioButton *button_;
    int index_;
    bool value_ = false;
    bool setting_ = false;
};

class CommandButton : public Control {
public:
    CommandButton(Container &parent, const QString &name);
    QString Caption() const;
    void setCaption(const QString &c);

private:
    QPushButton *button_;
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

// Fill and line styles of picture boxes and shapes.
enum FillStyle { vbFSSolid = 0, vbFSTransparent = 1 };
enum DrawStyle { vbSolid = 0, vbDash = 1, vbDot = 2, vbInvisible = 5 };

class PictureBox : public Control, public Container {
public:
    PictureBox(Container &parent, const QString &name);
    QWidget *containerWidget() const override { return widget(); }
    Form &ownerForm() override { return form(); }

    void setPicture(const QImage &img);
    const QImage &Picture() const { return picture_; }
    void setAutoSize(bool a);
    void setBorder(bool b);
    void setAutoRedraw(bool a) { autoRedraw_ = a; }
    bool AutoRedraw() const { return autoRedraw_; }
    void setFillStyle(int s) { fillStyle_ = s; }
    int FillStyle() const { return fillStyle_; }
    void setFillColor(long c) { fillColor_ = c; }
    void setDrawStyle(int s) { drawStyle_ = s; }
    int DrawStyle() const { return drawStyle_; }
    void setDrawWidth(int w) { drawWidth_ = w; }
    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }
    void setCurrentX(float x) { currentX_ = x; }
    void setCurrentY(float y) { currentY_ = y; }
    // Inner size in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;

    // Drawing in twips from the inner top-left corner, into the persistent image.
    void Cls();
    void Line(float x1, float y1, float x2, float y2, long color);
    void Box(float x1, float y1, float x2, float y2, long color, bool filled);
    void Print(const QString &text);
    const QImage &image() const { return image_; }
    void Move(int left, int top, int width, int height) override;

private:
    friend class PictureSurface;
    void ensureImage();
    QImage picture_;
    QImage image_;
    bool autoSize_ = false;
    bool border_ = true;
    bool autoRedraw_ = false;
    int fillStyle_ = vbFSTransparent;
    long fillColor_ = 0;
    int drawStyle_ = vbSolid;
    int drawWidth_ = 1;
    float currentX_ = 0, currentY_ = 0;
};

enum ShapeKind { vbShapeRectangle = 0, vbShapeSquare = 1, vbShapeOval = 2, vbShapeCircle = 3,
                 vbShapeRoundedRectangle = 4, vbShapeRoundedSquare = 5 };

// A decoration drawn on its container; it takes no mouse events.
class Shape : public Control {
public:
    Shape(Container &parent, const QString &name, ShapeKind kind);
    ShapeKind Kind() const { return kind_; }
    void setBorderColor(long c);
    long BorderColor() const { return borderColor_; }
    void setFill(int fillStyle, long fillColor);
    int FillStyle() const { return fillStyle_; }
    long FillColor() const { return fillColor_; }
    void setBackOpaque(bool opaque, long backColor);

private:
    friend class ShapeSurface;
    ShapeKind kind_;
    long borderColor_ = 0;
    int fillStyle_ = vbFSTransparent;
    long fillColor_ = 0;
    bool opaque_ = false;
};

// A straight line between two points of its container (twips); it takes no mouse events.
class LineControl : public Control {
public:
    LineControl(Container &parent, const QString &name, int x1, int y1, int x2, int y2, long color);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    long BorderColor() const { return color_; }

private:
    friend class LineSurface;
    int x1_, y1_, x2_, y2_;
    long color_;
};

class ListBox : public Control {
public:
    ListBox(Container &parent, const QString &name);
    int ListCount() const;
    QString List(int index) const; // 381 outside the list
    int ListIndex() const { return index_; }
    void setListIndex(int index); // runs Click when the selection changes; -1 selects none
    void AddItem(const QString &item);
    void AddItem(const QString &item, int index);
    void RemoveItem(int index);
    void Clear();
    void setMultiSelect(bool m);
    bool Selected(int index) const;
    void setSelected(int index, bool s);
    int TopIndex() const;
    void setTopIndex(int index);
    void setSorted(bool s) { sorted_ = s; }
    // Replaces the text of an entry; the selection stays. 381 outside the list.
    void setList(int index, const QString &text);
    // The height of one entry in pixels, as the list draws it in its font (also while it is empty).
    int ItemHeight() const;
    // The size in pixels of the area inside the list's frame.
    int ClientWidth() const;
    int ClientHeight() const;
    // Whether a horizontal scroll bar shows when an entry is wider than the list (the default);
    // without it, a wide entry is cut off at the list's right edge.
    void setHorizontalScrollBar(bool shown);
    // Tunes a list for thousands of entries added one by one while it shows, with pending events
    // processed between them: every entry is as high as the first and as wide as the widest of the
    // first and the list itself, the list lays out its entries in steps from the top, and while
    // entries keep coming it is redrawn at most every few hundredths of a second.
    void setLargeList(bool large);
    QListWidget *listWidget() const { return list_; }

protected:
    void applyColors() override;
    void syncIndexFromWidget();
    QListWidget *list_;
    int index_ = -1;
    bool sorted_ = false;
    bool setting_ = false;

private:
    void holdRedraw();
    bool large_ = false;
    QPointer<QTimer> redraw_;
};

// The files of one folder that match a pattern, in ascending order by name.
class FileListBox : public ListBox {
public:
    FileListBox(Container &parent, const QString &name);
    QString Path() const { return path_; }
    void setPath(const QString &folder); // 76 when the folder does not exist
    QString Pattern() const { return pattern_; }
    void setPattern(const QString &p);
    void Refresh();
    QString FileName() const { return ListIndex() >= 0 ? List(ListIndex()) : QString(); }

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

// The shortest spacing of timer ticks, in milliseconds: the granule of the system clock.
constexpr int kTimerGranuleMs = 15;

// A timer of the forms. Like the system timers the forms were made for, all timers tick on the
// granules of one clock: an interval shorter than a granule waits for the next one, a longer one
// keeps its mean rate but ticks on the granule at or after each due time, and the timers due on
// one granule tick one after the other in a single wake-up of the program. A timer whose tick is
// still running (its handler waits in a modal form, say) skips the ticks it misses; the others
// keep ticking meanwhile.
class Timer {
public:
    Timer(Container &parent, const QString &name, int intervalMs, bool enabled = true);
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;
    int Interval() const { return interval_; }
    void setInterval(int ms); // 0 stops the timer
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    const QString &Name() const { return name_; }
    // Tests: run one tick now.
    void fire();
    Handler Tick;

private:
    friend class TickClock;
    void update();
    qint64 periodNs() const;
    QString name_;
    int interval_;
    bool enabled_;
    bool running_ = false; // on the clock
    bool ticking_ = false; // its handler runs
    qint64 dueNs_ = 0;     // on the clock's time line
};

// How many times the timers' clock has woken the program so far (for the bench and tests).
quint64 timerWakeUps();

// Processes pending events: timers and clicks waiting in the queue run now.
void DoEvents();

// The system's width of a vertical scroll bar, in pixels.
int SystemScrollBarWidth();

// The screen's size in twips.
struct Screen {
    static int Width();
    static int Height();
};

// Ends the program at once. Tests replace what it does.
void End();
void setEndHandler(std::function<void()> h); // empty restores the real end
bool endRequested();
void resetEndRequested();

} // namespace forms

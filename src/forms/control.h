#pragma once
// The base of every control: a Qt widget placed in twips on its container, with the common
// properties and events of the forms.
#include "forms/events.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace forms {

class Control;

// Text alignment of labels and text boxes.
enum Alignment { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
// The Qt alignment for one of ours: at the top, or centred vertically.
Qt::Alignment qtAlign(Alignment a, bool vcenter);

// Something that holds controls: a form or a picture box.
class Container {
public:
    virtual ~Container() = default;
    virtual QWidget *containerWidget() const = 0;
    virtual class Form &ownerForm() = 0;
};

class Control {
public:
    Control(Container &parent, QString name, QWidget *widget);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    const QString &Name() const { return name_; }
    QWidget *widget() const { return widget_; }
    Form &form() const { return *form_; }

    // Geometry in twips, relative to the container.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setLeft(int v) { Move(v, top_, width_, height_); }
    void setTop(int v) { Move(left_, v, width_, height_); }
    void setWidth(int v) { Move(left_, top_, v, height_); }
    void setHeight(int v) { Move(left_, top_, width_, v); }
    virtual void Move(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    virtual void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    virtual void setEnabled(bool v);

    long ForeColor() const { return foreColor_; }
    virtual void setForeColor(long bgr);
    long BackColor() const { return backColor_; }
    virtual void setBackColor(long bgr);

    QString ToolTipText() const;
    void setToolTipText(const QString &t);

    QString FontName() const;
    double FontSize() const;
    bool FontBold() const;
    void setFont(const QString &family, double points, bool bold = false);
    void setFontBold(bool b);
    void setFontSize(double points);
    void setFontName(const QString &family);

    void SetFocus();
    void ZOrderTop();

    // Events. Mouse events are only delivered to an enabled, visible control.
    Handler Click;
    Handler DblClick;
    MouseHandler MouseMove;
    MouseHandler MouseDown;
    MouseHandler MouseUp;
    Handler GotFocus;
    Handler LostFocus;

protected:
    virtual void applyColors();
    // Whether the control lets mouse events pass to what lies under it (shapes and lines).
    void setMouseTransparent(bool t);
    // A control that has no double click takes the second press of one as a press and a click.
    void setDoubleClickIsTwoClicks(bool two) { doubleClickIsTwoClicks_ = two; }

private:
    friend class ControlEventFilter;
    friend class ViewportMoveFilter;
    friend class ListViewportEventFilter;
    QString name_;
    QPointer<QWidget> widget_;
    Form *form_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    long foreColor_ = 0x80000008;
    long backColor_ = 0x8000000F;
    bool pressed_ = false;
    bool destroying_ = false;
    bool doubleClickIsTwoClicks_ = false;
    double fontPoints_ = 8.25;
};

} // namespace forms

/*
 * Ties check boxes, option buttons and a horizontal scroll bar to Qt widgets, keeping each value
 * in value_ beside the widget's own state. Changes flow two ways: a user's action reaches value_
 * through a Qt signal, while setValue stores value_ first and then updates the widget. setting_ is
 * raised around the widget call on the second path, so the signal it causes is ignored and the
 * setter runs the handler itself. On both paths the handler comes last and finds the new value in
 * place.
 */
#include "forms/choices.h"

#include "forms/units.h"
#include "runtime/error.h"

#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cmath>

namespace forms {

// ---- CheckBox -------------------------------------------------------------------------------

namespace {
// A click moves between ticked and unticked only; greyed comes from code alone.
class TwoStateCheckBox : public QCheckBox {
protected:
    // A click on a greyed box ticks it, as a click on an unticked one does. QCheckBox's own
    // version would step through all three states once the box is tristate.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};
} // namespace

CheckBox::CheckBox(Container &parent, const QString &name)
    : Control(parent, name, new TwoStateCheckBox), box_(static_cast<QCheckBox *>(widget()))
{
    box_->setTristate(true);
    // box_ is also the context object, so the connection ends with the widget and the lambda,
    // which uses this, cannot outlive it.
    QObject::connect(box_, &QCheckBox::stateChanged, box_, [this](int state) {
        if (setting_) return;
        const int v = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
        if (v == value_) return;
        value_ = v;
        if (Click) dispatch(Click);
    });
    // Our own Click is driven by the value, not by the press and release.
    setBackColor(0x8000000F);
    setForeColor(0x80000012);
}

void CheckBox::setValue(int v)
{
    // Checked before anything changes, so a refused value leaves value_ and the tick as they were.
    if (v < 0 || v > 2) throw rt::Error(rt::err::InvalidPropertyValue);
    if (v == value_) return;
    value_ = v;
    setting_ = true;
    box_->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    setting_ = false;
    if (Click) dispatch(Click);
}

void CheckBox::applyColors()
{
    // Must come first: it gives Base and Text the control's colours, which the lines below then
    // replace for the box.
    Control::applyColors();
    // The box itself stays white with a dark tick, whatever the control's colours.
    QPalette pal = box_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, Qt::white);
        pal.setColor(group, QPalette::Text, Qt::black);
    }
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    box_->setPalette(pal);
    box_->setAutoFillBackground(true);
}

QString CheckBox::Caption() const { return box_->text(); }
void CheckBox::setCaption(const QString &c) { box_->setText(c); }

// ---- OptionButton ---------------------------------------------------------------------------

namespace {

// An option button with the standard sunken circle, whatever its colours: white inside (grey when
// disabled), a grey and dark ring lit white and light grey on its lower right, and a black dot
// (grey when disabled) while it is chosen. The caption and the focus frame are the style's.
class CircleOptionButton : public QRadioButton {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        QStyleOptionButton label = opt;
        // The label is drawn in the contents rectangle alone; with the whole button's rectangle
        // the caption would start over the circle.
        label.rect = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
        p.drawControl(QStyle::CE_RadioButtonLabel, label);
        drawCircle(p, style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this));
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &opt, this);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    void drawCircle(QPainter &p, const QRect &box) const
    {
        constexpr int kSize = 12;
        const int left = box.left() + (box.width() - kSize) / 2;
        const int top = box.top() + (box.height() - kSize) / 2;
        const bool on = isEnabled();
        const QColor inside = on ? QColor(255, 255, 255) : QColor(192, 192, 192);
        const QColor dot = on ? QColor(0, 0, 0) : QColor(128, 128, 128);
        // The centre of 12 pixels lies between two of them, at 5.5. Pixel (5,5) is 0.7 away and
        // belongs to the dot; (1,5) is 4.5 away, in the inner ring; (0,5) is 5.5 away, in the
        // outer ring, and dark because dx + dy is -6; the corner (0,0) is 7.8 away and is left
        // unpainted.
        const double c = (kSize - 1) / 2.0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const double dx = x - c, dy = y - c;
                const double r = std::hypot(dx, dy);
                const bool upperLeft = dx + dy < 0;
                QColor colour;
                if (r <= 1.9 && isChecked())
                    colour = dot;
                else if (r <= 4.2)
                    colour = inside;
                else if (r <= 5.1)
                    colour = upperLeft ? QColor(64, 64, 64) : QColor(192, 192, 192);
                else if (r <= 6.0)
                    colour = upperLeft ? QColor(128, 128, 128) : QColor(255, 255, 255);
                else
                    continue;
                p.fillRect(left + x, top + y, 1, 1, colour);
            }
        }
    }
};

} // namespace

OptionButton::OptionButton(Container &parent, const QString &name, int index)
    : Control(parent, name, new CircleOptionButton), button_(static_cast<QRadioButton *>(widget())), index_(index)
{
    // Qt unchecks the other radio buttons of the same parent when one is chosen. Each of those
    // arrives here with on false, so its value_ follows but no Click runs, even when the choice
    // came from setValue on another button, because setting_ belongs to one control.
    QObject::connect(button_, &QRadioButton::toggled, button_, [this](bool on) {
        if (setting_) return;
        value_ = on;
        if (on && Click) dispatch(Click);
    });
    setBackColor(0x8000000F);
    setForeColor(0x80000012);
}

void OptionButton::setValue(bool v)
{
    if (v == value_) return;
    value_ = v;
    setting_ = true;
    button_->setChecked(v);
    setting_ = false;
    if (v && Click) dispatch(Click);
}

void OptionButton::applyColors()
{
    Control::applyColors();
    button_->setAutoFillBackground(true);
}

QString OptionButton::Caption() const { return button_->text(); }
void OptionButton::setCaption(const QString &c) { button_->setText(c); }

// ---- HScrollBar -----------------------------------------------------------------------------

HScrollBar::HScrollBar(Container &parent, const QString &name)
    : Control(parent, name, new QScrollBar(Qt::Horizontal)), bar_(static_cast<QScrollBar *>(widget()))
{
    bar_->setRange(min_, max_);
    // With tracking off, valueChanged would wait for the release and Scroll would not run during a
    // drag.
    bar_->setTracking(true);
    QObject::connect(bar_, &QScrollBar::valueChanged, bar_, [this](int v) {
        if (setting_ || v == value_) return;
        value_ = v;
        if (bar_->isSliderDown()) {
            if (Scroll) dispatch(Scroll);
        } else if (Change) {
            dispatch(Change);
        }
    });
    // The moves of a drag ran Scroll only, so the Change for the whole drag is raised here.
    QObject::connect(bar_, &QScrollBar::sliderReleased, bar_, [this] {
        if (Change) dispatch(Change);
    });
}

void HScrollBar::setValue(int v)
{
    // The limits are ordered first because setRange accepts min above max.
    if (v < std::min(min_, max_) || v > std::max(min_, max_)) throw rt::Error(rt::err::InvalidPropertyValue);
    if (v == value_) return;
    value_ = v;
    setting_ = true;
    bar_->setValue(v);
    setting_ = false;
    if (Change) dispatch(Change);
}

void HScrollBar::setRange(int min, int max)
{
    min_ = min;
    max_ = max;
    setting_ = true;
    bar_->setRange(std::min(min, max), std::max(min, max));
    setting_ = false;
    // With value 50, a new range of 0 to 20 leaves 20 in value_, matching what the bar did under
    // setting_. No Change runs for it.
    value_ = std::clamp(value_, std::min(min, max), std::max(min, max));
}

void HScrollBar::setSmallChange(int v) { bar_->setSingleStep(v); }
void HScrollBar::setLargeChange(int v) { bar_->setPageStep(v); }
int HScrollBar::SmallChange() const { return bar_->singleStep(); }
int HScrollBar::LargeChange() const { return bar_->pageStep(); }

} // namespace forms

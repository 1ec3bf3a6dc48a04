#include "forms/units.h"

#include <QApplication>
#include <QPalette>

namespace forms {

QRect toPixels(int left, int top, int width, int height)
{
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

QColor fromBgr(long bgr)
{
    if (bgr & 0x80000000L) {
        // A system colour: the low byte picks the palette role.
        const QPalette pal = QApplication::palette();
        switch (bgr & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);          // window background
        case 0x08: return pal.color(QPalette::WindowText);    // window text
        case 0x0F: return pal.color(QPalette::Button);        // button face
        case 0x12: return pal.color(QPalette::ButtonText);    // button text
        default: return pal.color(QPalette::WindowText);
        }
    }
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

long toBgr(const QColor &c)
{
    return rgb(c.red(), c.green(), c.blue());
}

} // namespace forms

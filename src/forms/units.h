#pragma once
// Units of the forms: geometry in twips (15 twips per pixel at 96 dpi) and colours as
// &H00BBGGRR& values. Every conversion goes through here.
#include <QColor>
#include <QPoint>
#include <QRect>

namespace forms {

constexpr int kTwipsPerPixel = 15;

constexpr int toPixels(int twips) { return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel; }
constexpr int toTwips(int pixels) { return pixels * kTwipsPerPixel; }
QRect toPixels(int left, int top, int width, int height);

// &H00BBGGRR& <-> QColor. System colours (&H80000008& and the like) map onto the palette.
QColor fromBgr(long bgr);
long toBgr(const QColor &c);
constexpr long rgb(int r, int g, int b) { return long(r) | (long(g) << 8) | (long(b) << 16); }

namespace colors {
constexpr long Black = 0x000000;
constexpr long White = 0xFFFFFF;
constexpr long Orange = 0x0080FF;   // label buttons at rest
constexpr long Yellow = 0x00FFFF;   // label buttons under the mouse
constexpr long Grey = 0x808080;
constexpr long DarkGrey = 0x404040;
constexpr long Silver = 0xC0C0C0;
constexpr long LightGrey = 0xE0E0E0;
constexpr long WindowText = 0x80000008;
} // namespace colors

} // namespace forms

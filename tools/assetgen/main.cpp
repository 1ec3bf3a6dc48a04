// Generator of Tavimor's pictures and sounds.
//
// Draws the main window's skin, the title strip, the splash and About pictures and the icon,
// synthesises the three sound effects, and checks the skin's cut-away rule before it ends.
//
//   QT_QPA_PLATFORM=offscreen assetgen [assets folder] [--preview folder]
//
// The assets folder defaults to the checkout's assets/. With --preview, mock-ups of the main
// window, the splash and the About box with their labels drawn over the pictures are written
// to the given folder as well; they are for looking at only and are not part of the program.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// Colours of the program's skin.
const QColor kOrange(255, 128, 0);
const QColor kYellow(255, 255, 0);
const QColor kCutAway(255, 255, 255);

// Main window skin: 529 x 402 pixels; every position below is a pixel of the skin.
constexpr int kSkinWidth = 529;
constexpr int kSkinHeight = 402;

// Wells that the window's controls sit in (outer edge of the well's bevel).
const QRectF kHeaderWell(175, 11, 342, 57);     // title strip 179..512 x 15..48, date bar below it
const QRectF kPanelWell(183, 72, 318, 295);     // panel area 187..495 x 75..365
const QRectF kPageWell(22, 52, 127, 285);       // version, "On top?", the page labels and "Hide"
const QRectF kCommandGroove(153, 85, 24, 264);  // the "C O M M A N D" strip 156..172 x 88..344
const QRectF kVolumeGroove(184, 368, 308, 18);  // mute box, volume bar and percentage
const QRectF kHelpWell(14, 373, 44, 21);        // the two "?" labels
const QRectF kExitWell(495, 373, 21, 21);       // "X"
const QRectF kOnTopPlate(46, 88, 96, 21);       // the "On top?" check box and its caption

// Rectangles that must lie wholly inside the window (x, y, width, height).
struct NamedRect {
    const char* name;
    QRect rect;
};
const NamedRect kMustBeWindow[] = {
    {"page labels", QRect(32, 112, 114, 218)},
    {"version label", QRect(32, 60, 113, 13)},
    {"on-top row", QRect(52, 92, 81, 13)},
    {"title strip", QRect(179, 15, 334, 34)},
    {"date and clock bar", QRect(184, 52, 313, 13)},
    {"panel area", QRect(187, 75, 309, 291)},
    {"command strip", QRect(156, 88, 17, 257)},
    {"help labels", QRect(12, 372, 47, 22)},
    {"volume row", QRect(186, 366, 303, 19)},
    {"exit label", QRect(492, 372, 26, 22)},
    {"credit line", QRect(50, 387, 441, 14)},
};
// Rectangles of labels that must lie on the body, clear of the frame: the credit line takes the
// window's last rows but one, so the frame along the bottom edge is thinner than elsewhere.
const NamedRect kMustBeBody[] = {
    {"credit line", QRect(50, 387, 441, 14)},
};
// How far inside the outline the body begins (the frame's depth at the sides and the top).
constexpr qreal kBodyInset = 3;

QPainterPath roundedRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The window's outline shrunk by `inset` pixels (by a third of it along the bottom edge): a lower
// body with a raised head on the right that carries the title strip, joined by a rounded inner
// corner.
QPainterPath skinOutline(qreal inset)
{
    const qreal d = inset;
    const QRectF body(1 + d, 32 + d, 526 - 2 * d, 370 - d - d / 3);
    const QRectF head(166 + d, 2 + d, 361 - 2 * d, 120);
    QPainterPath path = roundedRect(body, 16 - d).united(roundedRect(head, 14 - d));

    const qreal r = 12 + d;
    const QPointF corner(166 + d, 32 + d);
    QPainterPath square;
    square.addRect(QRectF(corner.x() - r, corner.y() - r, r, r));
    QPainterPath disc;
    disc.addEllipse(QPointF(corner.x() - r, corner.y() - r), r, r);
    path = path.united(square.subtracted(disc));

    // A shallow grip notch in the right-hand edge, beside the launchers.
    path = path.subtracted(roundedRect(QRectF(522 - d, 150 - d, 40, 150 + 2 * d), 5 + d));
    return path.simplified();
}

// Pixels of the skin that lie inside the outline shrunk by `inset` (true) or outside it (false);
// with 0, those that belong to the window and those that are cut away.
std::vector<bool> skinMask(qreal inset = 0)
{
    QImage mask(kSkinWidth, kSkinHeight, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(skinOutline(inset), Qt::white);
    }
    std::vector<bool> inside(static_cast<size_t>(kSkinWidth) * kSkinHeight);
    for (int y = 0; y < kSkinHeight; ++y)
        for (int x = 0; x < kSkinWidth; ++x)
            inside[static_cast<size_t>(y) * kSkinWidth + x] = qRed(mask.pixel(x, y)) != 0;
    return inside;
}

// A well sunk into the panel: shadow along its top, a faint light edge along its bottom,
// pure black inside (the labels over it have black backgrounds).
void sunkenWell(QPainter& p, const QRectF& outer, qreal radius)
{
    QLinearGradient lip(outer.topLeft(), outer.bottomLeft());
    lip.setColorAt(0, QColor(0x0c, 0x0c, 0x0c));
    lip.setColorAt(1, QColor(0x2a, 0x2a, 0x2a));
    p.fillPath(roundedRect(outer.adjusted(-1, -1, 1, 1), radius + 1), lip);

    QLinearGradient bevel(outer.topLeft(), outer.bottomLeft());
    bevel.setColorAt(0, QColor(0x04, 0x04, 0x04));
    bevel.setColorAt(0.5, QColor(0x20, 0x20, 0x20));
    bevel.setColorAt(1, QColor(0x40, 0x40, 0x40));
    p.fillPath(roundedRect(outer, radius), bevel);
    p.fillPath(roundedRect(outer.adjusted(1, 1, -1, -1), std::max<qreal>(radius - 1, 0)), Qt::black);
}

// A slot cut into the panel, as in a grille.
void slot(QPainter& p, const QRectF& r)
{
    p.fillPath(roundedRect(r.adjusted(0, 0, 0, 1), r.height() / 2), QColor(0x2c, 0x2c, 0x2c));
    p.fillPath(roundedRect(r, r.height() / 2), QColor(0x03, 0x03, 0x03));
}

// A hairline of the accent colour that fades in and out along its length.
void accentLine(QPainter& p, qreal x1, qreal x2, qreal y, qreal strength)
{
    QLinearGradient g(x1, y, x2, y);
    QColor c = kOrange;
    c.setAlphaF(0);
    g.setColorAt(0, c);
    c.setAlphaF(static_cast<float>(strength));
    g.setColorAt(0.5, c);
    c.setAlphaF(0);
    g.setColorAt(1, c);
    p.fillRect(QRectF(x1, y, x2 - x1, 1), g);
}

QImage drawSkin()
{
    QImage img(kSkinWidth, kSkinHeight, QImage::Format_RGB32);
    img.fill(kCutAway);
    {
        QPainter p(&img);
        // Lay the outline down hard first, so that the soft edges drawn next blend into dark
        // grey and never into the white around the window.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(skinOutline(0), QColor(0x30, 0x30, 0x30));
        p.setRenderHint(QPainter::Antialiasing, true);

        // Raised rim: light along the top, dark along the bottom.
        QLinearGradient rim(0, 0, 0, kSkinHeight);
        rim.setColorAt(0, QColor(0x50, 0x50, 0x50));
        rim.setColorAt(0.4, QColor(0x38, 0x38, 0x38));
        rim.setColorAt(1, QColor(0x22, 0x22, 0x22));
        p.fillPath(skinOutline(0), rim);
        p.fillPath(skinOutline(2), QColor(0x08, 0x08, 0x08));

        QLinearGradient body(0, 0, 0, kSkinHeight);
        body.setColorAt(0, QColor(0x1d, 0x1d, 0x1d));
        body.setColorAt(1, QColor(0x12, 0x12, 0x12));
        p.fillPath(skinOutline(kBodyInset), body);
        // A faint sheen just inside the rim.
        p.strokePath(skinOutline(3.5), QPen(QColor(0x26, 0x26, 0x26), 1));

        sunkenWell(p, kHeaderWell, 8);
        sunkenWell(p, kPanelWell, 4);
        sunkenWell(p, kPageWell, 8);
        sunkenWell(p, kCommandGroove, kCommandGroove.width() / 2);
        sunkenWell(p, kVolumeGroove, kVolumeGroove.height() / 2);
        sunkenWell(p, kHelpWell, kHelpWell.height() / 2);
        sunkenWell(p, kExitWell, kExitWell.height() / 2);

        // The "On top?" plate: raised amber, so that its black caption reads.
        {
            const QRectF r = kOnTopPlate;
            p.fillPath(roundedRect(r.adjusted(-1, -1, 1, 1), 5), QColor(0x05, 0x05, 0x05));
            QLinearGradient edge(r.topLeft(), r.bottomLeft());
            edge.setColorAt(0, QColor(230, 140, 50));
            edge.setColorAt(1, QColor(90, 45, 0));
            p.fillPath(roundedRect(r, 4), edge);
            QLinearGradient face(r.topLeft(), r.bottomLeft());
            face.setColorAt(0, QColor(184, 96, 12));
            face.setColorAt(1, QColor(138, 70, 4));
            p.fillPath(roundedRect(r.adjusted(1, 1, -1, -1), 3), face);
        }

        // Grilles below the page labels and in the notch beside the launchers.
        for (int i = 0; i < 3; ++i)
            slot(p, QRectF(34, 346 + i * 7, 102, 3));
        for (int i = 0; i < 6; ++i)
            slot(p, QRectF(506, 190 + i * 7, 10, 3));

        // Accents.
        accentLine(p, 210, 480, 6, 0.55);
        accentLine(p, 26, 146, 43, 0.45);
    }

    // Make the cut-away rule exact: white outside the outline, never white inside it.
    const std::vector<bool> inside = skinMask();
    for (int y = 0; y < kSkinHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kSkinWidth; ++x) {
            if (!inside[static_cast<size_t>(y) * kSkinWidth + x])
                line[x] = kCutAway.rgb();
            else if ((line[x] & 0xffffffu) == 0xffffffu)
                line[x] = qRgb(254, 254, 254);
        }
    }
    return img.convertToFormat(QImage::Format_RGB888);
}

// Title strip: 334 x 34, a dark bar with a fine raised bevel and small accents at its ends.
QImage drawTitle()
{
    QImage img(334, 34, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    const int w = img.width();
    const int h = img.height();

    QLinearGradient face(0, 0, 0, h);
    face.setColorAt(0, QColor(0x1e, 0x1e, 0x1e));
    face.setColorAt(0.5, QColor(0x12, 0x12, 0x12));
    face.setColorAt(1, QColor(0x0a, 0x0a, 0x0a));
    p.fillRect(0, 0, w, h, face);

    p.fillRect(0, 0, w, 1, QColor(0x48, 0x48, 0x48));
    p.fillRect(0, 0, 1, h, QColor(0x3a, 0x3a, 0x3a));
    p.fillRect(0, h - 1, w, 1, QColor(0x06, 0x06, 0x06));
    p.fillRect(w - 1, 0, 1, h, QColor(0x06, 0x06, 0x06));
    p.fillRect(1, 1, w - 2, 1, QColor(0x28, 0x28, 0x28));
    p.fillRect(1, h - 2, w - 2, 1, QColor(0x16, 0x16, 0x16));

    // Accent bars at both ends.
    const QColor accent(200, 100, 0);
    p.fillRect(4, 9, 2, 16, accent);
    p.fillRect(6, 9, 1, 16, QColor(80, 40, 0));
    p.fillRect(w - 6, 9, 2, 16, accent);
    p.fillRect(w - 7, 9, 1, 16, QColor(80, 40, 0));

    // Grip dots at the right end: the strip is where the window is dragged.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const int x = w - 34 + col * 5;
            const int y = 11 + row * 5;
            p.fillRect(x, y, 2, 2, QColor(0x03, 0x03, 0x03));
            p.fillRect(x + 1, y + 1, 2, 2, QColor(0x30, 0x30, 0x30));
            p.fillRect(x + 1, y + 1, 1, 1, QColor(0x14, 0x14, 0x14));
        }
    }
    p.end();
    return img.convertToFormat(QImage::Format_RGB888);
}

// Dark framed backdrop shared by the splash and the About picture: a bevelled frame, a faint
// glow behind the product name and accent brackets in the corners.
void drawBackdrop(QPainter& p, int w, int h, QPointF glowCentre, qreal glowRadius)
{
    QLinearGradient face(0, 0, 0, h);
    face.setColorAt(0, QColor(0x14, 0x14, 0x14));
    face.setColorAt(1, QColor(0x05, 0x05, 0x05));
    p.fillRect(0, 0, w, h, face);

    QRadialGradient glow(glowCentre, glowRadius);
    glow.setColorAt(0, QColor(40, 34, 28, 255));
    glow.setColorAt(1, QColor(40, 34, 28, 0));
    p.fillRect(0, 0, w, h, glow);

    // Frame: raised outer bevel, a black seam and a faint inner line.
    p.fillRect(0, 0, w, 1, QColor(0x4a, 0x4a, 0x4a));
    p.fillRect(0, 0, 1, h, QColor(0x40, 0x40, 0x40));
    p.fillRect(0, h - 1, w, 1, QColor(0x1a, 0x1a, 0x1a));
    p.fillRect(w - 1, 0, 1, h, QColor(0x1a, 0x1a, 0x1a));
    p.fillRect(1, 1, w - 2, 1, QColor(0x30, 0x30, 0x30));
    p.fillRect(1, 1, 1, h - 2, QColor(0x2a, 0x2a, 0x2a));
    p.fillRect(1, h - 2, w - 2, 1, QColor(0x20, 0x20, 0x20));
    p.fillRect(w - 2, 1, 1, h - 2, QColor(0x20, 0x20, 0x20));
    p.setPen(QColor(0x03, 0x03, 0x03));
    p.drawRect(2, 2, w - 5, h - 5);
    p.setPen(QColor(0x1c, 0x1c, 0x1c));
    p.drawRect(5, 5, w - 11, h - 11);

    // Corner brackets.
    const QColor accent(190, 95, 0);
    const int m = 8;
    const int len = 14;
    auto bracket = [&](int x, int y, int dx, int dy) {
        p.fillRect(QRect(dx > 0 ? x : x - len + 1, y, len, 1).normalized(), accent);
        p.fillRect(QRect(x, dy > 0 ? y : y - len + 1, 1, len).normalized(), accent);
    };
    bracket(m, m, 1, 1);
    bracket(w - 1 - m, m, -1, 1);
    bracket(m, h - 1 - m, 1, -1);
    bracket(w - 1 - m, h - 1 - m, -1, -1);
}

// A rule across a picture: a bright centre fading towards both ends, with a soft glow.
void rule(QPainter& p, qreal x1, qreal x2, qreal y, QColor colour, qreal strength)
{
    QLinearGradient g(x1, y, x2, y);
    QColor c = colour;
    c.setAlphaF(0);
    g.setColorAt(0, c);
    c.setAlphaF(static_cast<float>(strength));
    g.setColorAt(0.5, c);
    c.setAlphaF(0);
    g.setColorAt(1, c);
    p.fillRect(QRectF(x1, y, x2 - x1, 1), g);

    QLinearGradient soft(x1, y, x2, y);
    c.setAlphaF(0);
    soft.setColorAt(0, c);
    c.setAlphaF(static_cast<float>(strength * 0.18));
    soft.setColorAt(0.5, c);
    c.setAlphaF(0);
    soft.setColorAt(1, c);
    p.fillRect(QRectF(x1, y - 1, x2 - x1, 1), soft);
    p.fillRect(QRectF(x1, y + 1, x2 - x1, 1), soft);
}

// A faint wire polygon, the motif of the media panel's visualisation.
void wirePolygon(QPainter& p, QPointF centre, qreal radius, int corners, qreal turn, QColor colour)
{
    QPolygonF poly;
    for (int i = 0; i < corners; ++i) {
        const qreal a = turn + 2 * std::numbers::pi * i / corners;
        poly << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(poly);
}

// Splash: 360 x 240. Labels over it: name 24..64, version 63..85, credit 123..172,
// "Loading..." 204..229; the art stays in the bands between.
QImage drawSplash()
{
    QImage img(360, 240, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawBackdrop(p, img.width(), img.height(), QPointF(180, 52), 170);

    // Polygons peeking in at the sides, kept faint and clear of the texts' middle.
    p.save();
    p.setClipRect(QRect(6, 6, 348, 228));
    wirePolygon(p, QPointF(14, 196), 46, 5, 0.3, QColor(0x2c, 0x27, 0x21));
    wirePolygon(p, QPointF(14, 196), 30, 5, 0.9, QColor(0x22, 0x1f, 0x1b));
    wirePolygon(p, QPointF(346, 40), 42, 6, 0.1, QColor(0x2c, 0x27, 0x21));
    wirePolygon(p, QPointF(346, 40), 26, 6, 0.6, QColor(0x22, 0x1f, 0x1b));
    p.restore();

    rule(p, 40, 320, 104, kOrange, 0.85);
    rule(p, 90, 270, 188, QColor(0x60, 0x60, 0x60), 0.7);
    p.end();
    return img.convertToFormat(QImage::Format_RGB888);
}

// About picture: 268 x 299. Labels over it: name 8..32, version 32..49, description 68..137,
// credit 144..177, credit text 180..257, "OK" 268..298.
QImage drawAbout()
{
    QImage img(268, 299, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawBackdrop(p, img.width(), img.height(), QPointF(134, 26), 120);

    p.save();
    p.setClipRect(QRect(6, 6, 256, 287));
    wirePolygon(p, QPointF(262, 296), 40, 5, 0.2, QColor(0x2a, 0x25, 0x20));
    wirePolygon(p, QPointF(6, 296), 28, 6, 0.5, QColor(0x22, 0x1f, 0x1b));
    p.restore();

    rule(p, 30, 238, 58, kOrange, 0.85);
    rule(p, 60, 208, 262, QColor(0x60, 0x60, 0x60), 0.7);
    p.end();
    return img.convertToFormat(QImage::Format_RGB888);
}

// Icon: 32 x 32 in a 16-colour palette, drawn pixel-hard: a black clock face with an orange
// ring and a "T" for hands.
QImage drawIcon()
{
    const QRgb none = qRgba(0, 0, 0, 0);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb dark = qRgb(64, 64, 64);
    const QRgb grey = qRgb(128, 128, 128);
    const QRgb orange = kOrange.rgb();
    const QRgb brown = qRgb(128, 64, 0);
    const QRgb yellow = kYellow.rgb();

    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(none);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Tile with a bevel.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(grey));
    p.drawRoundedRect(QRect(0, 0, 32, 32), 6, 6);
    p.setBrush(QColor(dark));
    p.drawRoundedRect(QRect(1, 1, 31, 31), 6, 6);
    p.setBrush(QColor(black));
    p.drawRoundedRect(QRect(1, 1, 30, 30), 5, 5);
    p.end();

    auto set = [&](int x, int y, QRgb c) {
        if (x >= 0 && x < 32 && y >= 0 && y < 32)
            img.setPixel(x, y, c);
    };
    // Ring: orange, lit yellow at the upper left, shaded brown at the lower right.
    const double cx = 15.5;
    const double cy = 15.5;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double r = std::hypot(dx, dy);
            if (r >= 10.0 && r < 12.4) {
                const double light = -(dx + dy) / (r * std::numbers::sqrt2);
                set(x, y, light > 0.93 ? yellow : light < -0.40 ? brown : orange);
            }
        }
    }
    // Hour marks.
    for (auto [x, y] : {std::pair{15, 7}, {16, 7}, {24, 15}, {24, 16}, {15, 24}, {16, 24}, {7, 15}, {7, 16}})
        set(x, y, grey);
    // The "T": a bar and a stem, with a shadow.
    for (int x = 10; x <= 21; ++x) {
        set(x, 10, orange);
        set(x, 11, orange);
        set(x + 1, 12, brown);
    }
    for (int y = 12; y <= 21; ++y) {
        set(15, y, orange);
        set(16, y, orange);
        set(17, y + 1, brown);
    }
    set(10, 10, yellow);
    set(11, 10, yellow);
    set(15, 12, yellow);
    return img;
}

// An .ico file that holds the icon as one PNG image.
bool writeIco(const QString& path, const QImage& icon)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!icon.save(&buffer, "PNG"))
        return false;

    QByteArray ico;
    auto put16 = [&](unsigned v) {
        ico.append(static_cast<char>(v & 0xff));
        ico.append(static_cast<char>((v >> 8) & 0xff));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    put16(0);  // reserved
    put16(1);  // type: icon
    put16(1);  // one image
    ico.append(static_cast<char>(icon.width()));
    ico.append(static_cast<char>(icon.height()));
    ico.append('\0');  // no palette
    ico.append('\0');  // reserved
    put16(1);          // colour planes
    put16(32);         // bits per pixel
    put32(static_cast<std::uint32_t>(png.size()));
    put32(6 + 16);  // offset of the image data
    ico.append(png);

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}

// ---------------------------------------------------------------------------------------------
// Sounds: 16-bit PCM, 44100 Hz, mono.

constexpr int kRate = 44100;
using Samples = std::vector<double>;

Samples silence(double seconds)
{
    return Samples(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
}

// Raised-cosine fades at both ends, so that a sound starts and stops at rest.
void fadeEnds(Samples& s, double fadeIn, double fadeOut)
{
    const auto in = static_cast<size_t>(fadeIn * kRate);
    const auto out = static_cast<size_t>(fadeOut * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(in));
    for (size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(out));
    if (!s.empty()) {
        s.front() = 0;
        s.back() = 0;
    }
}

void normalise(Samples& s, double peak)
{
    double top = 0;
    for (double v : s)
        top = std::max(top, std::abs(v));
    if (top > 0)
        for (double& v : s)
            v *= peak / top;
}

bool writeWav(const QString& path, const Samples& s)
{
    QByteArray out;
    auto put16 = [&](unsigned v) {
        out.append(static_cast<char>(v & 0xff));
        out.append(static_cast<char>((v >> 8) & 0xff));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    out.append("RIFF");
    put32(36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    put32(16);         // size of the format block
    put16(1);          // PCM
    put16(1);          // mono
    put32(kRate);      // samples per second
    put32(kRate * 2);  // bytes per second
    put16(2);          // bytes per sample frame
    put16(16);         // bits per sample
    out.append("data");
    put32(dataBytes);
    for (double v : s) {
        const auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        put16(static_cast<std::uint16_t>(q));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

constexpr double kTwoPi = 2 * std::numbers::pi;

// A soft tick of 75 ms: a short wooden knock under a faint high click.
Samples buttonSound()
{
    Samples s = silence(0.075);
    std::uint32_t seed = 12345;
    double noise = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        seed = seed * 1664525u + 1013904223u;
        const double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        noise += 0.25 * (white - noise);  // gentle low-pass
        const double knock = std::sin(kTwoPi * 420 * t) * std::exp(-t / 0.016);
        const double click = (0.6 * std::sin(kTwoPi * 1650 * t) + 0.25 * std::sin(kTwoPi * 2480 * t + 0.4)) *
                             std::exp(-t / 0.007);
        s[i] = 0.8 * knock + 0.45 * click + 0.5 * noise * std::exp(-t / 0.003);
    }
    fadeEnds(s, 0.0012, 0.015);
    normalise(s, 0.40);
    return s;
}

// A crisp beep of 45 ms: a bright tone at 1319 Hz that strikes at once and dies away quickly.
Samples beepSound()
{
    Samples s = silence(0.045);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = 1318.51;
        const double tone = std::sin(kTwoPi * f * t) + 0.30 * std::sin(kTwoPi * 2 * f * t) +
                            0.10 * std::sin(kTwoPi * 3 * f * t);
        s[i] = tone * std::exp(-t / 0.013);
    }
    fadeEnds(s, 0.0015, 0.012);
    normalise(s, 0.38);
    return s;
}

// A chime of 0.95 s: four bell notes rising through a major chord.
Samples alarmSound()
{
    Samples s = silence(0.95);
    struct Note {
        double start;
        double freq;
    };
    const Note notes[] = {{0.00, 1046.50}, {0.14, 1318.51}, {0.28, 1567.98}, {0.42, 2093.00}};
    struct Partial {
        double ratio;
        double amp;
        double decay;
    };
    const Partial partials[] = {{1.0, 1.0, 0.32}, {2.0, 0.30, 0.16}, {3.01, 0.10, 0.09}, {4.2, 0.05, 0.05}};
    for (const Note& n : notes) {
        const auto first = static_cast<size_t>(n.start * kRate);
        for (size_t i = first; i < s.size(); ++i) {
            const double t = static_cast<double>(i - first) / kRate;
            const double attack = std::min(1.0, t / 0.004);
            double v = 0;
            for (const Partial& pa : partials)
                v += pa.amp * std::sin(kTwoPi * n.freq * pa.ratio * t) * std::exp(-t / pa.decay);
            s[i] += attack * v * (n.freq > 2000 ? 0.8 : 1.0);
        }
    }
    fadeEnds(s, 0.002, 0.090);
    normalise(s, 0.50);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Checks.

// Colour type byte of a PNG file's header: 2 is RGB without alpha.
int pngColourType(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(26);
    return head.size() == 26 && head.startsWith("\x89PNG") ? static_cast<unsigned char>(head[25]) : -1;
}

QStringList checkPicture(const QString& path, QSize size, bool opaque)
{
    QStringList problems;
    const QImage img(path);
    if (img.isNull())
        return {path + ": cannot be read"};
    if (img.size() != size)
        problems << QStringLiteral("%1: %2 x %3, not %4 x %5")
                        .arg(path)
                        .arg(img.width())
                        .arg(img.height())
                        .arg(size.width())
                        .arg(size.height());
    if (opaque && (img.hasAlphaChannel() || pngColourType(path) != 2))
        problems << path + ": not 24-bit RGB without alpha";
    return problems;
}

// The skin as read back from its file: white exactly where the outline cuts away, the corners
// cut, every control's place inside the window.
QStringList checkSkin(const QString& path)
{
    QStringList problems = checkPicture(path, QSize(kSkinWidth, kSkinHeight), true);
    const QImage img = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (img.size() != QSize(kSkinWidth, kSkinHeight))
        return problems;
    auto isWhite = [&](int x, int y) { return (img.pixel(x, y) & 0xffffffu) == 0xffffffu; };

    const std::vector<bool> inside = skinMask();
    int whiteInside = 0;
    int keptOutside = 0;
    for (int y = 0; y < kSkinHeight; ++y) {
        for (int x = 0; x < kSkinWidth; ++x) {
            const bool in = inside[static_cast<size_t>(y) * kSkinWidth + x];
            if (in && isWhite(x, y))
                ++whiteInside;
            if (!in && !isWhite(x, y))
                ++keptOutside;
        }
    }
    if (whiteInside)
        problems << QStringLiteral("skin: %1 pure white pixels inside the outline").arg(whiteInside);
    if (keptOutside)
        problems << QStringLiteral("skin: %1 pixels outside the outline are not pure white").arg(keptOutside);
    for (QPoint c : {QPoint(0, 0), QPoint(kSkinWidth - 1, 0), QPoint(0, kSkinHeight - 1),
                     QPoint(kSkinWidth - 1, kSkinHeight - 1)})
        if (!isWhite(c.x(), c.y()))
            problems << QStringLiteral("skin: corner %1,%2 is not cut away").arg(c.x()).arg(c.y());
    for (const NamedRect& r : kMustBeWindow) {
        int holes = 0;
        for (int y = r.rect.top(); y <= r.rect.bottom(); ++y)
            for (int x = r.rect.left(); x <= r.rect.right(); ++x)
                if (x >= kSkinWidth || y >= kSkinHeight || isWhite(x, y))
                    ++holes;
        if (holes)
            problems << QStringLiteral("skin: %1 pixels of the %2 are cut away").arg(holes).arg(r.name);
    }
    const std::vector<bool> body = skinMask(kBodyInset);
    for (const NamedRect& r : kMustBeBody) {
        int onFrame = 0;
        for (int y = r.rect.top(); y <= r.rect.bottom(); ++y)
            for (int x = r.rect.left(); x <= r.rect.right(); ++x)
                if (x >= kSkinWidth || y >= kSkinHeight || !body[static_cast<size_t>(y) * kSkinWidth + x])
                    ++onFrame;
        if (onFrame)
            problems << QStringLiteral("skin: %1 pixels of the %2 lie on the frame").arg(onFrame).arg(r.name);
    }
    return problems;
}

QStringList checkWav(const QString& path, double minSeconds, double maxSeconds)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {path + ": cannot be read"};
    const QByteArray d = file.readAll();
    auto u16 = [&](int at) { return static_cast<unsigned>(static_cast<unsigned char>(d[at])) |
                                    static_cast<unsigned>(static_cast<unsigned char>(d[at + 1])) << 8; };
    auto u32 = [&](int at) { return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16; };
    if (d.size() < 44 || !d.startsWith("RIFF") || d.mid(8, 8) != "WAVEfmt " || d.mid(36, 4) != "data")
        return {path + ": not a RIFF WAVE file"};
    QStringList problems;
    if (u16(20) != 1 || u16(34) != 16 || u32(24) != kRate)
        problems << path + ": not 16-bit PCM at 44100 Hz";
    if (u32(4) != static_cast<std::uint32_t>(d.size() - 8) || u32(40) != static_cast<std::uint32_t>(d.size() - 44))
        problems << path + ": chunk sizes do not match the file";
    const double seconds = static_cast<double>(u32(40)) / (u32(28));
    if (seconds < minSeconds || seconds > maxSeconds)
        problems << QStringLiteral("%1: lasts %2 s").arg(path).arg(seconds);
    const auto firstSample = static_cast<std::int16_t>(u16(44));
    const auto lastSample = static_cast<std::int16_t>(u16(static_cast<int>(d.size()) - 2));
    if (firstSample != 0 || lastSample != 0)
        problems << path + ": does not start and end at rest";
    return problems;
}

// ---------------------------------------------------------------------------------------------
// Mock-ups with the labels over the pictures, for looking at the fit.

void label(QPainter& p, QRect r, const QString& text, qreal points, bool bold, QColor colour, int flags,
           QColor back = Qt::transparent)
{
    if (back.alpha())
        p.fillRect(r, back);
    QFont font(QStringLiteral("Jura"));
    font.setPointSizeF(points);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, flags, text);
}

QImage mainMockup(const QImage& skin, const QImage& title)
{
    QImage img = skin.convertToFormat(QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor grey(128, 128, 128);
    const QColor dim(64, 64, 64);
    const int centre = Qt::AlignHCenter | Qt::AlignTop;
    const int left = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    p.drawImage(179, 15, title);
    label(p, QRect(190, 19, 309, 25), QStringLiteral("Tavimor - Command"), 15.75, false, grey, Qt::AlignLeft);

    const char* pages[] = {"Notes", "Memo", "Progs", "Favs", "Media", "Playlist", "Alarm"};
    const int pageY[] = {112, 140, 168, 196, 224, 252, 284};
    for (int i = 0; i < 7; ++i)
        label(p, QRect(32, pageY[i], 114, i == 5 ? 23 : 22), QString::fromLatin1(pages[i]), 14.25, true,
              i == 2 ? kYellow : kOrange, centre, Qt::black);
    label(p, QRect(32, 312, 114, 18), QStringLiteral("Hide"), 11.25, true, kOrange, centre, Qt::black);
    label(p, QRect(32, 60, 113, 13), QStringLiteral("V2.16"), 8.25, true, dim, centre);
    p.fillRect(QRect(52, 92, 13, 13), QColor(0xf0, 0xf0, 0xf0));
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawRect(QRect(52, 92, 12, 12));
    label(p, QRect(68, 92, 65, 13), QStringLiteral("On top?"), 8.25, true, Qt::black, Qt::AlignLeft);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(184, 52, 21, 13));
    p.drawRect(QRect(196, 52, 289, 13));
    p.drawEllipse(QRect(476, 52, 21, 13));
    label(p, QRect(200, 52, 149, 13), QStringLiteral("12/05/2024"), 8.25, true, grey, Qt::AlignLeft, Qt::black);
    label(p, QRect(356, 52, 125, 13), QStringLiteral("10:42:07 PM"), 8.25, true, grey, Qt::AlignRight, Qt::black);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(156, 88, 17, 29));
    p.drawEllipse(QRect(156, 316, 17, 29));
    p.drawRect(QRect(156, 104, 17, 225));
    label(p, QRect(156, 140, 17, 157), QStringLiteral("C O M M A N D"), 8.25, true, kOrange,
          Qt::AlignHCenter | Qt::TextWordWrap);

    label(p, QRect(189, 88, 157, 34), QStringLiteral("Tavimor loaded at 12/05/2024 - 10:41:58 PM"), 8.25, true,
          grey, left);
    label(p, QRect(192, 120, 149, 81),
          QStringLiteral(" -------------------------\n\nYou have 3 messages in your memo."), 8.25, true, grey, left);
    const char* tools[] = {"Registry", "Dos Prompt", "IP Address", "Volume", "Control Pnl.",
                           "Explorer", "Dos Editor", "Calculator", "CD Player"};
    const int toolY[] = {90, 118, 147, 174, 213, 240, 267, 306, 333};
    for (int i = 0; i < 9; ++i)
        label(p, QRect(357, toolY[i], 134, 19), QString::fromLatin1(tools[i]), 11.25, false, kOrange,
              Qt::AlignHCenter, QColor(64, 64, 64));
    p.setPen(grey);
    p.drawLine(352, 80, 352, 360);
    p.drawLine(192, 216, 351, 216);
    label(p, QRect(192, 225, 150, 22), QStringLiteral("Net Search"), 12, true, kOrange, centre, Qt::black);
    p.setPen(grey);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(189, 252, 156, 21));
    label(p, QRect(192, 256, 151, 16), QStringLiteral("weather"), 8.25, true, grey, Qt::AlignLeft, Qt::black);
    for (int i = 0; i < 2; ++i) {
        const int y = i ? 306 : 282;
        p.setPen(grey);
        p.setBrush(i ? Qt::black : kOrange);
        p.drawEllipse(QRect(193, y + 2, 11, 11));
        label(p, QRect(208, y, 120, 16), i ? QStringLiteral("Crack search") : QStringLiteral("Yahoo!"), 8.25, !i,
              kOrange, Qt::AlignLeft);
    }
    label(p, QRect(207, 333, 114, 19), QStringLiteral("GO"), 12, true, kOrange, Qt::AlignHCenter,
          QColor(64, 64, 64));

    label(p, QRect(12, 372, 26, 22), QStringLiteral("?"), 12, true, grey, centre);
    label(p, QRect(33, 372, 26, 22), QStringLiteral("?"), 12, true, kOrange, centre);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(186, 366, 21, 19));
    p.drawRect(QRect(444, 369, 37, 16));
    p.drawEllipse(QRect(468, 369, 21, 16));
    p.fillRect(QRect(198, 372, 13, 13), QColor(0xf0, 0xf0, 0xf0));
    p.fillRect(QRect(210, 372, 235, 13), QColor(0xd4, 0xd0, 0xc8));
    p.fillRect(QRect(318, 373, 16, 11), QColor(0x90, 0x90, 0x90));
    label(p, QRect(447, 372, 40, 13), QStringLiteral("47 %"), 6, false, QColor(235, 255, 0), Qt::AlignLeft);
    label(p, QRect(492, 372, 26, 22), QStringLiteral("X"), 12, true, grey, centre);
    label(p, QRect(50, 387, 441, 14), QStringLiteral("Tavimor - a desktop companion"), 9, true, dim, centre);
    p.end();
    return img;
}

QImage splashMockup(const QImage& splash)
{
    QImage img = splash.convertToFormat(QImage::Format_RGB32);
    QPainter p(&img);
    const QColor grey(128, 128, 128);
    const int centre = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    label(p, QRect(21, 24, 309, 40), QStringLiteral("Tavimor"), 26.25, true, grey, centre);
    label(p, QRect(21, 63, 309, 22), QStringLiteral("Version 2.16"), 15.75, true, grey, centre);
    label(p, QRect(3, 123, 354, 49), QStringLiteral("Notes, memos, launchers, media and an alarm clock"), 15.75,
          false, QColor(64, 64, 64), centre);
    label(p, QRect(3, 204, 354, 25), QStringLiteral("Loading..."), 15.75, false, grey, centre);
    p.end();
    return img;
}

QImage aboutMockup(const QImage& about)
{
    QImage img(278, 309, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.drawImage(4, 4, about);
    p.translate(4, 4);
    const QColor light(192, 192, 192);
    const int centre = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    label(p, QRect(76, 8, 105, 24), QStringLiteral("Tavimor"), 15.75, false, light, centre);
    label(p, QRect(28, 32, 201, 17), QStringLiteral("V2.16"), 9.75, true, light, centre);
    label(p, QRect(4, 68, 253, 69),
          QStringLiteral("A desktop companion with notes, memos, launch slots and a media player. "
                         "It keeps the time and wakes you with its alarm."),
          8.25, true, light, centre);
    label(p, QRect(4, 144, 249, 33), QStringLiteral("Made for the Tavimor project"), 6, true, light, centre);
    label(p, QRect(8, 180, 253, 77), QStringLiteral("Line one\nLine two\nLine three\nLine four"), 6, true, light,
          centre);
    label(p, QRect(4, 268, 254, 30), QStringLiteral("OK"), 18, false, kOrange, centre);
    p.end();
    return img;
}

bool save(const QImage& img, const QString& path, QStringList& problems)
{
    if (!img.save(path, "PNG")) {
        problems << path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString assets = QStringLiteral(TAVIMOR_ASSETS_DIR);
    QString preview;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--preview") && i + 1 < args.size())
            preview = args[++i];
        else
            assets = args[i];
    }

    const QString images = assets + QStringLiteral("/images");
    const QString sounds = assets + QStringLiteral("/Sounds");
    QDir().mkpath(images);
    QDir().mkpath(sounds);

    QStringList problems;
    const QImage skin = drawSkin();
    const QImage title = drawTitle();
    const QImage splash = drawSplash();
    const QImage about = drawAbout();
    const QImage icon = drawIcon();
    save(skin, images + QStringLiteral("/skin.png"), problems);
    save(title, images + QStringLiteral("/title.png"), problems);
    save(splash, images + QStringLiteral("/splash.png"), problems);
    save(about, images + QStringLiteral("/about.png"), problems);
    save(icon, images + QStringLiteral("/icon.png"), problems);
    if (!writeIco(images + QStringLiteral("/icon.ico"), icon))
        problems << QStringLiteral("icon.ico: cannot be written");

    if (!writeWav(sounds + QStringLiteral("/Button.wav"), buttonSound()))
        problems << QStringLiteral("Button.wav: cannot be written");
    if (!writeWav(sounds + QStringLiteral("/Beep.wav"), beepSound()))
        problems << QStringLiteral("Beep.wav: cannot be written");
    if (!writeWav(sounds + QStringLiteral("/Alarm.wav"), alarmSound()))
        problems << QStringLiteral("Alarm.wav: cannot be written");

    problems << checkSkin(images + QStringLiteral("/skin.png"));
    problems << checkPicture(images + QStringLiteral("/title.png"), QSize(334, 34), true);
    problems << checkPicture(images + QStringLiteral("/splash.png"), QSize(360, 240), true);
    problems << checkPicture(images + QStringLiteral("/about.png"), QSize(268, 299), true);
    problems << checkPicture(images + QStringLiteral("/icon.png"), QSize(32, 32), false);
    if (QImage(images + QStringLiteral("/icon.ico")).size() != QSize(32, 32))
        problems << QStringLiteral("icon.ico: does not read back as a 32 x 32 icon");
    problems << checkWav(sounds + QStringLiteral("/Button.wav"), 0.06, 0.09);
    problems << checkWav(sounds + QStringLiteral("/Beep.wav"), 0.03, 0.05);
    problems << checkWav(sounds + QStringLiteral("/Alarm.wav"), 0.8, 1.0);

    if (!preview.isEmpty()) {
        QDir().mkpath(preview);
        save(mainMockup(skin, title), preview + QStringLiteral("/main.png"), problems);
        save(splashMockup(splash), preview + QStringLiteral("/splash.png"), problems);
        save(aboutMockup(about), preview + QStringLiteral("/about.png"), problems);
        QImage big = icon.scaled(256, 256);
        save(big, preview + QStringLiteral("/icon-x8.png"), problems);
    }

    QTextStream err(stderr);
    for (const QString& problem : problems)
        err << problem << '\n';
    QTextStream(stdout) << (problems.isEmpty() ? "assets written and checked in " : "assets have problems in ")
                        << assets << '\n';
    return problems.isEmpty() ? 0 : 1;
}

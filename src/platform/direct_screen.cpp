/*
 * Writes pixels to a widget's X11 window over the connection Qt already holds. directScreen gives
 * the widget its window, asks the server how that window stores pixels and returns a writer only
 * when an RGB32 image's bytes fit as they are. The writer keeps one graphics context and cuts long
 * images and point runs into requests the server accepts. Drawing calls queue requests; flush
 * pushes out what is still waiting.
 */
#include "platform/direct_screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QSysInfo>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

namespace {

// A request's fixed part, in bytes, is at most this (PutImage: 24, PolyPoint: 12).
constexpr std::uint32_t kHeaderBytes = 32;

// The window id is taken once, at construction: a widget whose native window is made anew needs a
// new writer.
class X11Screen final : public DirectScreen {
public:
    X11Screen(xcb_connection_t *c, xcb_window_t window, std::uint8_t depth) : c_(c), window_(window), depth_(depth)
    {
        gc_ = xcb_generate_id(c_);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(c_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        // The longest request the server takes (BIG-REQUESTS counted in), in bytes.
        maxBytes_ = std::max<std::uint32_t>(xcb_get_maximum_request_length(c_), 4096) * 4 - kHeaderBytes;
    }

    ~X11Screen() override
    {
        // The connection belongs to Qt and goes with the application object; after that there is
        // nothing to free the context through.
        if (qApp) xcb_free_gc(c_, gc_);
    }

    void putImage(const QImage &image, const QRect &r) override
    {
        const QRect rows = r.intersected(image.rect());
        if (rows.isEmpty() || image.format() != QImage::Format_RGB32) return;
        // Whole rows of the image, as they lie in memory (32 bits a pixel, no padding): a band
        // of the rectangle's height and the image's width needs no copy.
        const int width = image.width();
        const std::uint32_t rowBytes = std::uint32_t(width) * 4;
        if (qsizetype(rowBytes) != image.bytesPerLine()) return;
        // With 262108 bytes and a width of 1920, a row takes 7680 bytes and a request holds 34
        // rows; 100 rows go out as 34, 34 and 32.
        const int band = std::max<int>(1, int(maxBytes_ / rowBytes));
        for (int top = rows.top(); top <= rows.bottom(); top += band) {
            const int n = std::min(band, rows.bottom() + 1 - top);
            xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(width), std::uint16_t(n), 0, std::int16_t(top), 0,
                          depth_, rowBytes * std::uint32_t(n), image.constScanLine(top));
        }
    }

    void points(QRgb colour, const qint16 *xy, int count) override
    {
        if (count <= 0) return;
        const std::uint32_t pixel = colour & 0xFFFFFFu;
        // foreground_ starts at 0, which is also black, so the flag tells whether a colour was
        // ever sent.
        if (!foregroundKnown_ || pixel != foreground_) {
            xcb_change_gc(c_, gc_, XCB_GC_FOREGROUND, &pixel);
            foreground_ = pixel;
            foregroundKnown_ = true;
        }
        static_assert(sizeof(xcb_point_t) == 2 * sizeof(qint16));
        const auto *p = reinterpret_cast<const xcb_point_t *>(xy);
        // A point takes 4 bytes, so 262108 bytes hold 65527. Coordinates are absolute, so a run
        // may be cut between any two points.
        const int most = int(maxBytes_ / sizeof(xcb_point_t));
        for (int done = 0; done < count; done += most)
            xcb_poly_point(c_, XCB_COORD_MODE_ORIGIN, window_, gc_, std::uint32_t(std::min(most, count - done)), p + done);
    }

    void flush() override { xcb_flush(c_); }

private:
    xcb_connection_t *c_;
    xcb_window_t window_;
    xcb_gcontext_t gc_ = 0;
    std::uint8_t depth_;
    std::uint32_t maxBytes_ = 0;
    std::uint32_t foreground_ = 0;
    bool foregroundKnown_ = false;
};

// Whether the visual's pixels at this depth are 32 bits of 0x00RRGGBB, in the machine's order.
bool pixelsAreRgb32(const xcb_setup_t *setup, xcb_visualid_t visual, std::uint8_t depth)
{
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (setup->image_byte_order != (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST)) return false;
    bool format = false;
    // Depth counts only the used bits: depth 24 may be stored in 24 or 32 bits a pixel, and only
    // the latter matches the image's rows.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) format = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!format) return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            if (d.data->depth != depth) continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000u &&
                           v.data->green_mask == 0xFF00u && v.data->blue_mask == 0xFFu;
        }
    return false;
}

} // namespace

std::unique_ptr<DirectScreen> directScreen(QWidget *w)
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!w || !c) return nullptr;
    // These attributes must be set before winId() creates the window, or Qt would make parents and
    // siblings native too.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    w->setAttribute(Qt::WA_DontCreateNativeAncestors, true);
    w->setAttribute(Qt::WA_NativeWindow, true);
    const auto window = xcb_window_t(w->winId());
    if (!window) return nullptr;
    // Each reply is null on failure and is allocated by xcb for the caller to free, so the depth
    // is copied out first.
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const bool fits = attributes && geometry && pixelsAreRgb32(xcb_get_setup(c), attributes->visual, geometry->depth);
    const std::uint8_t depth = geometry ? geometry->depth : 0;
    std::free(attributes);
    std::free(geometry);
    if (!fits) return nullptr;
    return std::make_unique<X11Screen>(c, window, depth);
}

} // namespace platform

#include "shell/services/findinlist.h"

#include "forms/controls.h"
#include "forms/units.h"
#include "runtime/texts.h"

#include <algorithm>
#include <cmath>
#include <exception>

qint32 FindInSortedList(const forms::ListBox &list, const QString &text)
{
    qint32 result = -1;
    qint32 lower = 0;
    qint32 upper = list.ListCount() - 1;
    while (lower <= upper) {
        // The middle, halves to the even neighbour: 0 and 1 give 0, 0 and 3 give 2, 3 and 4 give 4.
        qint32 middle = qint32(rt::roundHalfEven((double(lower) + double(upper)) / 2.0));
        const int order = list.List(middle).compare(text, Qt::CaseSensitive);
        if (order == 0) {
            // Back to the first of the equal entries.
            while (middle > 0 && list.List(middle - 1).compare(text, Qt::CaseSensitive) == 0) --middle;
            result = middle;
            break;
        }
        if (order < 0)
            lower = middle + 1;
        else
            upper = middle - 1;
    }
    return result;
}

namespace {

// Runs one drawing step; a step that fails is skipped.
template <class Step> void attempt(Step step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace

void DrawProgressBar(forms::PictureBox &pic, qint16 value, double max)
{
    attempt([&] { pic.setAutoRedraw(true); });
    attempt([&] { pic.setFillStyle(forms::vbFSSolid); });
    attempt([&] { pic.setDrawStyle(forms::vbSolid); });
    // The position bar is drawn ten times a second: properties that already hold their values
    // are left alone, which spares the font and palette work of setting them again.
    attempt([&] {
        if (pic.FontName() != QLatin1String("MS Sans Serif")) pic.setFontName(QStringLiteral("MS Sans Serif"));
    });
    attempt([&] {
        if (pic.FontSize() != 8.25) pic.setFontSize(8.25);
    });
    attempt([&] {
        if (pic.FontBold()) pic.setFontBold(false);
    });

    // The bar's width; one that cannot be computed (a max of 0) counts as 0.
    double barWidth = 0;
    attempt([&] {
        if (max == 0) return;
        const double w = double(pic.Width()) * (double(value) / max);
        // Whatever lies beyond the box is clipped; keep the number where drawing can take it.
        if (std::isfinite(w)) barWidth = std::clamp(w, -1e9, 1e9);
    });

    const float width = float(pic.Width());
    const float height = float(pic.Height());
    attempt([&] { pic.Box(0, 0, width, height, forms::rgb(0, 0, 0), true); });
    attempt([&] { pic.Box(0, 0, float(barWidth - 10), height, forms::rgb(255, 127, 0), true); });

    attempt([&] { pic.setCurrentX(width / 2 - 100); });
    attempt([&] { pic.setCurrentY(height / 2 - 125); });
    attempt([&] {
        if (pic.ForeColor() != forms::rgb(192, 192, 192)) pic.setForeColor(forms::rgb(192, 192, 192));
    });
}

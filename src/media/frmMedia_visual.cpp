// The media panel's visualisation: the visual switch between the polygon and the player's video
// surface, and the frames of the bouncing polygon with its black trail.
#include "media/frmMedia.h"

#include "forms/controls.h"
#include "media/modTextSearch.h"
#include "runtime/error.h"
#include "runtime/texts.h"

#include <cmath>
#include <exception>
#include <initializer_list>

namespace {

// Signed 16-bit arithmetic: a result outside the range is an overflow (6), as the values are
// 16-bit numbers. In use the corners stay far inside it.
qint16 add16(qint16 a, int b)
{
    const int sum = int(a) + b;
    if (sum < -32768 || sum > 32767) throw rt::Error(rt::err::Overflow);
    return qint16(sum);
}

qint16 negate16(qint16 a) { return add16(0, -int(a)); }

// The whole part of a random fraction times a limit, as a 16-bit number.
qint16 randomBelow(qint32 limit) { return add16(0, int(std::floor(rt::rnd() * double(limit)))); }

// The point under a name's comparison: its last n characters, upper-cased (the whole name when
// it is shorter).
bool endsAs(const QString &name, std::initializer_list<const char *> endings, int n)
{
    const QString tail = name.right(n).toUpper();
    for (const char *e : endings)
        if (tail == QLatin1String(e)) return true;
    return false;
}

} // namespace

bool IsAudioName(const QString &name)
{
    return endsAs(name, {".MP3", ".WAV", ".MID", ".AIF", ".WMA", ".SND", ".M3U"}, 4) || endsAs(name, {".AIFC", ".AIFF"}, 5) ||
           endsAs(name, {".AU"}, 3);
}

// ---- The visual switch ----------------------------------------------------------------------

void frmMedia::UpdateVisual()
{
    const QString mode = playlistfile.Caption();
    if (rt::isNumeric(mode) && rt::toDouble(mode) == 1) {
        UpdateVisualForTrack();
        return;
    }
    switchVisual(mediafile.Caption(), true);
}

void frmMedia::UpdateVisualForTrack() { switchVisual(currentEntry(), false); }

void frmMedia::switchVisual(const QString &name, bool keepPlayerBeforeFirstLoad)
{
    const bool audio = IsAudioName(name);
    // The state is read anew for each row; one that cannot be read is none of the three.
    auto state = [this] {
        try {
            return Media1->PlayerState();
        } catch (const std::exception &) {
            return -1;
        }
    };
    // Setting the same values again leaves a running visualisation undisturbed.
    auto frames = [this](bool on) {
        if (Anitime.Enabled() != on) Anitime.setEnabled(on);
    };
    auto show = [](forms::Control &c, bool on) {
        if (c.Visible() != on) c.setVisible(on);
    };
    if (audio && state() == platform::mpPlaying) {
        show(Ani, true);
        frames(true);
        show(Media1, false);
    } else if (audio && state() == platform::mpPaused) {
        show(Ani, true);
        frames(false);
        show(Media1, false);
    } else if (audio && state() == platform::mpStopped) {
        show(Ani, true);
        frames(false);
        show(Media1, false);
        Ani.Cls();
    } else {
        show(Ani, false);
        frames(false);
        // Before the first load nothing is shown in the picture area.
        if (!(keepPlayerBeforeFirstLoad && mediafile.Caption() == QLatin1String("NO FILE"))) show(Media1, true);
    }
}

// ---- The frames -----------------------------------------------------------------------------

void frmMedia::Anitime_Timer()
{
    qint16 code = 0;
    Calc(code);
}

void frmMedia::Calc(qint16 &code)
{
    // 1. The limits, read anew on every frame.
    MaxX = Ani.Width() - 5;
    MaxY = Ani.Height() - 5;

    // 2. Initialisation: corners anywhere in the box, the fixed steps, a random colour.
    if (code == 1) {
        rt::randomize();
        for (int k = 0; k < 4; ++k) {
            PolyPoints[2 * k] = randomBelow(MaxX);
            PolyPoints[2 * k + 1] = randomBelow(MaxY);
        }
        static constexpr qint16 stepX[4] = {60, 80, 100, 90};
        static constexpr qint16 stepY[4] = {80, 100, 60, 90};
        for (int k = 0; k < 4; ++k) {
            SpeedX[k] = stepX[k];
            SpeedY[k] = stepY[k];
        }
        for (int c = 1; c <= 3; ++c) Colour[c] = randomBelow(256);
        ColourStep[1] = 2;
        ColourStep[2] = 3;
        ColourStep[3] = 4;
    }

    // 3. Restart of the trail: it starts from the polygon's corners with the same steps.
    if (code == 1 || code == 2) {
        TrailPoints = PolyPoints;
        for (int k = 0; k < 4; ++k) {
            SpeedX[4 + k] = SpeedX[k];
            SpeedY[4 + k] = SpeedY[k];
        }
        FrameCount = 0;
        Ani.Cls();
    }

    // 4. The colour drifts, each component bouncing within 0 to 255.
    for (int c = 1; c <= 3; ++c) {
        const int next = int(Colour[c]) + int(ColourStep[c]);
        if (next < 0 || next > 255) ColourStep[c] = negate16(ColourStep[c]);
        Colour[c] = add16(Colour[c], ColourStep[c]);
    }

    // 5. This frame's polygon.
    const long colour = long(Colour[1]) + 256L * Colour[2] + 65536L * Colour[3];
    Dpoly(PolyPoints, colour);

    // 6. Corners at or beyond a limit turn back: tested after the drawing, before the move.
    auto bounce = [this](std::array<qint16, 8> &points, int first) {
        for (int k = 0; k < 4; ++k) {
            if (points[2 * k] > MaxX || points[2 * k] < 1) SpeedX[first + k] = negate16(SpeedX[first + k]);
            if (points[2 * k + 1] > MaxY || points[2 * k + 1] < 1) SpeedY[first + k] = negate16(SpeedY[first + k]);
        }
    };
    bounce(PolyPoints, 0);

    // 7. The trail erases the polygon drawn TrailDelay + 1 frames before, on the same path.
    if (TrailOn) {
        if (FrameCount > TrailDelay) {
            static const long black = 0x000000;
            Dpoly(TrailPoints, black);
            bounce(TrailPoints, 4);
            for (int k = 0; k < 4; ++k) {
                TrailPoints[2 * k] = add16(TrailPoints[2 * k], SpeedX[4 + k]);
                TrailPoints[2 * k + 1] = add16(TrailPoints[2 * k + 1], SpeedY[4 + k]);
            }
        } else {
            FrameCount = add16(FrameCount, 1);
        }
    }

    // 8. The polygon moves.
    for (int k = 0; k < 4; ++k) {
        PolyPoints[2 * k] = add16(PolyPoints[2 * k], SpeedX[k]);
        PolyPoints[2 * k + 1] = add16(PolyPoints[2 * k + 1], SpeedY[k]);
    }

    // 9. Waiting timers, clicks and repaints run now, with the frame complete.
    forms::DoEvents();
}

void frmMedia::Dpoly(const std::array<qint16, 8> &points, const long &colour)
{
    // Element i of the points; one outside the array is out of range (9).
    auto at = [&points](int i) {
        if (i < 0 || i >= int(points.size())) throw rt::Error(9);
        return int(points[std::size_t(i)]);
    };
    const int last = (int(VertexCount) - 2) * 2;
    for (int i = 0; i <= last; i += 2) Ani.Line(at(i), at(i + 1), at(i + 2), at(i + 3), colour);
    Ani.Line(at(last + 2), at(last + 3), at(0), at(1), colour);
}

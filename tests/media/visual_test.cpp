// The visual switch between the visualisation and the player's surface, and the frames of the
// bouncing polygon with its trail.
#include "media/frmMedia.h"
#include "media_fixture.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

// Checks which surface the media panel shows and how its polygon animation moves, draws and
// erases. A tick of Timer1 combines the file name with the player's state and sets the visibility
// of Ani and Media1 and the running of Anitime. Frames then come from Anitime, or directly from
// Calc, where code 0 runs a frame, 1 initialises and 2 restarts the trail. The polygon and its
// trail share the step arrays, slots 0 to 3 for the polygon and 4 to 7 for the trail. Tests of
// single frames place the corners first and then restart.
TEST(AudioName, TakesTheLastCharactersUpperCasedExactly)
{
    struct Case {
        const char *name;
        bool audio;
    };
    // The dot is part of the ending, so "mp3" and "au" alone fail while ".mp3" and ".au" pass.
    // Nothing is trimmed: a blank or tab at the end makes the name fail. Endings differ in length,
    // from ".au" to ".aiff", so comparing a fixed number of characters would not do.
    const Case cases[] = {
        {"song.mp3", true},   {"SONG.MP3", true},  {"a.WaV", true},     {"x.mid", true},     {"x.aif", true},
        {"x.wma", true},      {"x.snd", true},     {"list.m3u", true},  {"x.aifc", true},    {"x.AiFf", true},
        {"x.au", true},       {"x.AU", true},      {".au", true},       {".mp3", true},      {"x.mpa", false},
        {"x.rmi", false},     {"x.mp2", false},    {"x.wax", false},    {"x.avi", false},    {"song.mp3 ", false},
        {"song.mp3x", false}, {"au", false},       {"", false},         {"NO FILE", false},  {"x.aiff ", false},
        {"x.wav\t", false},   {"/m/a b.au", true}, {"x.m4a", false},    {"mp3", false},      {"x.ogg", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsAudioName(QString::fromLatin1(c.name)), c.audio);
    }
}

class VisualSwitch : public MediaFixture {
protected:
    // Visibility of the drawing box, running of its frame timer, and visibility of the player's
    // surface, in that order.
    struct Shown {
        bool ani, frames, player;
    };
    Shown shown()
    {
        frmMedia &f = media();
        return {f.Ani.Visible(), f.Anitime.Enabled(), f.Media1.Visible()};
    }
    // Whether Ani holds any drawing.
    bool drawn()
    {
        // The mask drops the alpha byte, since an opaque black pixel is not 0 as a whole. Black
        // therefore counts as empty, and an image without pixels gives false.
        const QImage &img = media().Ani.image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0) return true;
        return false;
    }
};

TEST_F(VisualSwitch, TheFirstRowThatHoldsDecides)
{
    struct Case {
        const char *name;
        int state;
        Shown expected;
        bool cleared;
    };
    // For an audio name state 2 runs the frames, 1 holds them and 0 also clears the picture. Any
    // other state tried here, 3 or -1, falls through to the player's surface, as does a name that
    // is not audio. Clearing belongs to the stopped audio row alone: "/m/a.avi" at state 0 keeps
    // the drawing.
    const Case cases[] = {
        {"/m/a.mp3", 2, {true, true, false}, false},   {"/m/a.mp3", 1, {true, false, false}, false},
        {"/m/a.mp3", 0, {true, false, false}, true},   {"/m/a.mp3", 3, {false, false, true}, false},
        {"/m/a.mp3", -1, {false, false, true}, false}, {"/m/a.avi", 2, {false, false, true}, false},
        {"/m/a.avi", 0, {false, false, true}, false},  {"/m/list.m3u", 2, {true, true, false}, false},
    };
    for (bool playlist : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(playlist ? "playlist " : "single ") + c.name + " " + std::to_string(c.state));
            if (playlist)
                list(writePlaylist(QStringLiteral("p.avp"), {QString::fromLatin1(c.name)}));
            else
                load(QString::fromLatin1(c.name));
            // Something drawn, to see whether the switch clears it.
            qint16 frame = 0;
            media().Calc(frame);
            ASSERT_TRUE(drawn());
            // The state is set after the loading and the drawn frame, so that the tick below is
            // what meets it.
            player().state = c.state;
            media().Timer1.fire();
            const Shown s = shown();
            EXPECT_EQ(s.ani, c.expected.ani);
            EXPECT_EQ(s.frames, c.expected.frames);
            EXPECT_EQ(s.player, c.expected.player);
            EXPECT_EQ(drawn(), !c.cleared);
        }
    }
}

TEST_F(VisualSwitch, BeforeTheFirstLoadNothingIsShown)
{
    for (int state : {0, 1, 2, 5}) {
        player().state = state;
        media().Timer1.fire();
        const Shown s = shown();
        EXPECT_FALSE(s.ani);
        EXPECT_FALSE(s.frames);
        EXPECT_FALSE(s.player) << "the player stays hidden as the loading left it";
    }
}

TEST_F(VisualSwitch, APlaylistWithNoCurrentEntryShowsThePlayer)
{
    list(writePlaylist(QStringLiteral("p.avp"), {QStringLiteral("/m/a.mp3")}));
    // Stepping back from the only entry leaves none current. With no name to recognise as audio,
    // even a playing state leads to the player's surface.
    media().medPREV_Click();
    player().state = 2;
    media().Timer1.fire();
    const Shown s = shown();
    EXPECT_FALSE(s.ani);
    EXPECT_FALSE(s.frames);
    EXPECT_TRUE(s.player);
}

TEST_F(VisualSwitch, PauseFreezesStopClearsAndPlayResumesWhereThePolygonWas)
{
    frmMedia &f = media();
    load(QStringLiteral("/m/a.mp3"));
    ASSERT_TRUE(f.Anitime.Enabled());
    // Twenty frames are more than the eleven the trail waits, so the picture being kept also
    // includes erased outlines.
    for (int i = 0; i < 20; ++i) f.Anitime.fire();
    const auto corners = f.PolyPoints;
    // A deep copy, so later drawing in the box cannot change the picture compared against.
    const QImage before = f.Ani.image().copy();

    player().state = 1;
    f.Timer1.fire();
    EXPECT_FALSE(f.Anitime.Enabled());
    EXPECT_EQ(f.Ani.image(), before) << "paused: the picture is kept";

    player().state = 0;
    f.Timer1.fire();
    EXPECT_FALSE(drawn());
    EXPECT_EQ(f.PolyPoints, corners);

    player().state = 2;
    const qint16 frames = f.FrameCount;
    f.Timer1.fire();
    EXPECT_TRUE(f.Anitime.Enabled());
    EXPECT_EQ(f.PolyPoints, corners) << "no new start";
    EXPECT_EQ(f.FrameCount, frames) << "no restart of the trail";
    f.Anitime.fire();
    // Corners are stored as x, y pairs: index 5 is the y of corner 2 and moves by SpeedY[2].
    // Reading the steps after the frame is right even at an edge, because a step is turned before
    // it is added.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(f.PolyPoints[k], corners[k] + (k % 2 ? f.SpeedY[k / 2] : f.SpeedX[k / 2]));
}

TEST_F(VisualSwitch, TheFramesRunFromTheFiveMillisecondTimerWhileAudioPlays)
{
    frmMedia &f = media();
    load(QStringLiteral("/m/a.wav"));
    const auto corners = f.PolyPoints;
    // Here the event loop runs the real timer; other tests fire it by hand.
    pumpEvents(120);
    EXPECT_NE(f.PolyPoints, corners);
    player().state = 1;
    f.Timer1.fire();
    // Taken after the tick that stops the timer, since frames may still run until then.
    const auto frozen = f.PolyPoints;
    pumpEvents(60);
    EXPECT_EQ(f.PolyPoints, frozen);
}

// ---- The frames -------------------------------------------------------------------------------

class Frames : public MediaFixture {
protected:
    frmMedia &f() { return media(); }
    void frame()
    {
        qint16 code = 0;
        f().Calc(code);
    }
    // A restart also runs the first frame: afterwards FrameCount is 1 and the corners have already
    // moved one step.
    void restart()
    {
        qint16 code = 2;
        f().Calc(code);
    }
    // Corners and steps chosen by the test (steps as the initialisation gives them).
    void place(std::array<qint16, 8> corners)
    {
        f().PolyPoints = corners;
        // All steps start positive, and only the polygon's four slots are set. The callers follow
        // with restart() before they compare the trail with the polygon.
        const qint16 sx[4] = {60, 80, 100, 90}, sy[4] = {80, 100, 60, 90};
        for (int k = 0; k < 4; ++k) {
            f().SpeedX[k] = sx[k];
            f().SpeedY[k] = sy[k];
        }
    }
};

TEST_F(Frames, TheInitialisationPlacesTheCornersInsideTheBoxAndTheColourAtRandom)
{
    struct Case {
        double r;
        qint16 x, y, colour;
    };
    // The expected values are the fraction times 4510, 3295 and 256, cut to whole numbers: 0.5
    // gives 2255, 1647 (from 1647.5) and 128.
    for (const Case &c : {Case{0.0, 0, 0, 0}, Case{0.5, 2255, 1647, 128}, Case{0.99999, 4509, 3294, 255}}) {
        SCOPED_TRACE(c.r);
        randomFraction(c.r);
        qint16 code = 1;
        f().Calc(code);
        EXPECT_EQ(code, 1);
        for (int k = 0; k < 4; ++k) {
            // The start is read from the trail because the polygon has already moved one step,
            // while the trail is still waiting at the initial corners.
            EXPECT_EQ(f().TrailPoints[2 * k], c.x);
            EXPECT_EQ(f().TrailPoints[2 * k + 1], c.y);
        }
        // The trail's steps still have their initial signs. The polygon's may not: with the
        // fraction 0.0 its corners start on an edge and turn in the first frame.
        EXPECT_EQ(f().SpeedX[4], 60);
        EXPECT_EQ(f().SpeedY[5], 100);
        EXPECT_EQ(f().SpeedX[6], 100);
        EXPECT_EQ(f().SpeedY[7], 90);
        EXPECT_EQ(f().FrameCount, 1);
        // One colour step after the initial colour, each bouncing off the ends.
        const int steps[3] = {2, 3, 4};
        for (int i = 1; i <= 3; ++i) {
            // Components are numbered from 1, their steps here from 0. From 255 a step of 2 would
            // give 257, so it turns and the result is 253; from 0 it gives 2.
            const int s = c.colour + steps[i - 1] > 255 ? -steps[i - 1] : steps[i - 1];
            EXPECT_EQ(f().Colour[i], c.colour + s);
            EXPECT_EQ(f().ColourStep[i], s);
        }
    }
}

TEST_F(Frames, TheTrailIsThePolygonElevenFramesEarlier)
{
    // Corners that bounce off every edge within the run.
    place({100, 3200, 4400, 50, 2000, 1500, 10, 10});
    restart();
    std::vector<std::array<qint16, 8>> after; // the polygon after each frame, from the restart on
    after.push_back(f().PolyPoints);
    const auto start = f().TrailPoints;
    for (int n = 2; n <= 300; ++n) {
        frame();
        after.push_back(f().PolyPoints);
        if (n <= 11) {
            EXPECT_EQ(f().TrailPoints, start) << "frame " << n;
            EXPECT_EQ(f().FrameCount, n);
        } else {
            // after[0] belongs to frame 1, so frame n is at index n - 1. In frame 12 the trail
            // makes its first move and reaches after[0], the polygon of frame 1.
            ASSERT_EQ(f().TrailPoints, after[std::size_t(n - 1 - 11)]) << "frame " << n;
            EXPECT_EQ(f().FrameCount, 11);
        }
    }
}

TEST_F(Frames, ThePictureHoldsTheElevenLatestPolygons)
{
    // A small polygon in the middle, so that the places of its corners are not crossed later.
    place({1500, 1500, 1800, 1500, 1800, 1800, 1500, 1800});
    restart();
    // Component 1 is the lowest byte of the colour. The value is saved now because each later
    // frame changes the components.
    const long firstColour = f().Colour[1] + 256L * f().Colour[2] + 65536L * f().Colour[3];
    // A frame draws before it moves, so the outline lies at the placed corners although PolyPoints
    // already holds the next ones.
    EXPECT_EQ(f().Ani.Point(1500, 1500), firstColour);
    EXPECT_EQ(f().Ani.Point(1650, 1500), firstColour) << "a line from corner 0 to corner 1";
    EXPECT_EQ(f().Ani.Point(1500, 1650), firstColour) << "the closing line from corner 3 to corner 0";
    for (int n = 2; n <= 11; ++n) frame();
    EXPECT_EQ(f().Ani.Point(1500, 1500), firstColour) << "still there after eleven frames";
    // In this frame the trail, still at the starting corners, draws its outline in black and only
    // then begins to move.
    frame();
    EXPECT_EQ(f().Ani.Point(1500, 1500), 0) << "erased in black in the twelfth";
    EXPECT_EQ(f().Ani.Point(1650, 1500), 0);
}

TEST_F(Frames, ACornerThatStartsAtZeroFlipsBetweenZeroAndMinusItsStep)
{
    place({0, 1000, 2000, 0, 2000, 2000, 3000, 1000});
    restart();
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        // A position of exactly 0 already counts as the edge. The step 60 turns to -60 and the
        // corner goes to -60; there it turns again and returns to 0, without end.
        EXPECT_EQ(f().PolyPoints[0], n % 2 ? -60 : 0);
        EXPECT_EQ(f().PolyPoints[3], n % 2 ? -100 : 0);
        frame();
    }
}

TEST_F(Frames, CornersTurnAtTheLimitsAfterOvershootingByAtMostOneStep)
{
    place({4505, 1000, 2000, 3290, 4000, 2000, 3000, 1000});
    restart();
    int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    for (int n = 0; n < 2000; ++n) {
        frame();
        for (int k = 0; k < 4; ++k) {
            minX = std::min<int>(minX, f().PolyPoints[2 * k]);
            maxX = std::max<int>(maxX, f().PolyPoints[2 * k]);
            minY = std::min<int>(minY, f().PolyPoints[2 * k + 1]);
            maxY = std::max<int>(maxY, f().PolyPoints[2 * k + 1]);
            // Only the magnitudes agree. The trail meets an edge eleven frames later, so the signs
            // may differ in between.
            EXPECT_EQ(std::abs(f().SpeedX[k]), std::abs(f().SpeedX[4 + k]));
        }
    }
    // The position is tested before the move, so a corner just inside an edge still takes its full
    // step. The largest step is 100 on both axes, which bounds the overshoot.
    EXPECT_GE(minX, -100);
    EXPECT_LE(maxX, f().MaxX + 100);
    EXPECT_GE(minY, -100);
    EXPECT_LE(maxY, f().MaxY + 100);
    EXPECT_GT(maxX, f().MaxX) << "the corners do reach past the limit";
    EXPECT_LT(minX, 1);
}

TEST_F(Frames, EachColourComponentBouncesWithinItsRange)
{
    struct Case {
        qint16 value, step, after, stepAfter;
    };
    // Unlike a corner, a colour tests the sum before storing it: 254 + 3 would be 257, so the step
    // turns and gives 251. The ends themselves are allowed, so 252 + 3 stays at 255 with its step
    // unchanged.
    const Case cases[] = {
        {254, 3, 251, -3}, {1, -2, 3, 2}, {252, 3, 255, 3}, {255, 4, 251, -4},
        {0, -2, 2, 2},     {2, -2, 0, -2}, {100, 4, 104, 4}, {0, 3, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.step));
        for (int i = 1; i <= 3; ++i) {
            f().Colour[i] = c.value;
            f().ColourStep[i] = c.step;
        }
        frame();
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(f().Colour[i], c.after);
            EXPECT_EQ(f().ColourStep[i], c.stepAfter);
        }
    }
    // Over a long run every component stays in range and keeps the magnitude of its step.
    for (int n = 0; n < 1000; ++n) {
        frame();
        for (int i = 1; i <= 3; ++i) {
            ASSERT_GE(f().Colour[i], 0);
            ASSERT_LE(f().Colour[i], 255);
            // The magnitude 3 comes from the last case of the table, whose values this run
            // continues.
            ASSERT_EQ(std::abs(f().ColourStep[i]), 3);
        }
    }
}

TEST_F(Frames, NewLimitsHoldFromTheNextFrame)
{
    place({1000, 1000, 2000, 1000, 2000, 2000, 1000, 2000});
    restart();
    f().Ani.Move(45, 0, 1500, 1200);
    frame();
    // The limits are the box's width and height less 5, read again by the frame: 1500 gives 1495
    // and 1200 gives 1195.
    EXPECT_EQ(f().MaxX, 1495);
    EXPECT_EQ(f().MaxY, 1195);
    // Corner 2 now lies outside, moving outward: it flips between two places outside the box.
    const qint16 x2 = f().PolyPoints[4];
    ASSERT_GT(x2, f().MaxX);
    // Still outside after each move, the corner turns every frame. One step of 100 out and one
    // back cancel, so two frames bring it to the same place.
    frame();
    frame();
    EXPECT_EQ(f().PolyPoints[4], x2);
}

TEST_F(Frames, TheFrameDrawsTheClosedPolygonAndTheRestartClearsTheBox)
{
    place({300, 300, 1200, 300, 1200, 900, 300, 900});
    restart();
    const long c = f().Ani.Point(300, 300);
    EXPECT_NE(c, 0);
    // The middle of each side, the last being the closing side from corner 3 to corner 0.
    for (auto [x, y] : {std::pair{750, 300}, std::pair{1200, 600}, std::pair{750, 900}, std::pair{300, 600}}) EXPECT_EQ(f().Ani.Point(x, y), c);
    EXPECT_EQ(f().Ani.Point(750, 600), 0) << "only the outline";
    // The second polygon lies well away from the first, and a first frame erases nothing. Black at
    // the old corner can therefore only come from clearing the box.
    place({3000, 2000, 3300, 2000, 3300, 2300, 3000, 2300});
    restart();
    EXPECT_EQ(f().Ani.Point(300, 300), 0);
    EXPECT_EQ(f().FrameCount, 1);
}

} // namespace

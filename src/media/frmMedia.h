#pragma once
// The media panel: plays one media file at a time through its player control, either a single file
// ("Load") or the entries of its hidden playlist ("List", or a playlist handed over by the playlist
// editor), with the transport buttons, loop, random play, the position bar, the title line and,
// while an audio file plays, the bouncing-polygon visualisation in place of the video surface.
//
// The panel keeps its state in its controls (the editor writes into them at a hand-over):
//   playlistfile  "0" single file (also at start), "1" playlist
//   plyLIST       the playlist, one full path per entry; its selected entry is the current one
//   MEDlp         loop: "1" on, "0" off
//   medpl         "1" once "Play" was pressed in single-file mode, "0" after "Stop"
//   mediafile     "NO FILE" until the first load, then the file's name or the title line
//   Dialog1       its FileName: the playlist file that "List" opened; empty for a handed-over list
//   randomtrk     random play: 1 on, 0 off
#include "media/LineBox.h"
#include "media/MediaControl.h"
#include "shell/services/common_dialog.h"
#include "shell/services/panel.h"

#include <array>

// Whether the visual switch takes a medium's name for audio: its last characters, upper-cased, are
// ".MP3", ".WAV", ".MID", ".AIF", ".WMA", ".SND", ".M3U", ".AIFC", ".AIFF" or ".AU", exactly.
bool IsAudioName(const QString &name);

class frmMedia : public PanelForm {
public:
    frmMedia();

    // Frames, drawn first so that what they frame lies on top.
    forms::Shape Shape1, Shape2;

    // The picture area: the player's video surface, or the visualisation in its place.
    MediaControl Media1;
    LineBox Ani;

    forms::Label medLoad, Label1, medPREV, medNEXT;
    forms::CheckBox randomtrk;
    forms::Label Label2;
    forms::Label mediafile;
    forms::ListBox plyLIST;
    forms::Label playlistfile, MEDlp, medpl;
    CommonDialog Dialog1;

    forms::Label medPlay, medLoop, medStop, medRW, medPause, medFF;
    forms::Label medTIME;
    forms::PictureBox posper;
    forms::Timer Timer1;
    forms::Timer Anitime;

    // ---- The visualisation's state (lives as long as the panel) ----------------------------
    // Corners as x, y pairs in twips of Ani: x0, y0, x1, y1, x2, y2, x3, y3.
    std::array<qint16, 8> PolyPoints{};
    std::array<qint16, 8> TrailPoints{};
    // Steps per frame: elements 0 to 3 for the polygon's corners, 4 to 7 for the trail's.
    std::array<qint16, 8> SpeedX{};
    std::array<qint16, 8> SpeedY{};
    // Red (1), green (2) and blue (3), each 0 to 255, and their change per frame; element 0 unused.
    std::array<qint16, 4> Colour{};
    std::array<qint16, 4> ColourStep{};
    // The limits of the corners: Ani's width and height less 5 twips.
    qint32 MaxX = 0;
    qint32 MaxY = 0;
    bool TrailOn = false;
    qint16 TrailDelay = 0;  // frames the trail waits before it erases
    qint16 FrameCount = 0;  // frames since the trail was restarted; stops rising at TrailDelay + 1
    qint16 VertexCount = 0; // corners that Dpoly draws

    void Form_Load() override;

    // Loading and track steps.
    void medLoad_Click();
    void Label1_Click();
    void Media1_EndOfStream();
    void medNEXT_Click();
    void medPREV_Click();

    // Transport and the display tick.
    void medPlay_Click();
    void medPause_Click();
    void medStop_Click();
    void medFF_Click();
    void medRW_Click();
    void medLoop_Click();
    void Timer1_Timer();

    // The visualisation. Codes of Calc: 1 initialise, then restart the trail, then a frame;
    // 2 restart the trail, then a frame; any other value a frame alone.
    void Calc(qint16 &code);
    void Dpoly(const std::array<qint16, 8> &points, const long &colour);
    void Anitime_Timer();

    // The hover family.
    void medPlay_MouseMove();
    void medStop_MouseMove();
    void medLoop_MouseMove();
    void medPause_MouseMove();
    void medFF_MouseMove();
    void medRW_MouseMove();
    void medLoad_MouseMove();
    void Label1_MouseMove();
    void medNEXT_MouseMove();
    void medPREV_MouseMove();
    void Form_MouseMove();
    void Ani_MouseMove();
    void Media1_MouseMove();
    void mediafile_MouseMove();
    void medTIME_MouseMove();
    void plyLIST_MouseMove();

private:
    void UpdateVisual();
    void UpdateVisualForTrack();
    void ResetButtonColours();
    void light(forms::Label &button);
    // The visual switch for a name: audio or not, and whether "NO FILE" leaves the player as it is.
    void switchVisual(const QString &name, bool keepPlayerBeforeFirstLoad);
    bool playlistMode() const;
    QString currentEntry() const;
    void titleLine();
};

#include "media/frmMedia.h"

#include "forms/dialogs.h"
#include "media/modTextSearch.h"
#include "runtime/error.h"
#include "runtime/textfile.h"
#include "runtime/texts.h"
#include "shell/services/findinlist.h"
#include "shell/services/services.h"

#include <QLocale>
#include <QTime>
#include <cmath>
#include <exception>

using namespace forms;

namespace {

const QString kNoFile = QStringLiteral("NO FILE");

constexpr long kHighlight = 0x000080; // dark red behind a lit transport button
constexpr long kButtonBack = colors::DarkGrey;

// Runs one step of a handler that skips what fails and goes on with the next step.
template <class Step> void attempt(Step step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// After a failed read: file 1 is closed.
void closeFile1()
{
    try {
        rt::file1().close();
    } catch (const rt::Error &) {
    }
}

// The playing time: the time of day that lies the given seconds after midnight, in the system's
// time format with its seconds (the zone, which a time of day has not, is left out).
QString playingTimeText(qint16 seconds)
{
    const QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    format = format.trimmed();
    return locale.toString(QTime(0, 0).addSecs(seconds), format);
}

// The background of a transport button, lit or at rest. The tick sets it ten times a second; a
// colour that is already there is left alone, so the button is not repainted for nothing.
void highlight(Label &button, bool lit)
{
    const long colour = lit ? kHighlight : kButtonBack;
    if (button.BackColor() != colour) button.setBackColor(colour);
}

// A label button of the panel: centred, bold, orange on dark grey.
void button(Label &l, const QString &caption, int left, int top, int width, int height, double size)
{
    design::labelButton(l, caption, left, top, width, height, size, true, false, kButtonBack);
}

} // namespace

frmMedia::frmMedia()
    : PanelForm(QStringLiteral("frmMedia"), QStringLiteral("Tavimor-MEDIA")), Shape1(*this, QStringLiteral("Shape1"), vbShapeRectangle),
      Shape2(*this, QStringLiteral("Shape2"), vbShapeRectangle), Media1(*this, QStringLiteral("Media1")), Ani(*this, QStringLiteral("Ani")),
      medLoad(*this, QStringLiteral("medLoad")), Label1(*this, QStringLiteral("Label1")), medPREV(*this, QStringLiteral("medPREV")),
      medNEXT(*this, QStringLiteral("medNEXT")), randomtrk(*this, QStringLiteral("randomtrk")), Label2(*this, QStringLiteral("Label2")),
      mediafile(*this, QStringLiteral("mediafile")), plyLIST(*this, QStringLiteral("plyLIST")),
      playlistfile(*this, QStringLiteral("playlistfile")), MEDlp(*this, QStringLiteral("MEDlp")), medpl(*this, QStringLiteral("medpl")),
      Dialog1(QStringLiteral("Dialog1")), medPlay(*this, QStringLiteral("medPlay")), medLoop(*this, QStringLiteral("medLoop")),
      medStop(*this, QStringLiteral("medStop")), medRW(*this, QStringLiteral("medRW")), medPause(*this, QStringLiteral("medPause")),
      medFF(*this, QStringLiteral("medFF")), medTIME(*this, QStringLiteral("medTIME")), posper(*this, QStringLiteral("posper")),
      Timer1(*this, QStringLiteral("Timer1"), 100, true), Anitime(*this, QStringLiteral("Anitime"), 5, false)
{
    Shape1.Move(60, 4080, 1395, 255);
    Shape1.setBorderColor(colors::Grey);
    Shape2.Move(60, 3840, 1395, 255);
    Shape2.setBorderColor(colors::Grey);

    Media1.Move(45, 0, 4530, 3285);
    Media1.setVisible(false);
    Ani.Move(45, 0, 4515, 3300);
    Ani.setBackColor(colors::Black);

    button(medLoad, QStringLiteral("Load"), 60, 3360, 990, 225, 9.75);
    button(Label1, QStringLiteral("List"), 60, 3600, 990, 225, 9.75);
    button(medPREV, QStringLiteral("|<"), 1620, 3660, 570, 225, 9.75);
    button(medNEXT, QStringLiteral(">|"), 4020, 3660, 570, 225, 9.75);

    randomtrk.Move(1080, 3360, 255, 195);
    randomtrk.setCaption(QString());
    randomtrk.setBackColor(colors::Black);
    randomtrk.setForeColor(colors::Grey);
    randomtrk.setFont(QString::fromLatin1(design::kDisplayFont), 6);
    randomtrk.setToolTipText(QStringLiteral("Play a random track in a AVP playlist."));
    design::label(Label2, QStringLiteral("Rnd."), 1080, 3600, 555, 195, colors::Grey, true, 0, vbLeftJustify, 8.25, true);
    design::label(mediafile, kNoFile, 1560, 3960, 2895, 375, colors::Grey, true, 0, vbLeftJustify, 6, true);

    plyLIST.Move(120, 3900, 1275, 165);
    plyLIST.setBackColor(colors::Black);
    plyLIST.setForeColor(colors::Grey);
    plyLIST.setFont(QString::fromLatin1(design::kDisplayFont), 6, true);
    plyLIST.setVisible(false);
    playlistfile.setCaption(QStringLiteral("0"));
    playlistfile.Move(4080, 3900, 1095, 255);
    playlistfile.setVisible(false);
    MEDlp.setCaption(QStringLiteral("0"));
    MEDlp.Move(4200, 4080, 555, 195);
    MEDlp.setVisible(false);
    medpl.setCaption(QStringLiteral("0"));
    medpl.Move(4380, 4080, 735, 255);
    medpl.setVisible(false);

    button(medPlay, QStringLiteral("Play"), 1620, 3360, 930, 270, 11.25);
    button(medLoop, QStringLiteral("Loop"), 2640, 3360, 930, 270, 11.25);
    button(medStop, QStringLiteral("Stop"), 3660, 3360, 930, 270, 11.25);
    button(medRW, QStringLiteral("<<"), 2220, 3660, 630, 225, 9.75);
    button(medPause, QStringLiteral("||"), 2880, 3660, 450, 225, 9.75);
    button(medFF, QStringLiteral(">>"), 3360, 3660, 630, 225, 9.75);
    design::label(medTIME, QStringLiteral("00:00:00"), 60, 4095, 1395, 255, colors::Silver, true, 0, vbCenter, 9, true);
    posper.Move(120, 3900, 1275, 135);
    posper.setBorder(false);
    posper.setBackColor(colors::Black);

    medLoad.Click = [this] { medLoad_Click(); };
    Label1.Click = [this] { Label1_Click(); };
    medNEXT.Click = [this] { medNEXT_Click(); };
    medPREV.Click = [this] { medPREV_Click(); };
    medPlay.Click = [this] { medPlay_Click(); };
    medPause.Click = [this] { medPause_Click(); };
    medStop.Click = [this] { medStop_Click(); };
    medFF.Click = [this] { medFF_Click(); };
    medRW.Click = [this] { medRW_Click(); };
    medLoop.Click = [this] { medLoop_Click(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
    // With nothing loaded and nothing playing the display tick finds the same on every tick (no
    // position, the same highlights, visual and title line) until a click or a hand-over changes
    // something: it rests until then.
    Timer1.setRestsWhile([this] { return Media1->SourcePath().isEmpty() && Media1->PlayerState() == platform::mpStopped; });
    Anitime.Tick = [this] { Anitime_Timer(); };
    // A frame changes only the picture and the figure's own state: the clock and the alarm
    // checker need not look again after each of its frames.
    Anitime.setTicksAreNews(false);
    Media1->EndOfStream = [this](int) { dispatch([this] { Media1_EndOfStream(); }); };

    medPlay.MouseMove = [this](const MouseArgs &) { medPlay_MouseMove(); };
    medStop.MouseMove = [this](const MouseArgs &) { medStop_MouseMove(); };
    medLoop.MouseMove = [this](const MouseArgs &) { medLoop_MouseMove(); };
    medPause.MouseMove = [this](const MouseArgs &) { medPause_MouseMove(); };
    medFF.MouseMove = [this](const MouseArgs &) { medFF_MouseMove(); };
    medRW.MouseMove = [this](const MouseArgs &) { medRW_MouseMove(); };
    medLoad.MouseMove = [this](const MouseArgs &) { medLoad_MouseMove(); };
    Label1.MouseMove = [this](const MouseArgs &) { Label1_MouseMove(); };
    medNEXT.MouseMove = [this](const MouseArgs &) { medNEXT_MouseMove(); };
    medPREV.MouseMove = [this](const MouseArgs &) { medPREV_MouseMove(); };
    MouseMove = [this](const MouseArgs &) { Form_MouseMove(); };
    Ani.MouseMove = [this](const MouseArgs &) { Ani_MouseMove(); };
    Media1.MouseMove = [this](const MouseArgs &) { Media1_MouseMove(); };
    mediafile.MouseMove = [this](const MouseArgs &) { mediafile_MouseMove(); };
    medTIME.MouseMove = [this](const MouseArgs &) { medTIME_MouseMove(); };
    plyLIST.MouseMove = [this](const MouseArgs &) { plyLIST_MouseMove(); };
}

void frmMedia::Form_Load()
{
    attachToMain();
    Media1.setVisible(false);
    Ani.setVisible(false);
    TrailOn = true;
    TrailDelay = 10;
    VertexCount = 4;
    qint16 code = 1;
    Calc(code);
}

bool frmMedia::playlistMode() const { return playlistfile.Caption() == QLatin1String("1"); }

QString frmMedia::currentEntry() const { return SelectedText(plyLIST); }

// ---- Loading --------------------------------------------------------------------------------

void frmMedia::medLoad_Click()
{
    try {
        DialogBracketOpen();
        Media1->setStartOnOpen(true);
        Dialog1.CancelError = true;
        Dialog1.DialogTitle = QStringLiteral("Load Media");
        Dialog1.Filter = QStringLiteral(
            "All supported files |*.dat;*.avi;*.asf;*.asx;*.wav;*.wma;*.wax;*.mpg;*.mpeg;*.m1v;*.mp2;*.mp3;*.mpa;*.mpe;*.mid;*.rmi;"
            "*.qt;*.aif;*.aifc;*.aiff;*.mov;*.au;*.snd;*.m3u|MP3 Files *.mp3|*.mp3|Avi Files *.avi|*.avi|MPEG Movies *.mpg|*.mpg|"
            "Wave Files *.wav|*.wav|Winamp Playlists *.m3u|*.m3u");
        Dialog1.FileName = QString();
        Dialog1.ShowOpen();
        DialogBracketClose();

        // The automatic start plays it; no play call follows.
        Media1->OpenSource(Dialog1.FileName);
        Media1.setVisible(true);
        mediafile.setCaption(FileNameOfPath(Dialog1.FileName));
        playlistfile.setCaption(QStringLiteral("0"));
        UpdateVisual();
    } catch (const rt::Error &e) {
        if (e.number() != rt::err::DialogCancelled) MsgBox(rt::failureText(QStringLiteral("Error loading file - "), e));
        DialogBracketClose();
    }
}

void frmMedia::Label1_Click()
{
    try {
        DialogBracketOpen();
        Media1->setStartOnOpen(true);
        Dialog1.CancelError = true;
        Dialog1.DialogTitle = QStringLiteral("Load audio/video playlist");
        Dialog1.Filter = QStringLiteral("Audio/Video playlists *.avp|*.avp");
        Dialog1.FileName = QString();
        Dialog1.ShowOpen();
        DialogBracketClose();

        // Every line is one entry, an empty one too.
        rt::TextFile &file = rt::file1();
        file.openInput(Dialog1.FileName);
        plyLIST.Clear();
        while (!file.atEnd()) plyLIST.AddItem(file.lineInput());
        file.close();

        Media1.setVisible(true);
        mediafile.setCaption(FileNameOfPath(Dialog1.FileName));
        playlistfile.setCaption(QStringLiteral("1"));
        if (plyLIST.ListCount() == 0) {
            MsgBox(QStringLiteral("There are no files to play!"), vbCritical + vbOKOnly);
            return;
        }
        plyLIST.setListIndex(0);
        if (randomtrk.Value() == 1) {
            // The automatic start plays the pick; the display tick runs the visual switch.
            PickRandomEntry(plyLIST);
            Media1->setSourcePath(currentEntry());
        } else if (!currentEntry().isEmpty()) {
            Media1->setSourcePath(currentEntry());
            Media1->StartPlayback();
            UpdateVisual();
        }
    } catch (const rt::Error &e) {
        if (e.number() != rt::err::DialogCancelled) MsgBox(rt::failureText(QStringLiteral("Error loading file - "), e));
        closeFile1();
        DialogBracketClose();
    }
}

// ---- End of a file and the track steps ------------------------------------------------------

void frmMedia::Media1_EndOfStream()
{
    // A single file loops through the display tick instead.
    if (!playlistMode()) return;

    // The first rule that applies acts; a failing step is skipped.
    bool loopAgain = false;
    attempt([&] { loopAgain = MEDlp.Caption() == QLatin1String("1") && Media1->PlayerState() == platform::mpStopped; });
    if (loopAgain) {
        attempt([&] { Media1->StartPlayback(); });
        return;
    }
    if (randomtrk.Value() == 1) {
        attempt([&] { PickRandomEntry(plyLIST); });
        attempt([&] { Media1->setSourcePath(currentEntry()); });
        return;
    }
    // Also when no entry is selected (-1): the first one comes next.
    if (plyLIST.ListIndex() < plyLIST.ListCount() - 1) {
        attempt([&] { plyLIST.setListIndex(plyLIST.ListIndex() + 1); });
        attempt([&] { Media1->setSourcePath(currentEntry()); });
        attempt([&] { Media1->StartPlayback(); });
    }
    // Otherwise the last entry has ended: playback stays stopped.
}

void frmMedia::medNEXT_Click()
{
    if (!playlistMode()) {
        attempt([&] { Media1->NextEntry(); });
        return;
    }
    // No play call: the automatic start plays the new path. Past the last entry the selection
    // cannot move, so the last entry starts over.
    if (randomtrk.Value() == 1)
        attempt([&] { PickRandomEntry(plyLIST); });
    else
        attempt([&] { plyLIST.setListIndex(plyLIST.ListIndex() + 1); });
    attempt([&] { Media1->setSourcePath(currentEntry()); });
}

void frmMedia::medPREV_Click()
{
    if (!playlistMode()) {
        attempt([&] { Media1->PreviousEntry(); });
        return;
    }
    // Before the first entry nothing is selected and the empty path goes to the player.
    if (randomtrk.Value() == 1)
        attempt([&] { PickRandomEntry(plyLIST); });
    else
        attempt([&] { plyLIST.setListIndex(plyLIST.ListIndex() - 1); });
    attempt([&] { Media1->setSourcePath(currentEntry()); });
}

// ---- Transport ------------------------------------------------------------------------------

void frmMedia::medPlay_Click()
{
    try {
        if (!playlistMode()) {
            Media1->StartPlayback();
            medpl.setCaption(QStringLiteral("1"));
            return;
        }
        if (plyLIST.ListCount() == 0) {
            MsgBox(QStringLiteral("There are no files to play!"), vbCritical + vbOKOnly);
            return;
        }
        if (currentEntry().isEmpty()) return;
        if (Media1->PlayerState() == platform::mpPaused) {
            Media1->StartPlayback();
            return;
        }
        if (randomtrk.Value() == 1) PickRandomEntry(plyLIST);
        // A playing or stopped entry starts again from its beginning.
        Media1->setSourcePath(currentEntry());
        Media1->StartPlayback();
    } catch (const rt::Error &e) {
        MsgBox(rt::failureText(QStringLiteral("Error playing file - "), e));
    }
}

void frmMedia::medPause_Click()
{
    attempt([&] { Media1->PausePlayback(); });
}

void frmMedia::medStop_Click()
{
    try {
        if (mediafile.Caption() == kNoFile) return; // nothing was ever loaded
        Media1->StopPlayback();
        Media1->setPlayPosition(0);
        medpl.setCaption(QStringLiteral("0"));
    } catch (const rt::Error &e) {
        MsgBox(rt::failureText(QStringLiteral("Error stopping file - "), e));
    }
}

void frmMedia::medFF_Click()
{
    attempt([&] { Media1->setPlayPosition(Media1->PlayPosition() + 5); });
}

void frmMedia::medRW_Click()
{
    attempt([&] { Media1->setPlayPosition(Media1->PlayPosition() - 5); });
}

void frmMedia::medLoop_Click()
{
    try {
        if (MEDlp.Caption() == QLatin1String("0")) {
            MEDlp.setCaption(QStringLiteral("1"));
            medLoop.setBackColor(kHighlight);
        } else {
            MEDlp.setCaption(QStringLiteral("0"));
            medLoop.setBackColor(kButtonBack);
        }
    } catch (const rt::Error &e) {
        MsgBox(rt::failureText(QStringLiteral("Error while looping file - "), e));
    }
}

// ---- The display tick -----------------------------------------------------------------------

void frmMedia::Timer1_Timer()
{
    UpdateVisual();

    // From here on a failing step is skipped.
    bool moved = false;
    double position = 0;
    attempt([&] {
        position = Media1->PlayPosition();
        moved = position > 0;
    });
    if (moved) {
        // Whole seconds as 16-bit numbers: past 32767 s neither the time nor the bar follows.
        attempt([&] { medTIME.setCaption(playingTimeText(rt::toInt16(std::trunc(position)))); });
        attempt([&] { DrawProgressBar(posper, rt::toInt16(position), Media1->MediaLength()); });
    }
    // A single file that "Play" started plays again each time it has ended.
    attempt([&] {
        if (MEDlp.Caption() == QLatin1String("1") && medpl.Caption() == QLatin1String("1") &&
            Media1->PlayerState() == platform::mpStopped)
            Media1->StartPlayback();
    });
    attempt([&] { highlight(medPlay, Media1->PlayerState() == platform::mpPlaying); });
    attempt([&] { highlight(medPause, Media1->PlayerState() == platform::mpPaused); });
    attempt([&] { highlight(medStop, Media1->PlayerState() == platform::mpStopped); });
    if (playlistMode()) attempt([&] { titleLine(); });
}

void frmMedia::titleLine()
{
    const QString track = FileNameOfPath(currentEntry()) + QStringLiteral(" (") + QString::number(plyLIST.ListIndex() + 1) +
                          QStringLiteral(" of ") + QString::number(plyLIST.ListCount()) + QStringLiteral(")");
    if (Dialog1.FileName.isEmpty())
        mediafile.setCaption(QStringLiteral("TRANSFERED PLAYLIST - ") + track); // a handed-over list
    else
        mediafile.setCaption(FileNameOfPath(Dialog1.FileName) + QStringLiteral(" - ") + track);
}

// ---- The hover family -----------------------------------------------------------------------

void frmMedia::ResetButtonColours()
{
    for (Label *l : {&medPlay, &medStop, &medLoop, &medPause, &medFF, &medRW, &medLoad, &medNEXT, &medPREV, &Label1})
        l->setForeColor(colors::Orange);
}

void frmMedia::light(Label &b)
{
    ResetButtonColours();
    b.setForeColor(colors::Yellow);
}

void frmMedia::medPlay_MouseMove() { light(medPlay); }
void frmMedia::medStop_MouseMove() { light(medStop); }
void frmMedia::medLoop_MouseMove() { light(medLoop); }
void frmMedia::medPause_MouseMove() { light(medPause); }
void frmMedia::medFF_MouseMove() { light(medFF); }
void frmMedia::medRW_MouseMove() { light(medRW); }
void frmMedia::medLoad_MouseMove() { light(medLoad); }
void frmMedia::Label1_MouseMove() { light(Label1); }
void frmMedia::medNEXT_MouseMove() { light(medNEXT); }
void frmMedia::medPREV_MouseMove() { light(medPREV); }
void frmMedia::Form_MouseMove() { ResetButtonColours(); }
void frmMedia::Ani_MouseMove() { ResetButtonColours(); }
void frmMedia::Media1_MouseMove() { ResetButtonColours(); }
void frmMedia::mediafile_MouseMove() { ResetButtonColours(); }
void frmMedia::medTIME_MouseMove() { ResetButtonColours(); }
void frmMedia::plyLIST_MouseMove() { ResetButtonColours(); }

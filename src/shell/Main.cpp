/*
 * Builds the main window, connects its controls to their handlers, loads its starting state and
 * switches between the pages. The constructor places the controls and attaches the handlers last;
 * Form_Load() then fills in what depends on the clock, the alarm file and the other panels. Page
 * clicks meet in one routine that hides the other panels, records the page's code in the hidden
 * label WhichButton and shows the chosen panel. A timer keeps the date and time labels current.
 */
#include "shell/Main.h"

#include "alarm/frmAlarmConfig.h"
#include "forms/dialogs.h"
#include "forms/units.h"
#include "media/frmMedia.h"
#include "panels/frmFavs.h"
#include "panels/frmMemo.h"
#include "panels/frmNotes.h"
#include "media/frmPlaylist.h"
#include "panels/frmProgs.h"
#include "platform/services.h"
#include "runtime/clock.h"
#include "runtime/error.h"
#include "runtime/textfile.h"
#include "runtime/texts.h"
#include "shell/services/panel.h"
#include "shell/services/services.h"
#include "shell/version.h"
#include "shell/window_shape.h"

#include <QImage>
#include <QVariant>
#include <limits>

using namespace forms;

namespace {
const QString kDragTip = QStringLiteral("Click and drag to move window");

// Gives the panels one function type, so that pages can pass them around as plain pointers. The
// panel itself is fetched only when such a pointer is called.
template <class T> Form &panel() { return get<T>(); }

// A line of Alarm.dat read as a value whose type follows its content: blanks around it do not
// count, and a line with nothing on it is an empty value, which counts as 0.
QVariant settingValue(const QString &line)
{
    // The invalid QVariant matters: toInt16() takes it as 0, while an empty string would throw
    // TypeMismatch. A line such as " 1 " becomes the text "1" and is converted later.
    const QString value = line.trimmed();
    return value.isEmpty() ? QVariant() : QVariant(value);
}
} // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// Picture1 must therefore be declared before MainCaption, and Picture2 before comCom, since each
// is passed to the other as its parent.
Main::Main()
    : Form(QStringLiteral("Main")),
      Picture1(*this, QStringLiteral("Picture1")), MainCaption(Picture1, QStringLiteral("MainCaption")),
      Shape4(*this, QStringLiteral("Shape4"), vbShapeCircle), Shape1(*this, QStringLiteral("Shape1"), vbShapeRectangle),
      Shape5(*this, QStringLiteral("Shape5"), vbShapeCircle), Shape2(*this, QStringLiteral("Shape2"), vbShapeCircle),
      Shape3(*this, QStringLiteral("Shape3"), vbShapeCircle),
      mnuNotes(*this, QStringLiteral("mnuNotes")), mnuMemo(*this, QStringLiteral("mnuMemo")),
      mnuProgs(*this, QStringLiteral("mnuProgs")), mnuFavs(*this, QStringLiteral("mnuFavs")),
      mnuMedia(*this, QStringLiteral("mnuMedia")), mnuPLAY(*this, QStringLiteral("mnuPLAY")),
      Alarmbut(*this, QStringLiteral("Alarmbut")), lExit(*this, QStringLiteral("lExit")),
      Datelbl(*this, QStringLiteral("Datelbl")), Timelbl(*this, QStringLiteral("Timelbl")), ver1(*this, QStringLiteral("ver1")),
      ontop(*this, QStringLiteral("ontop")), Label2(*this, QStringLiteral("Label2")), Label1(*this, QStringLiteral("Label1")),
      WhichButton(*this, QStringLiteral("WhichButton")),
      maintxt(*this, QStringLiteral("maintxt")), MemoMess(*this, QStringLiteral("MemoMess")),
      Line1(*this, QStringLiteral("Line1"), 5280, 1200, 5280, 5400, colors::Grey),
      Line2(*this, QStringLiteral("Line2"), 2880, 3240, 5265, 3240, colors::Grey),
      comREG(*this, QStringLiteral("comREG")), comDOS(*this, QStringLiteral("comDOS")), comIP(*this, QStringLiteral("comIP")),
      comVolume(*this, QStringLiteral("comVolume")), comControl(*this, QStringLiteral("comControl")),
      comExplore(*this, QStringLiteral("comExplore")), comDosEdit(*this, QStringLiteral("comDosEdit")),
      comCALC(*this, QStringLiteral("comCALC")), comCD(*this, QStringLiteral("comCD")),
      Label5(*this, QStringLiteral("Label5")), Shape9(*this, QStringLiteral("Shape9"), vbShapeRectangle),
      netSearch(*this, QStringLiteral("netSearch")),
      searchtype0(*this, QStringLiteral("searchtype"), 0), searchtype1(*this, QStringLiteral("searchtype"), 1),
      Gosearch(*this, QStringLiteral("Gosearch")), Escaped(*this, QStringLiteral("Escaped")),
      Picture2(*this, QStringLiteral("Picture2")), comCom(Picture2, QStringLiteral("comCom")),
      Blank(*this, QStringLiteral("Blank")),
      Shape6(*this, QStringLiteral("Shape6"), vbShapeCircle), Shape8(*this, QStringLiteral("Shape8"), vbShapeRectangle),
      Shape7(*this, QStringLiteral("Shape7"), vbShapeCircle),
      aboutshow(*this, QStringLiteral("aboutshow")), Label3(*this, QStringLiteral("Label3")),
      snd(*this, QStringLiteral("snd")), VolumeCtrl(*this, QStringLiteral("VolumeCtrl")), Vol(*this, QStringLiteral("Vol")),
      Min(*this, QStringLiteral("Min")),
      AlarmTimer(*this, QStringLiteral("AlarmTimer"), 10)
{
    // The window itself.
    setCaption(QStringLiteral("Tavimor"));
    setBorderStyle(vbBSNone);
    // A control box without buttons: the user's close request reaches the window and asks, as "X"
    // does (Form_QueryUnload).
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(true);
    setStartUpPosition(vbStartUpManual);
    setBackColor(colors::White);
    // Only the size lasts: Form_Load() replaces the position when it centres the window.
    Move(0, 0, 7920, 6045);
    // The conversion drops the alpha channel, so the skin is opaque. The icon keeps its own
    // format.
    setPicture(QImage(QStringLiteral(":/images/skin.png")).convertToFormat(QImage::Format_RGB888));
    setIcon(QImage(QStringLiteral(":/images/icon.png")));
    setTag(QStringLiteral("Tavimor"));

    // Title strip.
    Picture1.Move(2685, 225, 5010, 510);
    Picture1.setBackColor(colors::Black);
    Picture1.setBorder(false);
    Picture1.setAutoSize(true);
    Picture1.setPicture(QImage(QStringLiteral(":/images/title.png")));
    Picture1.setToolTipText(kDragTip);
    design::label(MainCaption, QStringLiteral("Tavimor - Command"), 165, 60, 4635, 375, colors::Grey, true, 0, vbLeftJustify,
                  15.75, false);
    MainCaption.setToolTipText(kDragTip);

    // Filled black shapes give the dark bars their curved ends.
    struct Deco {
        // A reference, so that copying the entries into the list below still leaves them acting on
        // the window's own shapes.
        Shape &s;
        int l, t, w, h;
    };
    // The ovals overlap the bars they round off. Shape1 runs from 2940 to 7275, while Shape4 ends
    // at 3075 and Shape5 starts at 7140, which is 135 units of overlap at each end. Shape2 and
    // Shape3 do the same for the upright strip Picture2, with 195 units each. Moving a bar means
    // moving its ovals too.
    for (const Deco &d : {Deco{Shape4, 2760, 780, 315, 195}, Deco{Shape1, 2940, 780, 4335, 195}, Deco{Shape5, 7140, 780, 315, 195},
                          Deco{Shape2, 2340, 1320, 255, 435}, Deco{Shape3, 2340, 4740, 255, 435},
                          Deco{Shape6, 2790, 5490, 315, 285}, Deco{Shape7, 7020, 5535, 315, 240}}) {
        d.s.Move(d.l, d.t, d.w, d.h);
        d.s.setFill(vbFSSolid, colors::Black);
        d.s.setBorderColor(colors::Black);
    }
    Shape8.Move(6660, 5535, 555, 240);
    Shape8.setBackOpaque(true, colors::Black);
    Shape8.setBorderColor(colors::Black);

    // Page labels.
    struct Page {
        Label &l;
        const char *caption;
        int top, height;
    };
    // The rows are 420 units apart down to Playlist at 3780; Alarm follows after 480.
    for (const Page &p : {Page{mnuNotes, "Notes", 1680, 330}, Page{mnuMemo, "Memo", 2100, 330}, Page{mnuProgs, "Progs", 2520, 330},
                          Page{mnuFavs, "Favs", 2940, 330}, Page{mnuMedia, "Media", 3360, 330},
                          Page{mnuPLAY, "Playlist", 3780, 345}, Page{Alarmbut, "Alarm", 4260, 330}})
        design::labelButton(p.l, QString::fromLatin1(p.caption), 480, p.top, 1710, p.height, 14.25, true, false, colors::Black);
    design::labelButton(lExit, QStringLiteral("Hide"), 480, 4680, 1710, 270, 11.25, true, false, colors::Black);
    lExit.setToolTipText(QStringLiteral("Hide the program in the systray"));

    // Clock bar, version, credit line, "On top?".
    design::label(Datelbl, QStringLiteral("Date"), 3000, 780, 2235, 195, colors::Grey, false, colors::Black, vbLeftJustify, 8.25, true);
    // This text and the date beside it are placeholders until the first tick of AlarmTimer.
    design::label(Timelbl, QStringLiteral("Time"), 5340, 780, 1875, 195, colors::Grey, false, colors::Black, vbRightJustify, 8.25, true);
    design::label(ver1, QStringLiteral("Version"), 480, 900, 1695, 195, colors::DarkGrey, true, 0, vbCenter, 8.25, true);
    design::label(Label1, QStringLiteral("Tavimor - a desktop companion"), 750, 5805, 6615, 210, colors::DarkGrey, true, 0, vbCenter, 9,
                  true);
    // The box is only 195 units wide, so the readable text comes from Label2 beside it. Label2 has
    // its own click handler, which does not change the box.
    ontop.Move(780, 1380, 195, 195);
    ontop.setCaption(QStringLiteral("Ontop?"));
    ontop.setBackColor(colors::Black);
    design::label(Label2, QStringLiteral("On top?"), 1020, 1380, 975, 195, colors::Black, true, 0, vbLeftJustify, 8.25, true);
    // Holds the code of the open page as text and is never shown. "0" is the command page, which
    // matches the start state, where Blank is hidden.
    WhichButton.setCaption(QStringLiteral("0"));
    WhichButton.Move(840, 5580, 795, 195);
    WhichButton.setVisible(false);

    // Command page: start line, memo count, launchers and the web search.
    design::label(maintxt, QStringLiteral("Main Text"), 2835, 1320, 2355, 510, colors::Grey, true, 0, vbLeftJustify, 8.25, true);
    maintxt.setWordWrap(true);
    design::label(MemoMess, QStringLiteral("Messages"), 2880, 1800, 2235, 1215, colors::Grey, true, 0, vbLeftJustify, 8.25, true);
    MemoMess.setWordWrap(true);
    struct Launcher {
        Label &l;
        const char *caption;
        int top;
    };
    // Most rows are about 420 apart. The wider steps of 585 after Volume and after Dos Editor
    // divide the launchers into groups of four, three and two.
    for (const Launcher &l : {Launcher{comREG, "Registry", 1350}, Launcher{comDOS, "Dos Prompt", 1770},
                              Launcher{comIP, "IP Address", 2205}, Launcher{comVolume, "Volume", 2610},
                              Launcher{comControl, "Control Pnl.", 3195}, Launcher{comExplore, "Explorer", 3600},
                              Launcher{comDosEdit, "Dos Editor", 4005}, Launcher{comCALC, "Calculator", 4590},
                              Launcher{comCD, "CD Player", 4995}})
        design::labelButton(l.l, QString::fromLatin1(l.caption), 5355, l.top, 2010, 285, 11.25, false, false, colors::DarkGrey);
    design::label(Label5, QStringLiteral("Net Search"), 2880, 3375, 2250, 330, colors::Orange, false, colors::Black, vbCenter, 12, true);
    // Draws the frame of the search box, whose own border is off. It stands 45 units outside
    // netSearch on each side, so the two have to be moved and sized together.
    Shape9.Move(2835, 3780, 2355, 330);
    Shape9.setBorderColor(colors::Grey);
    netSearch.Move(2880, 3825, 2265, 240);
    netSearch.setBackColor(colors::Black);
    netSearch.setForeColor(colors::Grey);
    netSearch.setBorder(false);
    netSearch.setFont(QString::fromLatin1(design::kDisplayFont), 8.25, true);
    // Both option buttons carry the name "searchtype" and are told apart by their index, 0 or 1.
    searchtype0.Move(2880, 4230, 1590, 240);
    searchtype0.setCaption(QStringLiteral("Yahoo!"));
    searchtype0.setFont(QString::fromLatin1(design::kDisplayFont), 8.25, true);
    searchtype1.Move(2880, 4590, 2085, 240);
    searchtype1.setCaption(QStringLiteral("Crack search"));
    searchtype1.setFont(QString::fromLatin1(design::kDisplayFont), 8.25, false);
    for (OptionButton *o : {&searchtype0, &searchtype1}) {
        o->setBackColor(colors::Black);
        o->setForeColor(colors::Orange);
    }
    design::labelButton(Gosearch, QStringLiteral("GO"), 3105, 4995, 1710, 285, 12, true, false, colors::DarkGrey);
    Gosearch.setEnabled(false);
    Escaped.Move(360, 5265, 2265, 255);
    Escaped.setVisible(false);

    // The command strip and the panel area's backing.
    Picture2.Move(2340, 1560, 255, 3375);
    Picture2.setBackColor(colors::Black);
    Picture2.setBorder(false);
    design::labelButton(comCom, QStringLiteral("C O M M A N D"), 0, 540, 255, 2355, 8.25, true);
    // The caption has a space between its letters, so wrapping in a label only 255 units wide can
    // set them one below the other.
    comCom.setWordWrap(true);
    // The area spans 2805 to 7440 across and 1140 to 5415 down, which takes in the command page's
    // texts, launchers and search controls. openPage() shows it under a panel and hides it for the
    // command page.
    Blank.Move(2805, 1140, 4635, 4275);
    Blank.setBackColor(colors::Black);
    Blank.setBorder(false);
    Blank.setVisible(false);

    // Bottom row.
    design::label(aboutshow, QStringLiteral("?"), 180, 5580, 390, 330, colors::Grey, true, 0, vbCenter, 12, true);
    aboutshow.setToolTipText(QStringLiteral("About"));
    design::labelButton(Label3, QStringLiteral("?"), 495, 5580, 390, 330, 12, true);
    Label3.setToolTipText(QStringLiteral("Help"));
    snd.Move(2970, 5580, 195, 195);
    snd.setCaption(QStringLiteral("Check1"));
    snd.setBackColor(colors::Black);
    snd.setToolTipText(QStringLiteral("Mute sound from media player?"));
    VolumeCtrl.Move(3150, 5580, 3525, 195);
    // Form_Load() adds 5000 to the player's level to get the bar's value, so levels from -5000 to
    // 0 fill this range and -2650 would stand at 2350.
    VolumeCtrl.setRange(0, 5000);
    VolumeCtrl.setSmallChange(10);
    VolumeCtrl.setLargeChange(40);
    VolumeCtrl.setValue(2350);
    // A placeholder: it stays until Form_Load() reaches its volume step.
    design::label(Vol, QStringLiteral("94"), 6705, 5580, 600, 195, colors::WindowText, true, 0, vbLeftJustify, 6, false);
    design::label(Min, QStringLiteral("X"), 7380, 5580, 390, 330, colors::Grey, true, 0, vbCenter, 12, true);
    Min.setToolTipText(QStringLiteral("Exit program"));

    // Comes after the layout, so that the values set above, such as the volume bar's, do not run
    // this window's handlers.
    wireEvents();
}

void Main::wireEvents()
{
    // The handlers hold this and pointers to member controls, so they are valid only while this
    // object exists at the same address.
    mnuNotes.Click = [this] { mnuNotes_Click(); };
    mnuProgs.Click = [this] { mnuProgs_Click(); };
    mnuMemo.Click = [this] { mnuMemo_Click(); };
    mnuFavs.Click = [this] { mnuFavs_Click(); };
    mnuMedia.Click = [this] { mnuMedia_Click(); };
    Alarmbut.Click = [this] { Alarmbut_Click(); };
    mnuPLAY.Click = [this] { mnuPLAY_Click(); };
    comCom.Click = [this] { comCom_Click(); };
    Picture2.Click = [this] { Picture2_Click(); };
    ontop.Click = [this] { ontop_Click(); };
    AlarmTimer.Tick = [this] { AlarmTimer_Timer(); };
    // The labels show the time of day in whole seconds: the timer wakes as the second changes.
    AlarmTimer.setFollowsSecond(true);

    // Hover: a label button lights yellow until another of the window's hover handlers resets it.
    for (Label *l : {&mnuNotes, &mnuMemo, &mnuProgs, &mnuFavs, &mnuMedia, &mnuPLAY, &Alarmbut, &comCom})
        l->MouseMove = [this, l](const MouseArgs &) { light(*l); };
    // The strip is longer than the label inside it: 3375 units against 2355. Hovering beside the
    // text lights the label too, as a click there opens the same page.
    Picture2.MouseMove = [this](const MouseArgs &) { light(comCom); };
    // The list type is written out because the controls have different classes, from which the
    // compiler could not deduce a common pointer type.
    for (Control *c : std::initializer_list<Control *>{&Blank, &Label1, &maintxt, &MemoMess})
        c->MouseMove = [this](const MouseArgs &) { ResetMenuColours(); };

    // Labels that are no buttons: a click only shows the active panel again.
    Label2.Click = [this] { Label2_Click(); };
    Datelbl.Click = [this] { Datelbl_Click(); };
    Timelbl.Click = [this] { Timelbl_Click(); };
    ver1.Click = [this] { ver1_Click(); };
    Label1.Click = [this] { Label1_Click(); };
    // Without an object in front, Click and MouseMove are the window's own events.
    Click = [this] { Form_Click(); };
    MouseMove = [this](const MouseArgs &a) { Form_MouseMove(a); };

    wireWindowEvents();
    wireCommandEvents();
    wireAboutEvents();
    wireVolumeEvents();
}

void Main::light(Label &l)
{
    // The reset must come first: the labels that light up are in its list, so the other order
    // would turn the new one orange again at once.
    ResetMenuColours();
    l.setForeColor(colors::Yellow);
}

void Main::ResetMenuColours()
{
    // A label passed to light() has to be in this list or it would stay yellow. The two set below
    // are apart because their resting colour is grey.
    for (Label *l : {&mnuNotes, &mnuProgs, &mnuMemo, &lExit, &mnuFavs, &mnuMedia, &Alarmbut, &mnuPLAY, &comCD, &comCALC, &Label3,
                     &comCom, &comREG, &comIP, &comDOS, &comControl, &comExplore, &comDosEdit, &comVolume, &Gosearch})
        l->setForeColor(colors::Orange);
    aboutshow.setForeColor(colors::Grey);
    Min.setForeColor(colors::Grey);
}

// ---- Loading --------------------------------------------------------------------------------

void Main::Form_Load()
{
    // 1. Centre the window on the screen.
    setTop(int(float(Screen::Height()) / 2.0f - float(Height()) / 2.0f));
    // The fraction is cut off, not rounded: a screen width of 15375 gives 7687.5 - 3960 = 3727.5,
    // so 3727. A screen narrower than the window gives a negative position.
    setLeft(int(float(Screen::Width()) / 2.0f - float(Width()) / 2.0f));
    // 2. The first search provider.
    searchtype(0).setValue(true);
    // 3. The start line.
    const QDateTime now = rt::now();
    // Date and time come from one reading of the clock, so they cannot fall on different sides of
    // midnight.
    maintxt.setCaption(QStringLiteral("Tavimor loaded at ") + rt::dateText(now.date()) + QStringLiteral(" - ") +
                       rt::timeText(now.time()));
    // 4. The memo count; this first reference loads the memo panel, hidden.
    const qint16 memos = qint16(get<frmMemo>().File1.ListCount());
    MemoMess.setCaption(MemoCountMessage(memos));
    // 5. The version label.
    ver1.setCaption(QStringLiteral("V") + app::versionText());
    // 6, 7. The window's outline and the notification-area icon.
    ShapeWindow();
    // The steps up to here stand outside the try block, so an Error thrown by them is not turned
    // into the loading message.
    SetTrayIcon();

    // 8. From here on a failure ends the loading with one message.
    try {
        // 9. The alarm settings.
        rt::TextFile &file = rt::file1();
        // The folder text must end with its separator, as the name is simply appended. A missing
        // file is an Error like the others and ends in the message below.
        file.openInput(GetAppFolder() + QStringLiteral("Alarm.dat"));
        // One value per line, unsplit: a comma or a leading double quote belongs to the value.
        const QString hour = file.lineInput();
        // The order of the reads is the file format: hour, minutes, AM/PM, then the three
        // switches. With fewer than six lines lineInput() throws InputPastEndOfFile.
        const QString minutes = file.lineInput();
        const QString ampm = file.lineInput();
        const QVariant on = settingValue(file.lineInput());
        const QVariant notify = settingValue(file.lineInput());
        const QVariant shutDown = settingValue(file.lineInput());
        // File number 1 is shared by the whole program, so it must be free before step 10, whose
        // check boxes can save the settings.
        file.close();
        // 10. Into the alarm settings panel; this first reference loads it, hidden, and starts its
        // checker. A check box whose value changes saves the file at once.
        frmAlarmConfig &alarm = get<frmAlarmConfig>();
        // The three texts go in before the check boxes, so that a save started by a box finds them
        // already in the panel.
        alarm.AlarmHOUR.setText(hour);
        alarm.AlarmMIN.setText(minutes);
        alarm.AMPM.setText(ampm);
        // Each switch is converted just before it is set. A text such as "abc" throws TypeMismatch
        // here and leaves the switches after it untouched.
        alarm.Check1.setValue(rt::toInt16(on));
        alarm.AlarmOrig.setValue(rt::toInt16(notify));
        alarm.AlarmShut.setValue(rt::toInt16(shutDown));
        // 11. The player's volume; this first reference loads the media panel, hidden.
        const qint32 level = get<frmMedia>().Media1->VolumeLevel();
        // Added in 64 bits, because a level near the 32-bit limit would overflow. The narrower
        // limit follows in toInt16(): a level of 0 gives 5000, while 30000 gives 35000 and throws
        // Overflow.
        const qint64 sum = qint64(level) + 5000;
        if (sum > std::numeric_limits<qint32>::max() || sum < std::numeric_limits<qint32>::min()) throw rt::Error(rt::err::Overflow);
        VolumeCtrl.setValue(rt::toInt16(double(sum)));
        // 12. The volume label.
        Vol.setForeColor(VolumeColour(VolumeCtrl.Value()));
        Vol.setCaption(VolumeCaption(VolumeCtrl.Value()));
        // 13. The start sound.
        PlaySoundFile(QStringLiteral("Beep.wav"));
    } catch (const rt::Error &e) {
        MsgBox(rt::failureText(QStringLiteral("Error loading alarm data - "), e));
        // A missing line throws while the file is still open, and the next open of file number 1
        // would then fail with FileAlreadyOpen. If it is already closed, close() does nothing.
        // What the steps before the failure have set stays in place.
        try {
            rt::file1().close();
        } catch (const rt::Error &) {
        }
    }
}

long Main::VolumeColour(int barValue)
{
    // Red grows with the bar while green stays full: 0 gives pure green, 2350 gives red 235, and
    // from 2550 on the cap of 255 leaves plain yellow.
    const double red = std::min(rt::roundHalfEven(barValue / 10.0), 255.0);
    return rgb(int(red), 255, 0);
}

QString Main::VolumeCaption(int barValue)
{
    // Whole-number division: 2350 gives "47 %", 5000 gives "100 %", and values below 50 give "0
    // %".
    return QString::number(barValue / 50) + QStringLiteral(" %");
}

void Main::Form_QueryUnload(int &cancel, int unloadMode)
{
    // Alt+F4 or the window manager's close is the "X": the question, and on yes the whole exit.
    if (unloadMode != vbFormControlMenu) return;
    // Cancelling first keeps the window open while Min_Click() asks. An unload for another reason
    // has already returned above and goes on without a question.
    cancel = 1;
    Min_Click();
}

void Main::Form_Unload(int &cancel)
{
    (void)cancel;
    RemoveTrayIcon();
}

void Main::Form_Terminate()
{
    // Form_Unload() removes the icon too, so RemoveTrayIcon() has to accept being called when the
    // icon is already gone.
    RemoveTrayIcon();
}

// ---- Pages ----------------------------------------------------------------------------------

// Opens a page: the title strip, the panel area's backing (shown only under a panel), the other
// panels hidden in the page's order (each loaded first if it is not loaded), the page's code, its
// panel and the button sound. The command page has no panel of its own.
void Main::openPage(const QString &title, const QString &code, Form &(*shown)(), const std::vector<Form &(*)()> &hidden)
{
    MainCaption.setCaption(title);
    Blank.setVisible(shown != nullptr);
    // The old panels go before the new one appears, so two are not shown together. Calling the
    // pointer fetches the panel, so the list also sets the order in which panels not yet loaded
    // are created.
    for (auto panelOf : hidden) panelOf().Hide();
    // Recorded before the panel is shown, so code that runs during Show() already finds the new
    // page's code.
    WhichButton.setCaption(code);
    if (shown) shown().Show();
    PlaySoundFile(QStringLiteral("Button.wav"));
}

void Main::mnuNotes_Click()
{
    // The list names the six panels other than the page's own. A new panel has to be added to the
    // list of each other page, or it would stay visible when that page opens.
    openPage(QStringLiteral("Tavimor - Notes"), QStringLiteral("1"), panel<frmNotes>,
             {panel<frmMemo>, panel<frmProgs>, panel<frmFavs>, panel<frmMedia>, panel<frmAlarmConfig>, panel<frmPlaylist>});
}

void Main::mnuProgs_Click()
{
    openPage(QStringLiteral("Tavimor - Programs"), QStringLiteral("2"), panel<frmProgs>,
             {panel<frmMemo>, panel<frmNotes>, panel<frmFavs>, panel<frmMedia>, panel<frmAlarmConfig>, panel<frmPlaylist>});
}

void Main::mnuMemo_Click()
{
    // Codes do not follow the order of the labels in the window: Memo stands second but is page 3,
    // and Progs stands third but is page 2.
    openPage(QStringLiteral("Tavimor - Memo"), QStringLiteral("3"), panel<frmMemo>,
             {panel<frmNotes>, panel<frmProgs>, panel<frmFavs>, panel<frmMedia>, panel<frmAlarmConfig>, panel<frmPlaylist>});
}

void Main::mnuFavs_Click()
{
    openPage(QStringLiteral("Tavimor - Directories"), QStringLiteral("4"), panel<frmFavs>,
             {panel<frmMemo>, panel<frmProgs>, panel<frmNotes>, panel<frmMedia>, panel<frmAlarmConfig>, panel<frmPlaylist>});
}

void Main::mnuMedia_Click()
{
    openPage(QStringLiteral("Tavimor - Media"), QStringLiteral("5"), panel<frmMedia>,
             {panel<frmMemo>, panel<frmProgs>, panel<frmFavs>, panel<frmNotes>, panel<frmAlarmConfig>, panel<frmPlaylist>});
}

void Main::Alarmbut_Click()
{
    openPage(QStringLiteral("Tavimor - Alarm Config"), QStringLiteral("6"), panel<frmAlarmConfig>,
             {panel<frmMemo>, panel<frmProgs>, panel<frmFavs>, panel<frmMedia>, panel<frmNotes>, panel<frmPlaylist>});
}

void Main::mnuPLAY_Click()
{
    openPage(QStringLiteral("Tavimor - Playlist"), QStringLiteral("7"), panel<frmPlaylist>,
             {panel<frmMemo>, panel<frmNotes>, panel<frmFavs>, panel<frmMedia>, panel<frmAlarmConfig>, panel<frmProgs>});
}

void Main::comCom_Click()
{
    // With no panel to show, all seven are hidden and the backing goes as well, which uncovers the
    // window's own launchers and search controls.
    openPage(QStringLiteral("Tavimor - Command"), QStringLiteral("0"), nullptr,
             {panel<frmNotes>, panel<frmProgs>, panel<frmMemo>, panel<frmMedia>, panel<frmFavs>, panel<frmAlarmConfig>,
              panel<frmPlaylist>});
}

void Main::Picture2_Click()
{
    comCom_Click();
}

// ---- Topmost, clock -------------------------------------------------------------------------

void Main::ontop_Click()
{
    // 1 topmost, 0 not; the greyed value changes nothing.
    RestoreOnTopFromCheckBox();
}

void Main::Label2_Click() { ShowActivePanel(); }
void Main::Datelbl_Click() { ShowActivePanel(); }
void Main::Timelbl_Click() { ShowActivePanel(); }
void Main::ver1_Click() { ShowActivePanel(); }
void Main::Label1_Click() { ShowActivePanel(); }
void Main::Form_Click() { ShowActivePanel(); }

void Main::AlarmTimer_Timer()
{
    // Read once for both labels, so that time and date belong to the same moment.
    const QDateTime now = rt::now();
    // The labels show whole seconds; a tick that comes after other events within the same second
    // leaves them as they are.
    const qint64 second = now.date().toJulianDay() * 86400 + now.time().msecsSinceStartOfDay() / 1000;
    // The day is part of the number, so the same time on another day still counts as new. Testing
    // for a difference rather than an increase lets the labels follow a clock that is set back.
    if (second == shownSecond_) return;
    shownSecond_ = second;
    Timelbl.setCaption(rt::timeText(now.time()));
    Datelbl.setCaption(rt::dateText(now.date()));
}

// The outline, the drag, the notification-area icon, "Hide" and "X": Main_window.cpp.

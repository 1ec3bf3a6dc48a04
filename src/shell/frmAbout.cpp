/*
 * Builds the box on one picture box that holds the labels and the "OK" label. The constructor sets
 * layout, fixed texts and event handlers; Form_Load adds the version and credits. Mouse moves
 * drive the highlight: "OK" turns yellow under the pointer, and moves over the surfaces around it
 * turn it orange again. Clicking "OK" unloads the form.
 */
#include "shell/frmAbout.h"

#include "forms/units.h"
#include "shell/services/panel.h"
#include "shell/version.h"


using namespace forms;

namespace {
const QString kDescription = QStringLiteral(
    "Tavimor keeps your notes, memos, favourite programs and folders, your music and an alarm clock in one "
    "small window. It waits in the notification area until you need it.");
const QString kCreditLine = QStringLiteral("Written in C++ with the Qt toolkit");
// One entry per line of Label5. Form_Load walks the whole array, so a new entry needs no count
// changed, but it must fit the label's height of 1155.
const char *const kCredits[] = {
    "Pictures and sounds made for Tavimor",
    "Fonts from the free font packages of the system",
    "Help pages in the help folder beside the program",
    "Thank you for using Tavimor!",
};
} // namespace

frmAbout::frmAbout()
    : Form(QStringLiteral("frmAbout")), Picture1(*this, QStringLiteral("Picture1")), Label1(Picture1, QStringLiteral("Label1")),
      Label2(Picture1, QStringLiteral("Label2")), Label3(Picture1, QStringLiteral("Label3")), Label4(Picture1, QStringLiteral("Label4")),
      Label5(Picture1, QStringLiteral("Label5")), lExit(Picture1, QStringLiteral("lExit"))
{
    setCaption(QStringLiteral("About"));
    setBorderStyle(vbFixedToolWindow);
    setControlBox(false); // "OK" is the way out
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setStartUpPosition(vbStartUpOwner);
    setBackColor(colors::Black);
    setSize(4155, 4635);

    Picture1.Move(60, 60, 4020, 4485);
    Picture1.setBackColor(colors::Black);
    Picture1.setBorder(false);
    Picture1.setPicture(QImage(QStringLiteral(":/images/about.png")));

    // The rows are placed by hand so that each ends above the next: Label3 ends at 1020 + 1035 =
    // 2055, before Label4 at 2160. A taller row means moving those below it.
    design::label(Label1, QStringLiteral("Tavimor"), 1140, 120, 1575, 360, colors::Silver, true, 0, vbCenter, 15.75, false);
    Label1.setAutoSize(true);
    design::label(Label2, QStringLiteral("Version"), 420, 480, 3015, 255, colors::Silver, true, 0, vbCenter, 9.75, true);
    design::label(Label3, kDescription, 60, 1020, 3795, 1035, colors::Silver, true, 0, vbCenter, 8.25, true);
    design::label(Label4, kCreditLine, 60, 2160, 3735, 495, colors::Silver, true, 0, vbCenter, 6, true);
    // Stays empty until Form_Load joins the credits into it.
    design::label(Label5, QString(), 120, 2700, 3795, 1155, colors::Silver, true, 0, vbCenter, 6, true);
    // The description is one long string without line breaks, so it relies on wrapping.
    for (Label *l : {&Label3, &Label4, &Label5}) l->setWordWrap(true);
    design::labelButton(lExit, QStringLiteral("OK"), 60, 4020, 3810, 450, 18, false);
    lExit.setToolTipText(QStringLiteral("NICE!"));

    lExit.Click = [this] { lExit_Click(); };
    lExit.MouseMove = [this](const MouseArgs &) { lExit_MouseMove(); };
    MouseMove = [this](const MouseArgs &) { Form_MouseMove(); };
    Picture1.MouseMove = [this](const MouseArgs &) { Picture1_MouseMove(); };
    Label3.MouseMove = [this](const MouseArgs &) { Label3_MouseMove(); };
    Label4.MouseMove = [this](const MouseArgs &) { Label4_MouseMove(); };
    Label5.MouseMove = [this](const MouseArgs &) { Label5_MouseMove(); };
}

void frmAbout::Form_Load()
{
    Label2.setCaption(QStringLiteral("V") + app::versionText());
    QStringList credits;
    for (const char *line : kCredits) credits << QString::fromUtf8(line);
    // The separator goes only between entries: four credits give three breaks and no blank last
    // line.
    Label5.setCaption(credits.join(QStringLiteral("\r\n")));
}

// Undoes the yellow from lExit_MouseMove. No handler here reacts to the pointer leaving "OK", so
// the neighbours' mouse moves have to call this.
void frmAbout::setoriginalcolour()
{
    lExit.setForeColor(colors::Orange);
}

void frmAbout::lExit_Click()
{
    // Unlike the main window's lExit, which only hides, this one unloads its form.
    unload<frmAbout>();
}

void frmAbout::lExit_MouseMove() { lExit.setForeColor(colors::Yellow); }
void frmAbout::Form_MouseMove() { setoriginalcolour(); }
void frmAbout::Picture1_MouseMove() { setoriginalcolour(); }
void frmAbout::Label3_MouseMove() { setoriginalcolour(); }
void frmAbout::Label4_MouseMove() { setoriginalcolour(); }
void frmAbout::Label5_MouseMove() { setoriginalcolour(); }

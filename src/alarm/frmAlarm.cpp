#include "alarm/frmAlarm.h"

#include "alarm/frmAlarmConfig.h"
#include "forms/units.h"
#include "runtime/texts.h"
#include "shell/Main.h"
#include "shell/services/panel.h"
#include "shell/services/services.h"

#include <QScopeGuard>

using namespace forms;

namespace {
constexpr int kPlays = 4;

// A colour component from a random fraction: 0 to 255, halves to the even neighbour.
int randomComponent()
{
    return int(rt::roundHalfEven(rt::rnd() * 255));
}
} // namespace

frmAlarm::frmAlarm()
    : Form(QStringLiteral("frmAlarm")),
      Alarmnotif(*this, QStringLiteral("Alarmnotif")), Label1(*this, QStringLiteral("Label1")), OKBUT(*this, QStringLiteral("OKBUT")),
      alarmtime(*this, QStringLiteral("alarmtime")),
      Timer2(*this, QStringLiteral("Timer2"), 5), Timer1(*this, QStringLiteral("Timer1"), 10)
{
    setCaption(QStringLiteral("Alarm Notification"));
    setBorderStyle(vbBSNone);
    setControlBox(false); // "OK", once enabled, is the way out
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(colors::Black);
    setSize(4680, 2115);
    setStartUpPosition(vbStartUpOwner);

    design::label(Alarmnotif, QStringLiteral("Alarm Notification"), 120, 180, 4410, 450, colors::LightGrey, false, colors::Black,
                  vbCenter, 18, false);
    design::label(Label1, QStringLiteral("Alarm for "), 120, 900, 4410, 270, colors::Orange, false, colors::Black, vbCenter, 12, true);
    design::labelButton(OKBUT, QStringLiteral("OK"), 1380, 1500, 1710, 390, 18, false, false, colors::Black);
    OKBUT.setEnabled(false);
    alarmtime.Move(2880, 1260, 1575, 195);
    alarmtime.setVisible(false);

    Timer2.Tick = [this] { Timer2_Timer(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
    // While disabled, "OK" gets no clicks and no mouse moves.
    OKBUT.Click = [this] { OKBUT_Click(); };
    OKBUT.MouseMove = [this](const MouseArgs &) { OKBUT_MouseMove(); };
    MouseMove = [this](const MouseArgs &) { Form_MouseMove(); };
    Label1.MouseMove = [this](const MouseArgs &) { Label1_MouseMove(); };
    Alarmnotif.MouseMove = [this](const MouseArgs &) { Alarmnotif_MouseMove(); };
}

void frmAlarm::Form_Load()
{
    // Centred over its owner, the main window that the alarm has just brought to the front. The
    // window system may not have made that window the active one yet, so it is named here.
    const Main &owner = get<Main>();
    Move(owner.Left() + (owner.Width() - Width()) / 2, owner.Top() + (owner.Height() - Height()) / 2, Width(), Height());
    const QTime at = rt::parseTime(get<frmAlarmConfig>().AlarmCon.Caption());
    Label1.setCaption(QStringLiteral("Alarm for ") + rt::timeText(at));
    alarmtime.setCaption(QStringLiteral("0"));
}

void frmAlarm::Form_Unload(int &cancel)
{
    (void)cancel;
    Timer2.setEnabled(false);
    Timer1.setEnabled(false);
}

double frmAlarm::PlayCount() const
{
    return rt::toDouble(alarmtime.Caption());
}

void frmAlarm::Timer2_Timer()
{
    if (PlayCount() > kPlays - 1) {
        OKBUT.setEnabled(true);
        return;
    }
    // Each play processes pending events first, so this timer can tick again inside a play.
    if (playing_) return;
    playing_ = true;
    const auto played = qScopeGuard([this] { playing_ = false; });
    while (isLoaded() && PlayCount() <= kPlays - 1) {
        PlaySoundFile(QStringLiteral("Alarm.wav"));
        alarmtime.setCaption(QString::number(int(PlayCount()) + 1));
    }
}

void frmAlarm::Timer1_Timer()
{
    if (PlayCount() <= kPlays - 1) return;
    const int red = randomComponent();
    const int green = randomComponent();
    const int blue = randomComponent();
    Alarmnotif.setForeColor(rgb(red, green, blue));
}

void frmAlarm::OKBUT_Click()
{
    // The timers stop with the unload, and the modal wait of the alarm ends.
    Registry::instance().unload(*this);
}

void frmAlarm::OKBUT_MouseMove()
{
    OKBUT.setForeColor(colors::Yellow);
}

void frmAlarm::Form_MouseMove()
{
    ResetOkColour();
}

void frmAlarm::Label1_MouseMove()
{
    ResetOkColour();
}

void frmAlarm::Alarmnotif_MouseMove()
{
    ResetOkColour();
}

void frmAlarm::ResetOkColour()
{
    OKBUT.setForeColor(colors::Orange);
}

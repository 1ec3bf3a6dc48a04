#include "alarm/frmAlarmConfig.h"

#include "alarm/frmAlarm.h"
#include "alarm/shutdown.h"
#include "forms/dialogs.h"
#include "runtime/clock.h"
#include "runtime/error.h"
#include "runtime/textfile.h"
#include "runtime/texts.h"
#include "shell/Main.h"
#include "shell/services/services.h"

#include <QScopeGuard>
#include <QStringList>
#include <exception>

using namespace forms;

namespace {

// The time of day that an "H:M:S" text names, blanks around each part allowed; invalid when it
// names none (an empty hour, minutes above 59, an hour above 23).
QTime timeOfText(const QString &text)
{
    QStringList parts = text.split(QLatin1Char(':'));
    for (QString &part : parts) part = part.trimmed();
    return rt::parseTime(parts.join(QLatin1Char(':')));
}

// A number as the hour text of the 24-hour clock: 19 gives "19", 19.5 gives "19.5".
QString decimalText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

frmAlarmConfig::frmAlarmConfig()
    : PanelForm(QStringLiteral("frmAlarmConfig"), QStringLiteral("Tavimor-Alarm Config")),
      Check1(*this, QStringLiteral("Check1")), AlarmHOUR(*this, QStringLiteral("AlarmHOUR")), Label2(*this, QStringLiteral("Label2")),
      AlarmMIN(*this, QStringLiteral("AlarmMIN")), AMPM(*this, QStringLiteral("AMPM")),
      Shape2(*this, QStringLiteral("Shape2"), vbShapeRectangle), AlarmCon(*this, QStringLiteral("AlarmCon")),
      Label1(*this, QStringLiteral("Label1")), AlarmOrig(*this, QStringLiteral("AlarmOrig")), AlarmShut(*this, QStringLiteral("AlarmShut")),
      Timer1(*this, QStringLiteral("Timer1"), 1)
{
    const QString font = QString::fromLatin1(design::kDisplayFont);
    Check1.Move(1200, 360, 2175, 195);
    Check1.setCaption(QStringLiteral("Alarm On/Off"));
    Check1.setToolTipText(QStringLiteral("Alarm on or off?"));
    for (TextBox *t : {&AlarmHOUR, &AlarmMIN, &AMPM}) {
        t->setMaxLength(2);
        t->setBorder(false);
        t->setBackColor(colors::Black);
        t->setForeColor(colors::Grey);
        t->setFont(font, 14.25, true);
    }
    AlarmHOUR.Move(1080, 1155, 735, 315);
    AlarmHOUR.setText(QStringLiteral("12"));
    AlarmHOUR.setAlignment(vbCenter);
    AlarmHOUR.setToolTipText(QStringLiteral("Alarm Hours"));
    design::label(Label2, QStringLiteral(":"), 1800, 1095, 135, 315, colors::Grey, false, colors::Black, vbCenter, 14.25, true);
    AlarmMIN.Move(1860, 1155, 795, 315);
    AlarmMIN.setText(QStringLiteral("00"));
    AlarmMIN.setAlignment(vbCenter);
    AlarmMIN.setToolTipText(QStringLiteral("Alarm Minutes"));
    AMPM.Move(2460, 1155, 975, 315);
    AMPM.setText(QStringLiteral("AM"));
    AMPM.setLocked(true);
    AMPM.setAlignment(vbRightJustify);
    AMPM.setToolTipText(QStringLiteral("Alarm AM or PM"));
    Shape2.Move(1395, 1530, 1890, 300);
    Shape2.setBorderColor(colors::Grey);
    Shape2.setVisible(false);
    design::label(AlarmCon, QStringLiteral("00:00"), 1440, 1530, 1785, 285, colors::Grey, true, 0, vbCenter, 12, true);
    AlarmCon.setVisible(false);
    design::label(Label1, QStringLiteral("When alarm occurs:"), 240, 1935, 4155, 315, colors::Grey, false, colors::Black, vbCenter, 12, true);
    AlarmOrig.Move(180, 2535, 4155, 495);
    AlarmOrig.setCaption(QStringLiteral("Display notification and play sound"));
    AlarmShut.Move(180, 3255, 4155, 495);
    AlarmShut.setCaption(QStringLiteral("Shut down computer"));
    for (CheckBox *c : {&Check1, &AlarmOrig, &AlarmShut}) {
        c->setBackColor(colors::Black);
        c->setForeColor(colors::Orange);
        c->setFont(font, 9.75, true);
    }

    Check1.Click = [this] { Check1_Click(); };
    AlarmOrig.Click = [this] { alarmorig_Click(); };
    AlarmShut.Click = [this] { alarmshut_Click(); };
    AMPM.Click = [this] { AMPM_Click(); };
    AlarmCon.Change = [this] { AlarmCon_Change(); };
    AlarmHOUR.LostFocus = [this] { AlarmHOUR_LostFocus(); };
    AlarmMIN.LostFocus = [this] { AlarmMIN_LostFocus(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
    // The checker compares the time of day in whole seconds with what the panel holds: it wakes
    // as the second changes and after anything else has happened (a click, typing, a file read).
    Timer1.setFollowsSecond(true);
}

void frmAlarmConfig::Form_Load()
{
    attachToMain();
}

// ---- Saving ---------------------------------------------------------------------------------

void frmAlarmConfig::SaveAlarmData()
{
    rt::TextFile &file = rt::file1();
    bool opened = false;
    try {
        file.openOutput(GetAppFolder() + QStringLiteral("Alarm.dat"));
        opened = true;
        file.printLine(AlarmHOUR.Text());
        file.printLine(AlarmMIN.Text());
        file.printLine(AMPM.Text());
        file.printLine(QString::number(Check1.Value()));
        file.printLine(QString::number(AlarmOrig.Value()));
        file.printLine(QString::number(AlarmShut.Value()));
        file.close();
    } catch (const rt::Error &e) {
        // Only a file that this save opened is dropped; the old Alarm.dat then stays as it was.
        if (opened) file.abandon();
        MsgBox(rt::failureText(QStringLiteral("Error saving alarm data - "), e));
    }
}

void frmAlarmConfig::Check1_Click()
{
    SaveAlarmData();
}

void frmAlarmConfig::alarmorig_Click()
{
    // Clearing the other box runs its own save first.
    if (AlarmOrig.Value() == 1) AlarmShut.setValue(0);
    SaveAlarmData();
}

void frmAlarmConfig::alarmshut_Click()
{
    if (AlarmShut.Value() == 1) AlarmOrig.setValue(0);
    SaveAlarmData();
}

void frmAlarmConfig::AMPM_Click()
{
    AMPM.setText(AMPM.Text() == QLatin1String("AM") ? QStringLiteral("PM") : QStringLiteral("AM"));
    SaveAlarmData();
}

void frmAlarmConfig::AlarmCon_Change()
{
    SaveAlarmData();
}

// ---- Checks on the typed time ---------------------------------------------------------------

void frmAlarmConfig::AlarmHOUR_LostFocus()
{
    CheckTypedTime(AlarmHOUR, 1, 12, QStringLiteral("Error - Enter a numeric value between 1 and 12."));
}

void frmAlarmConfig::AlarmMIN_LostFocus()
{
    CheckTypedTime(AlarmMIN, 0, 59, QStringLiteral("Error - Enter a numeric value between 0 and 59."));
}

void frmAlarmConfig::CheckTypedTime(TextBox &box, double lowest, double highest, const QString &message)
{
    if (refocusing_) return;
    const QString text = box.Text();
    bool fails = !rt::isNumeric(text);
    if (!fails) {
        const double value = rt::toDouble(text);
        fails = value < lowest || value > highest;
    }
    if (!fails) return;
    // The check only warns: the text stays as typed.
    refocusing_ = true;
    const auto refocused = qScopeGuard([this] { refocusing_ = false; });
    MsgBox(message, vbOKOnly | vbExclamation, QStringLiteral("Error setting alarm"));
    box.SetFocus();
}

// ---- The alarm checker ----------------------------------------------------------------------

void frmAlarmConfig::Timer1_Timer()
{
    // A step that fails, whatever fails in it, is skipped; the tick goes on with the next.
    try {
        AMPM.setText(AMPM.Text().toUpper());
    } catch (const std::exception &) {
    }

    const QString am = QStringLiteral("AM");
    const QString pm = QStringLiteral("PM");
    const QString twelve = QStringLiteral("12");
    const QString typedHour = AlarmHOUR.Text();
    QString hour;
    if (AMPM.Text() == am && typedHour != twelve) hour = typedHour;
    if (AMPM.Text() == am && typedHour == twelve) hour = QStringLiteral("0");
    if (AMPM.Text() == pm && typedHour != twelve) {
        try {
            hour = decimalText(rt::toDouble(typedHour) + 12);
        } catch (const std::exception &) {
        }
    }
    if (AMPM.Text() == pm && typedHour == twelve) hour = twelve;

    // A joined text that names no time of day is kept as it is: no clock time equals it.
    const QString joined = hour + QStringLiteral(":") + AlarmMIN.Text() + QStringLiteral(":00");
    const QTime alarmTime = timeOfText(joined);
    AlarmCon.setCaption(alarmTime.isValid() ? rt::time24Text(alarmTime) : joined);

    try {
        if (Check1.Value() != 1) return;
        const QTime due = timeOfText(AlarmCon.Caption());
        const QTime now = rt::now().time();
        if (due.isValid() && due == QTime(now.hour(), now.minute(), now.second())) FireAlarm();
    } catch (const std::exception &) {
        // A failing alarm action ends the tick without a message.
    }
}

void frmAlarmConfig::FireAlarm()
{
    if (AlarmOrig.Value() == 1) {
        // Ticks go on while the notification is open; the run that opened it closes the round.
        if (notifying_) return;
        notifying_ = true;
        const auto closed = qScopeGuard([this] { notifying_ = false; });
        Main &mainWindow = get<Main>();
        mainWindow.Show();
        SetWindowOnTop(mainWindow, true);
        SetWindowOnTop(mainWindow, false);
        get<frmAlarm>().Show(vbModal);
        RestoreOnTopFromCheckBox();
        ShowActivePanel();
        return;
    }
    if (AlarmShut.Value() == 1) ShutDownWindows();
}

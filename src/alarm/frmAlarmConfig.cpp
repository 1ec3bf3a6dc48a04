#include "alarm/frmAlarmConfig.h"

using namespace forms;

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
}

void frmAlarmConfig::Form_Load()
{
    attachToMain();
}

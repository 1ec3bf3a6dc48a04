// The alarm settings panel: its design, the saves of Alarm.dat, the action boxes, the AM/PM
// toggle and the checks on the typed time.
#include "alarm_fixture.h"

#include "forms/units.h"
#include "runtime/textfile.h"
#include "shell/Main.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// These tests change the panel's controls and compare the whole of Alarm.dat with the expected
// bytes, so an extra, missing or reordered line fails. Three routes lead to a save: a check box
// that changes, a click on the AM/PM box, and a checker tick that finds a new alarm time. Leaving
// the hour or minutes box only checks its text and warns. Failures appear as recorded message
// boxes, which is why many tests also check that list.
class AlarmSettings : public AlarmFixture {};

// Builds the expected file: each value is followed by CR LF, including the last, so {"7", "5"}
// gives "7\r\n5\r\n". The saved order is hour, minutes, AM/PM, alarm on, notification, shut-down.
QByteArray lines(std::initializer_list<const char *> values)
{
    QByteArray out;
    for (const char *v : values) out += QByteArray(v) + "\r\n";
    return out;
}

TEST_F(AlarmSettings, TheControlsHaveTheirDesignValues)
{
    frmAlarmConfig &p = openPanel();
    EXPECT_EQ(p.Caption(), QStringLiteral("Tavimor-Alarm Config"));
    EXPECT_EQ(p.BackColor(), colors::Black);
    EXPECT_EQ(p.Left(), 2805);
    EXPECT_EQ(p.Top(), 1125);
    EXPECT_EQ(p.Width(), 4620);
    EXPECT_EQ(p.Height(), 4365);
    // As a child widget the panel is positioned inside the main window and is visible only while
    // that window is.
    EXPECT_EQ(p.widget()->parentWidget(), get<Main>().widget()) << "the panel is a child of the main window";

    struct Row {
        // Held as the common base, so one table can cover text boxes, labels and check boxes.
        // Properties that only some of them have are checked separately below.
        Control &c;
        int left, top, width, height;
        long fore;
        double size;
        bool bold;
        const char *tip;
        bool visible;
    };
    const Row rows[] = {
        {p.Check1, 1200, 360, 2175, 195, colors::Orange, 9.75, true, "Alarm on or off?", true},
        {p.AlarmHOUR, 1080, 1155, 735, 315, colors::Grey, 14.25, true, "Alarm Hours", true},
        {p.Label2, 1800, 1095, 135, 315, colors::Grey, 14.25, true, "", true},
        {p.AlarmMIN, 1860, 1155, 795, 315, colors::Grey, 14.25, true, "Alarm Minutes", true},
        {p.AMPM, 2460, 1155, 975, 315, colors::Grey, 14.25, true, "Alarm AM or PM", true},
        {p.AlarmCon, 1440, 1530, 1785, 285, colors::Grey, 12, true, "", false},
        {p.Label1, 240, 1935, 4155, 315, colors::Grey, 12, true, "", true},
        {p.AlarmOrig, 180, 2535, 4155, 495, colors::Orange, 9.75, true, "", true},
        {p.AlarmShut, 180, 3255, 4155, 495, colors::Orange, 9.75, true, "", true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.c.Name().toStdString());
        EXPECT_EQ(r.c.Left(), r.left);
        EXPECT_EQ(r.c.Top(), r.top);
        EXPECT_EQ(r.c.Width(), r.width);
        EXPECT_EQ(r.c.Height(), r.height);
        EXPECT_EQ(r.c.ForeColor(), r.fore);
        EXPECT_EQ(r.c.FontName(), QStringLiteral("Federation"));
        EXPECT_DOUBLE_EQ(r.c.FontSize(), r.size);
        EXPECT_EQ(r.c.FontBold(), r.bold);
        EXPECT_EQ(r.c.ToolTipText(), QString::fromLatin1(r.tip));
        EXPECT_EQ(r.c.Visible(), r.visible);
        // This label is transparent, so its background colour is not painted and is left out of
        // the comparison.
        if (&r.c != &p.AlarmCon) {
            EXPECT_EQ(r.c.BackColor(), colors::Black);
        }
    }
    EXPECT_TRUE(p.AlarmCon.Transparent());
    EXPECT_EQ(p.AlarmCon.Caption(), QStringLiteral("00:00"));
    EXPECT_EQ(p.Label1.Caption(), QStringLiteral("When alarm occurs:"));
    EXPECT_EQ(p.Label2.Caption(), QStringLiteral(":"));
    EXPECT_EQ(p.Check1.Caption(), QStringLiteral("Alarm On/Off"));
    EXPECT_EQ(p.AlarmOrig.Caption(), QStringLiteral("Display notification and play sound"));
    EXPECT_EQ(p.AlarmShut.Caption(), QStringLiteral("Shut down computer"));

    struct Box {
        TextBox &t;
        const char *text;
        Qt::Alignment align;
        bool locked;
    };
    for (const Box &b : {Box{p.AlarmHOUR, "12", Qt::AlignHCenter, false}, Box{p.AlarmMIN, "00", Qt::AlignHCenter, false},
                         Box{p.AMPM, "AM", Qt::AlignRight, true}}) {
        SCOPED_TRACE(b.t.Name().toStdString());
        EXPECT_EQ(b.t.Text(), QString::fromLatin1(b.text));
        EXPECT_EQ(b.t.MaxLength(), 2);
        EXPECT_EQ(b.t.Locked(), b.locked);
        // Tested with a mask because a line edit's alignment also carries a vertical part;
        // comparing for equality would fail on that.
        EXPECT_TRUE(b.t.lineEdit()->alignment() & b.align);
        EXPECT_FALSE(b.t.lineEdit()->hasFrame());
    }
    for (CheckBox *c : {&p.Check1, &p.AlarmOrig, &p.AlarmShut}) EXPECT_EQ(c->Value(), 0) << c->Name().toStdString();
    EXPECT_FALSE(p.Shape2.Visible());
    EXPECT_EQ(p.Shape2.BorderColor(), colors::Grey);
    EXPECT_EQ(p.Shape2.Left(), 1395);
    EXPECT_EQ(p.Shape2.Top(), 1530);
    EXPECT_EQ(p.Shape2.Width(), 1890);
    EXPECT_EQ(p.Shape2.Height(), 300);
    EXPECT_EQ(p.Timer1.Interval(), 1);
}

TEST_F(AlarmSettings, EachCheckBoxSavesTheControlsAsTheyStand)
{
    frmAlarmConfig &p = openPanel();
    p.AlarmHOUR.setText(QStringLiteral("7"));
    p.AlarmMIN.setText(QStringLiteral("5"));
    EXPECT_FALSE(exists(QStringLiteral("Alarm.dat"))) << "typing saves nothing by itself";
    // Setting the value from code runs the same handler as a click would. The save takes every
    // control as it stands, so the hour and minutes typed earlier are written now, and "5" is not
    // padded to "05".
    p.Check1.setValue(1);
    EXPECT_EQ(alarmFile(), lines({"7", "5", "AM", "1", "0", "0"}));
    p.AlarmOrig.setValue(1);
    EXPECT_EQ(alarmFile(), lines({"7", "5", "AM", "1", "1", "0"}));
    p.Check1.setValue(0);
    EXPECT_EQ(alarmFile(), lines({"7", "5", "AM", "0", "1", "0"}));
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(AlarmSettings, AUserClickOnACheckBoxSaves)
{
    frmAlarmConfig &p = openPanel();
    // A child is not visible until its parent is, so the main window is shown before the panel is
    // clicked.
    get<Main>().Show();
    p.Show();
    // Aims near the left edge at half height, where the box itself is drawn, instead of at the
    // middle of a wide and mostly empty control.
    QTest::mouseClick(p.AlarmShut.widget(), Qt::LeftButton, {}, QPoint(5, p.AlarmShut.widget()->height() / 2));
    EXPECT_EQ(p.AlarmShut.Value(), 1);
    EXPECT_EQ(alarmFile(), lines({"12", "00", "AM", "0", "0", "1"}));
}

TEST_F(AlarmSettings, CheckingOneActionBoxClearsTheOtherAndSavesTwice)
{
    frmAlarmConfig &p = openPanel();
    p.AlarmOrig.setValue(1);
    // Clearing the other box is itself a change that saves, so this one step writes the file
    // twice. The file read next is the result of the last write and must have both boxes right.
    p.AlarmShut.setValue(1);
    EXPECT_EQ(p.AlarmOrig.Value(), 0);
    EXPECT_EQ(alarmFile(), lines({"12", "00", "AM", "0", "0", "1"}));
    p.AlarmOrig.setValue(1);
    EXPECT_EQ(p.AlarmShut.Value(), 0);
    EXPECT_EQ(alarmFile(), lines({"12", "00", "AM", "0", "1", "0"}));
    // Unchecking the checked box leaves both clear.
    p.AlarmOrig.setValue(0);
    EXPECT_EQ(p.AlarmShut.Value(), 0);
    EXPECT_EQ(alarmFile(), lines({"12", "00", "AM", "0", "0", "0"}));

    // Each save reports its own failure: one for a box alone, two when it clears the other.
    removeFile(QStringLiteral("Alarm.dat"));
    // A folder with the name of the file makes every attempt to open it for writing fail. The real
    // file is removed first because the folder could not be created beside it.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Alarm.dat")));
    const QString failure = QStringLiteral("Error saving alarm data - 75 : Path/File access error");
    // Both boxes are clear here, so nothing else changes and one save fails.
    p.AlarmShut.setValue(1);
    EXPECT_EQ(dialogs.texts(), QStringList{failure});
    // Now the shut-down box is checked and gets cleared, so two saves fail and the total rises
    // from one to three.
    p.AlarmOrig.setValue(1);
    EXPECT_EQ(dialogs.texts(), QStringList({failure, failure, failure}));
    for (const auto &b : dialogs.boxes()) {
        EXPECT_EQ(b.style, int(vbOKOnly));
        EXPECT_EQ(b.title, QStringLiteral("Tavimor"));
    }
    EXPECT_EQ(p.AlarmOrig.Value(), 1) << "the controls keep their values";
    EXPECT_EQ(p.AlarmShut.Value(), 0);
    // The save uses a shared file object. Left open after a failure, it would make the next user
    // of that object fail with "File already open".
    EXPECT_FALSE(rt::file1().isOpen());
}

TEST_F(AlarmSettings, TheAmPmBoxToggles)
{
    struct Case {
        const char *before, *after;
    };
    frmAlarmConfig &p = openPanel();
    // Only the exact text "AM" turns into "PM"; anything else becomes "AM", including "am", "pm"
    // and an empty text. The comparison therefore depends on upper and lower case.
    for (const Case &c : {Case{"AM", "PM"}, Case{"PM", "AM"}, Case{"am", "AM"}, Case{"pm", "AM"}, Case{"XY", "AM"}, Case{"", "AM"}}) {
        SCOPED_TRACE(c.before);
        // Removes what the previous case saved, so that the file found afterwards can only come
        // from this click.
        removeFile(QStringLiteral("Alarm.dat"));
        p.AMPM.setText(QString::fromLatin1(c.before));
        p.AMPM_Click();
        EXPECT_EQ(p.AMPM.Text(), QString::fromLatin1(c.after));
        EXPECT_EQ(alarmFile(), lines({"12", "00", c.after, "0", "0", "0"}));
    }
    // A real click on the locked box.
    get<Main>().Show();
    p.Show();
    // The last case left "AM" in the box, so the click must give "PM". The box is locked against
    // typing but still has to take clicks.
    QTest::mouseClick(p.AMPM.widget(), Qt::LeftButton);
    EXPECT_EQ(p.AMPM.Text(), QStringLiteral("PM"));
    EXPECT_EQ(alarmFile(), lines({"12", "00", "PM", "0", "0", "0"}));
}

// The save and other file users share one file object. A save that finds it in use must report
// error 55 and leave it open, because closing it in the error path would cut off the reader that
// owns it.
TEST_F(AlarmSettings, AFailedSaveLeavesAFileThatAnotherHandlerHasOpenAlone)
{
    frmAlarmConfig &p = openPanel();
    writeFile(QStringLiteral("list.txt"), "first\r\nsecond\r\n");
    rt::TextFile &f = rt::file1();
    f.openInput(path(QStringLiteral("list.txt")));
    EXPECT_EQ(f.lineInput(), QStringLiteral("first"));
    p.Check1.setValue(1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error saving alarm data - 55 : File already open")});
    ASSERT_TRUE(f.isOpen());
    // Getting the second line shows that the reader's position survived as well as the open file.
    EXPECT_EQ(f.lineInput(), QStringLiteral("second"));
    f.close();
}

TEST_F(AlarmSettings, TheTypedTimeIsCheckedWhenItsBoxLosesTheFocus)
{
    struct Case {
        bool hour;
        const char *text;
        bool fails;
    };
    const Case cases[] = {
        {true, "13", true}, {true, "0", true},  {true, "", true},   {true, "ab", true}, {true, ".5", true}, {true, "1.", false},
        {true, "+5", false}, {true, "12", false}, {true, "1", false}, {false, "60", true}, {false, "-1", true}, {false, "x", true},
        {false, "59", false}, {false, "0", false}, {false, "00", false},
    };
    frmAlarmConfig &p = openPanel();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.hour ? "hour " : "minutes ") + c.text);
        dialogs.clear();
        TextBox &box = c.hour ? p.AlarmHOUR : p.AlarmMIN;
        box.setText(QString::fromLatin1(c.text));
        if (c.hour)
            p.AlarmHOUR_LostFocus();
        else
            p.AlarmMIN_LostFocus();
        if (!c.fails) {
            EXPECT_TRUE(dialogs.boxes().empty());
        } else {
            ASSERT_EQ(dialogs.boxes().size(), 1u);
            const auto &b = dialogs.boxes()[0];
            EXPECT_EQ(b.prompt, c.hour ? QStringLiteral("Error - Enter a numeric value between 1 and 12.")
                                       : QStringLiteral("Error - Enter a numeric value between 0 and 59."));
            // The style combines an icon and a set of buttons in one number, so the two parts are
            // taken out and checked one by one.
            EXPECT_EQ(b.icon(), int(vbExclamation));
            EXPECT_EQ(b.buttons(), int(vbOKOnly));
            EXPECT_EQ(b.title, QStringLiteral("Error setting alarm"));
        }
        EXPECT_EQ(box.Text(), QString::fromLatin1(c.text)) << "the check only warns";
        // Puts a valid text back, so that this box cannot cause a message in a later case that
        // tests the other one.
        box.setText(c.hour ? QStringLiteral("12") : QStringLiteral("00"));
    }
}

class AlarmFocus : public AlarmFixture {
protected:
    // Real focus changes need a visible and active window, so this shows the main window and then
    // the panel, activates the window and waits for it. It uses EXPECT because the ASSERT macros
    // cannot be used in a function that returns a value.
    frmAlarmConfig &shown()
    {
        frmAlarmConfig &p = openPanel();
        Main &m = get<Main>();
        m.Show();
        p.Show();
        QApplication::setActiveWindow(m.widget());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m.widget()));
        return p;
    }
    static bool focused(TextBox &t) { return t.widget()->hasFocus(); }
};

TEST_F(AlarmFocus, AFailedCheckTakesTheFocusBack)
{
    frmAlarmConfig &p = shown();
    p.AlarmHOUR.SetFocus();
    ASSERT_TRUE(focused(p.AlarmHOUR));
    p.AlarmHOUR.setText(QStringLiteral("13"));
    // Moving the focus runs the hour check at once. It reports 13 and pulls the focus back, so the
    // minutes box does not keep it.
    p.AlarmMIN.SetFocus(); // the hour box loses the focus
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error - Enter a numeric value between 1 and 12.")});
    EXPECT_TRUE(focused(p.AlarmHOUR));

    dialogs.clear();
    p.AlarmHOUR.setText(QStringLiteral("7"));
    p.AlarmMIN.SetFocus();
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(focused(p.AlarmMIN));
}

// Both texts are bad: 13 for the hour and 60 for the minutes. When the hour box takes the focus
// back, the minutes box loses it, and a check there would take it back again in turn. The loss
// caused by a failed check must therefore not start a check of its own, and one message is
// expected.
TEST_F(AlarmFocus, TwoFailingBoxesDoNotTakeTheFocusFromEachOtherWithoutEnd)
{
    frmAlarmConfig &p = shown();
    p.AlarmHOUR.SetFocus();
    p.AlarmHOUR.setText(QStringLiteral("13"));
    p.AlarmMIN.setText(QStringLiteral("60"));
    // Should the boxes keep taking the focus from each other, stop it after a few rounds.
    dialogs.onBox = [&](const ScriptedDialogs::Box &) {
        // The way out of an endless exchange: after more than six boxes both texts become valid,
        // so the checks pass and the focus settles. The test then still fails, on the number of
        // messages.
        if (dialogs.boxes().size() > 6) {
            p.AlarmHOUR.setText(QStringLiteral("1"));
            p.AlarmMIN.setText(QStringLiteral("1"));
        }
    };
    p.AlarmMIN.SetFocus();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error - Enter a numeric value between 1 and 12.")});
    EXPECT_TRUE(focused(p.AlarmHOUR));
    // The minutes are checked when they themselves lose the focus.
    dialogs.clear();
    // With a valid hour the focus can move on. The minutes box still holds "60", but entering it
    // is not checked, only leaving it.
    p.AlarmHOUR.setText(QStringLiteral("1"));
    p.AlarmMIN.SetFocus();
    EXPECT_TRUE(dialogs.boxes().empty());
    p.AlarmHOUR.SetFocus();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error - Enter a numeric value between 0 and 59.")});
    EXPECT_TRUE(focused(p.AlarmMIN));
}

// The tick compares the alarm time that the texts give, not the texts themselves. "7" with PM
// gives 19:00:00, which is new and saved; "07" gives the same time and is not. An edit that leaves
// the time alone reaches the file only with a later save.
TEST_F(AlarmSettings, AnEditOfTheTimeIsSavedWhenTheAlarmTimeItGivesChanges)
{
    frmAlarmConfig &p = openPanel();
    p.AlarmHOUR.setText(QStringLiteral("7"));
    p.AMPM.setText(QStringLiteral("PM"));
    p.Timer1.fire();
    EXPECT_EQ(p.AlarmCon.Caption(), QStringLiteral("19:00:00"));
    EXPECT_EQ(alarmFile(), lines({"7", "00", "PM", "0", "0", "0"}));
    // The same alarm time: nothing saved, the file keeps the earlier text.
    p.AlarmHOUR.setText(QStringLiteral("07"));
    p.Timer1.fire();
    EXPECT_EQ(alarmFile(), lines({"7", "00", "PM", "0", "0", "0"}));
    // A text that fails the check is still saved when it changes the alarm time.
    p.AlarmHOUR.setText(QStringLiteral("13"));
    p.Timer1.fire();
    EXPECT_EQ(alarmFile(), lines({"13", "00", "PM", "0", "0", "0"}));
    p.AlarmMIN.setText(QStringLiteral("5,"));
    p.Timer1.fire();
    EXPECT_EQ(alarmFile(), lines({"13", "5,", "PM", "0", "0", "0"}));
    // Ticks do not validate. The range messages belong to the boxes losing the focus, so a
    // half-typed time is not interrupted by a warning.
    EXPECT_TRUE(dialogs.boxes().empty());
}

} // namespace

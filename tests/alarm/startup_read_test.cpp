// The main window's start-up read of Alarm.dat into the alarm settings panel, and the rewrite of
// the file that follows.
#include "alarm_fixture.h"

#include "media/frmMedia.h"
#include "runtime/textfile.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

// A test here writes Alarm.dat first and then loads the main window, which reads the file into the
// panel and goes on to the volume. Success is judged by the panel's controls, by whether the media
// form got loaded, and by the file after one tick of the checker. After a failed read the load
// stops with a message, and the file must keep its bytes.
class AlarmStartUp : public AlarmFixture {};

TEST_F(AlarmStartUp, AReadableFileSetsThePanelAndIsRewrittenWhole)
{
    struct Case {
        const char *name;
        QByteArray file;
        const char *hour, *minutes, *ampm;
        int on, notify, shutDown;
        // Differs from the input where the save puts things in order: blanks around numbers go,
        // "am" becomes "AM", and bare line feeds become CR LF.
        QByteArray rewritten; // after the checker's first tick
    };
    // The first three lines are taken as plain text, so a comma or a quote stays in the value. The
    // boxes hold two characters, which is why "1" in quotes arrives as a quote and a 1. Empty
    // number lines count as 0. With both actions set, the shut-down remains, because checking it
    // clears the notification.
    const Case cases[] = {
        {"blanks around the numbers", "7\r\n05\r\nPM\r\n 1 \r\n 1\r\n0 \r\n", "7", "05", "PM", 1, 1, 0,
         "7\r\n05\r\nPM\r\n1\r\n1\r\n0\r\n"},
        {"both actions", "9\r\n30\r\nAM\r\n1\r\n1\r\n1\r\n", "9", "30", "AM", 1, 0, 1, "9\r\n30\r\nAM\r\n1\r\n0\r\n1\r\n"},
        {"small letters", "9\r\n30\r\nam\r\n0\r\n0\r\n1\r\n", "9", "30", "am", 0, 0, 1, "9\r\n30\r\nAM\r\n0\r\n0\r\n1\r\n"},
        {"a comma and a quote", "1,\r\n\"5\r\nPM\r\n0\r\n1\r\n0\r\n", "1,", "\"5", "PM", 0, 1, 0, "1,\r\n\"5\r\nPM\r\n0\r\n1\r\n0\r\n"},
        {"a quoted value", "\"1\"\r\n00\r\nPM\r\n0\r\n0\r\n0\r\n", "\"1", "00", "PM", 0, 0, 0, "\"1\r\n00\r\nPM\r\n0\r\n0\r\n0\r\n"},
        {"zeros and bare line feeds", "12\n00\nAM\n0\n0\n0\n", "12", "00", "AM", 0, 0, 0, "12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n"},
        {"no line end at the end", "12\r\n00\r\nAM\r\n1\r\n0\r\n0", "12", "00", "AM", 1, 0, 0, "12\r\n00\r\nAM\r\n1\r\n0\r\n0\r\n"},
        {"empty lines for the numbers", "7\r\n05\r\nPM\r\n\r\n1\r\n \r\n", "7", "05", "PM", 0, 1, 0,
         "7\r\n05\r\nPM\r\n0\r\n1\r\n0\r\n"},
    };
    // The texts as they stand when the loading reaches the volume, before any tick of the checker.
    QString ampmAtVolume;
    // The loading asks for a media player when it gets to the volume, which makes this a handy
    // moment to look at the panel. The lower-case "am" must still be there; the checker changes it
    // only later.
    platform::services().mediaPlayers = [&ampmAtVolume] {
        ampmAtVolume = isLoaded<frmAlarmConfig>() ? get<frmAlarmConfig>().AMPM.Text() : QStringLiteral("(no panel)");
        return std::make_unique<doubles::MediaPlayer>();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("Alarm.dat"), c.file);
        dialogs.clear();
        loadMain();
        EXPECT_EQ(ampmAtVolume, QString::fromLatin1(c.ampm));
        EXPECT_EQ(dialogs.texts(), QStringList());
        ASSERT_TRUE(isLoaded<frmAlarmConfig>());
        frmAlarmConfig &p = get<frmAlarmConfig>();
        EXPECT_EQ(p.AlarmHOUR.Text(), QString::fromLatin1(c.hour));
        EXPECT_EQ(p.AlarmMIN.Text(), QString::fromLatin1(c.minutes));
        EXPECT_EQ(p.Check1.Value(), c.on);
        EXPECT_EQ(p.AlarmOrig.Value(), c.notify);
        EXPECT_EQ(p.AlarmShut.Value(), c.shutDown);
        EXPECT_TRUE(isLoaded<frmMedia>()) << "the loading went on to the volume";
        // The first tick normalises the AM/PM text and saves, which gives the rewritten file
        // compared next.
        p.Timer1.fire();
        EXPECT_EQ(alarmFile(), c.rewritten);
        EXPECT_FALSE(rt::file1().isOpen());
        Registry::instance().unloadAll();
    }
}

TEST_F(AlarmStartUp, AFileThatCannotBeReadLeavesThePanelAsItWas)
{
    struct Case {
        const char *name;
        // No value means that the file does not exist, which is a different case from an empty
        // file.
        std::optional<QByteArray> file;
        QString message;
        // Tells how far the read got. A missing or short file fails before the panel is touched,
        // so the panel is not loaded. A bad number is found only while the panel is being filled,
        // after its texts were set.
        bool panelLoaded;
    };
    const Case cases[] = {
        {"missing", std::nullopt, QStringLiteral("Error loading alarm data - 53 : File not found"), false},
        {"five lines", QByteArray("7\r\n05\r\nPM\r\n1\r\n1\r\n"), QStringLiteral("Error loading alarm data - 62 : Input past end of file"),
         false},
        {"non-numeric line 4", QByteArray("7\r\n05\r\nPM\r\nyes\r\n1\r\n0\r\n"), QStringLiteral("Error loading alarm data - 13 : Type mismatch"),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left its file behind, and the "missing" case needs it gone.
        removeFile(QStringLiteral("Alarm.dat"));
        if (c.file) writeFile(QStringLiteral("Alarm.dat"), *c.file);
        dialogs.clear();
        loadMain();
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_FALSE(rt::file1().isOpen());
        // The error ends the loading, so the volume step that follows the alarm data is not
        // reached.
        EXPECT_FALSE(isLoaded<frmMedia>());
        ASSERT_EQ(isLoaded<frmAlarmConfig>(), c.panelLoaded);
        if (c.panelLoaded) {
            // The texts before the failing line are set; the boxes keep their design values.
            frmAlarmConfig &p = get<frmAlarmConfig>();
            // Stops the checker, because a tick would see a new alarm time and save, and the file
            // is expected to be unchanged below.
            p.Timer1.setEnabled(false);
            EXPECT_EQ(p.AlarmHOUR.Text(), QStringLiteral("7"));
            EXPECT_EQ(p.AlarmMIN.Text(), QStringLiteral("05"));
            EXPECT_EQ(p.AMPM.Text(), QStringLiteral("PM"));
            EXPECT_EQ(p.Check1.Value(), 0);
            EXPECT_EQ(p.AlarmOrig.Value(), 0);
            EXPECT_EQ(p.AlarmShut.Value(), 0);
        } else {
            // The panel loads later with its design values, the alarm off.
            frmAlarmConfig &p = get<frmAlarmConfig>();
            p.Timer1.setEnabled(false);
            EXPECT_EQ(p.AlarmHOUR.Text(), QStringLiteral("12"));
            EXPECT_EQ(p.AlarmMIN.Text(), QStringLiteral("00"));
            EXPECT_EQ(p.AMPM.Text(), QStringLiteral("AM"));
            EXPECT_EQ(p.Check1.Value(), 0);
        }
        EXPECT_EQ(exists(QStringLiteral("Alarm.dat")), c.file.has_value());
        if (c.file) {
            EXPECT_EQ(alarmFile(), *c.file) << "nothing was saved";
        }
        Registry::instance().unloadAll();
    }
}

} // namespace

#pragma once
// A whole program under test: a temporary program folder, the platform doubles, the scripted
// dialogs and a settable clock. Every form is unloaded when the test ends.
#include "forms/dialogs.h"
#include "runtime/clock.h"
#include "support/doubles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // The temporary program folder (with one trailing separator), holding Sounds/, help/ and an
    // empty Memo/, as the build lays it out.
    QString folder() const;
    QString path(const QString &relative) const { return folder() + relative; }
    void writeFile(const QString &relative, const QByteArray &bytes) const;
    QByteArray readFile(const QString &relative) const;
    bool exists(const QString &relative) const;
    void removeFile(const QString &relative) const;

    // Loads the main window as the splash does (its whole loading runs).
    class Main &loadMain();
    // Writes an Alarm.dat with the alarm off (12:00 AM, no actions): the loading then finds its
    // file, loads every panel it loads at start-up and shows no message.
    void writeAlarmOff() const;

    doubles::Platform platform;
    forms::ScriptedDialogs dialogs;
    rt::FixedClock clock{QDateTime(QDate(2026, 12, 27), QTime(7, 5, 30))};
    int ends = 0; // how often the program asked to end

private:
    QString oldCurrent_;
    std::unique_ptr<QTemporaryDir> dir_;
};

// The program as the user first meets it: the main window loaded with its Alarm.dat (the alarm off)
// and shown; the sounds and message boxes of the loading are forgotten.
class StartedApp : public AppFixture {
protected:
    class Main &started();
    // The names of the loaded forms, in the order they were loaded.
    static QStringList loadedNames();
};

// Pumps the event loop for a while (timers tick).
void pumpEvents(int milliseconds);

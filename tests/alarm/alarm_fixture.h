#pragma once
// The alarm panel under test: the program started as on a first run (no Alarm.dat), then the
// panel loaded with its design values. Its checker's timer is stopped so that each test drives
// the ticks itself; the notification's own timers run for real inside its modal wait.
#include "alarm/frmAlarm.h"
#include "alarm/frmAlarmConfig.h"
#include "support/app_fixture.h"

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class AlarmFixture : public AppFixture {
protected:
    frmAlarmConfig &openPanel();
    QByteArray alarmFile() const { return readFile(QStringLiteral("Alarm.dat")); }
    // The clock at a time of day on the fixture's date.
    void setClock(int h, int m, int s, int ms = 0) { clock.set(QDateTime(clock.now().date(), QTime(h, m, s, ms))); }
};

// Watches for the alarm notification while a modal wait runs: records what each notification
// showed and closes it with a click on "OK" once that is enabled. A notification still open after
// the deadline is unloaded, so a fault cannot hang the test.
class NotificationWatcher {
public:
    struct Seen {
        QString label;          // Label1 at opening
        bool okEnabledAtOpen;   // "OK" when it first showed
        bool mainVisibleAtOpen; // the main window when the notification showed
        bool topLevel;          // a window of its own, not a child of the main window
        QPoint offsetFromMain;  // its top-left corner less the main window's, in twips
        long titleColourAtClose;
        bool timedOut = false;
    };
    explicit NotificationWatcher(int deadlineMs = 3000);
    ~NotificationWatcher();
    std::vector<Seen> seen;
    // Runs just before "OK" is clicked.
    std::function<void(frmAlarm &)> beforeOk;

private:
    void poll();
    QTimer timer_;
    int deadlineMs_;
    frmAlarm *current_ = nullptr;
    qint64 openedAt_ = 0;
};

// Random fractions from a list that repeats; tests install it with rt::setRandomSource.
void setRandomFractions(std::vector<double> fractions);
double nextRandomFraction();

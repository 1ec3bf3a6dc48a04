/*
 * Puts the alarm panel into a known state for tests and answers its modal notification from a
 * timer. The watcher's polls run inside the modal wait, where the test's own code is blocked, and
 * collect what they saw in seen. The random fractions are shared by the whole file, so a list
 * stays in force until the next setRandomFractions.
 */
#include "alarm_fixture.h"

#include "shell/Main.h"

#include <QDateTime>
#include <QTest>

using namespace forms;

frmAlarmConfig &AlarmFixture::openPanel()
{
    removeFile(QStringLiteral("Alarm.dat")); // left by an earlier case
    loadMain(); // no Alarm.dat: the loading stops with its message and leaves the panel unloaded
    // Loading has already raised a message; this and the clearing of sounds and topmost calls
    // below leave only what the test itself causes.
    dialogs.clear();
    frmAlarmConfig &panel = get<frmAlarmConfig>();
    panel.Timer1.setEnabled(false);
    platform.sound.played.clear();
    platform.window.topmostCalls.clear();
    return panel;
}

NotificationWatcher::NotificationWatcher(int deadlineMs) : deadlineMs_(deadlineMs)
{
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

NotificationWatcher::~NotificationWatcher() { timer_.stop(); }

void NotificationWatcher::poll()
{
    if (!isLoaded<frmAlarm>()) {
        // Forgetting the old pointer lets a later notification count as new even at the same
        // address.
        current_ = nullptr;
        return;
    }
    frmAlarm &n = get<frmAlarm>();
    if (!n.Visible()) return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (current_ != &n) {
        current_ = &n;
        openedAt_ = now;
        Seen s;
        s.label = n.Label1.Caption();
        s.okEnabledAtOpen = n.OKBUT.Enabled();
        s.mainVisibleAtOpen = isLoaded<Main>() && get<Main>().Visible();
        s.topLevel = n.widget()->isWindow() && n.widget()->parentWidget() == nullptr;
        if (isLoaded<Main>()) s.offsetFromMain = QPoint(n.Left() - get<Main>().Left(), n.Top() - get<Main>().Top());
        // Provisional: read again just before the click, so this value stays only if the
        // notification times out.
        s.titleColourAtClose = n.Alarmnotif.ForeColor();
        seen.push_back(s);
    }
    // Tested before the "OK" state, so a button that stays disabled cannot hold up the deadline.
    if (now - openedAt_ > deadlineMs_) {
        seen.back().timedOut = true;
        Registry::instance().unload(n);
        return;
    }
    if (!n.OKBUT.Enabled()) return;
    // Let the title take a few colours before closing.
    if (now - openedAt_ < 30) return;
    timer_.stop(); // the click below may run a nested wait of its own
    if (beforeOk) beforeOk(n);
    seen.back().titleColourAtClose = n.Alarmnotif.ForeColor();
    QTest::mouseClick(n.OKBUT.widget(), Qt::LeftButton);
    timer_.start();
}

namespace {
std::vector<double> fractions;
size_t nextFraction = 0;
} // namespace

void setRandomFractions(std::vector<double> f)
{
    fractions = std::move(f);
    nextFraction = 0;
}

double nextRandomFraction()
{
    if (fractions.empty()) return 0;
    // The index wraps round: 0.1 and 0.5 give 0.1, 0.5, 0.1 and so on.
    const double v = fractions[nextFraction % fractions.size()];
    ++nextFraction;
    return v;
}

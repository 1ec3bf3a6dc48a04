// How soon after the clock's second changes the main window's clock label shows the new second:
// the program's main window on the system clock, with the platform doubles in place of the
// sounds, the tray and the player, run for a while; each time the label paints a new text, the
// milliseconds since the second began are noted. Also the timers' wake-ups a second.
//
//   bench_clock [SECONDS]     default 15
//
// Headless (offscreen) unless QT_QPA_PLATFORM names another platform; with xcb the paint is the
// one that goes to the display server.
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/timer.h"
#include "runtime/appfolder.h"
#include "shell/Main.h"
#include "shell/fonts.h"
#include "support/doubles.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Notes the moment of each paint of the label that shows a text it has not shown before.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(forms::Label &label) : label_(label) {}
    std::vector<int> lagMs;
    std::vector<qint64> seconds;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && label_.Caption() != shown_) {
            const qint64 ms = QDateTime::currentMSecsSinceEpoch();
            if (!shown_.isEmpty()) {
                lagMs.push_back(int(ms % 1000));
                seconds.push_back(ms / 1000);
            }
            shown_ = label_.Caption();
        }
        return false;
    }

private:
    forms::Label &label_;
    QString shown_;
};

int percentile(std::vector<int> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    const int seconds = argc > 1 ? std::max(3, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *sub : {"Sounds", "help", "Memo"}) root.mkpath(QString::fromLatin1(sub));
    rt::setAppFolderOverride(dir.path());
    forms::ScriptedDialogs dialogs;
    forms::setDialogService(&dialogs);
    doubles::Platform platform;
    {
        QFile alarm(root.filePath(QStringLiteral("Alarm.dat")));
        if (!alarm.open(QIODevice::WriteOnly)) return 1;
        alarm.write("12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n");
    }

    Main &m = forms::get<Main>();
    m.Show();
    PaintWatch watch(m.Timelbl);
    m.Timelbl.widget()->installEventFilter(&watch);
    // The start settles first; then the wake-ups are counted over the run.
    quint64 wakeUps = 0;
    QElapsedTimer run;
    QTimer::singleShot(2000, Qt::PreciseTimer, [&] {
        wakeUps = forms::timerWakeUps();
        run.start();
        watch.lagMs.clear();
        watch.seconds.clear();
    });
    QTimer::singleShot(2000 + seconds * 1000, Qt::PreciseTimer, [&] {
        wakeUps = forms::timerWakeUps() - wakeUps;
        QApplication::quit();
    });
    QApplication::exec();
    const double ranS = double(run.elapsed()) / 1000.0;

    int rc = 0;
    if (watch.lagMs.empty()) {
        std::fprintf(stderr, "bench_clock: the label never showed a new second\n");
        rc = 1;
    } else {
        int missed = 0;
        for (size_t i = 1; i < watch.seconds.size(); ++i) missed += int(watch.seconds[i] - watch.seconds[i - 1] - 1);
        std::printf("clock label, %zu new seconds in %.1f s, platform %s\n", watch.lagMs.size(), ranS,
                    qPrintable(QGuiApplication::platformName()));
        std::printf("  painted after the second began: median %d ms, 90th percentile %d ms, most %d ms\n",
                    percentile(watch.lagMs, 0.5), percentile(watch.lagMs, 0.9), percentile(watch.lagMs, 1.0));
        std::printf("  seconds never shown: %d\n", missed);
        std::printf("  timers' wake-ups: %.2f a second\n", double(wakeUps) / ranS);
    }
    forms::Registry::instance().unloadAll();
    forms::setDialogService(nullptr);
    rt::setAppFolderOverride(QString());
    return rc;
}

// The cost of one frame of the media panel's visualisation (Calc with the code 0, as its 5 ms timer
// runs it) and the heap allocations it makes, in the panel of a program whose platform services are
// the test doubles. The panel is shown with an audio file playing, so the frames also run the
// repaints that the screen takes (in the offscreen platform unless DISPLAY and QT_QPA_PLATFORM say
// otherwise).
//
//   bench_media_visual [FRAMES]
//
// Every malloc, calloc, realloc and aligned allocation of the process is counted (operator new
// comes through malloc), so what Qt allocates during the event processing at the end of a frame
// counts as the frame's.
#include "alarm/frmAlarmConfig.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "media/frmMedia.h"
#include "runtime/appfolder.h"
#include "shell/Main.h"
#include "support/doubles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
std::atomic<long> allocations{0};
} // namespace

extern "C" {
void *malloc(std::size_t size) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void *realloc(void *p, std::size_t size) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void **out, std::size_t alignment, std::size_t size) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12; // ENOMEM
}
}

namespace {

struct Run {
    std::vector<double> micros;
    std::vector<long> allocs;
};

// Runs the frames one after the other, timing each and counting its allocations.
template <class Frame> Run measure(int frames, Frame frame)
{
    Run r;
    r.micros.reserve(std::size_t(frames));
    r.allocs.reserve(std::size_t(frames));
    QElapsedTimer t;
    for (int i = 0; i < frames; ++i) {
        const long a0 = allocations.load();
        t.start();
        frame();
        const qint64 ns = t.nsecsElapsed();
        r.allocs.push_back(allocations.load() - a0);
        r.micros.push_back(double(ns) / 1000.0);
    }
    return r;
}

void report(const char *label, Run r)
{
    const std::size_t n = r.micros.size();
    double sum = 0;
    for (double m : r.micros) sum += m;
    long allocs = 0, free = 0;
    for (long a : r.allocs) {
        allocs += a;
        if (a == 0) ++free;
    }
    std::sort(r.micros.begin(), r.micros.end());
    std::printf("%-40s mean %7.2f us  median %7.2f us  p99 %7.2f us | allocations %.3f a frame, %5.1f %% of frames none\n", label,
                sum / double(n), r.micros[n / 2], r.micros[n * 99 / 100], double(allocs) / double(n), 100.0 * double(free) / double(n));
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;

    // A program folder of its own, the platform doubles and dialogs that answer by themselves.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Memo"));
    QDir(dir.path()).mkpath(QStringLiteral("Sounds"));
    rt::setAppFolderOverride(dir.path());
    doubles::Platform platform;
    forms::ScriptedDialogs dialogs;
    forms::setDialogService(&dialogs);

    // The main window shown with the media page, an audio file playing: the visualisation runs.
    Main &m = forms::get<Main>();
    m.Show();
    m.mnuMedia_Click();
    frmMedia &media = forms::get<frmMedia>();
    media.Timer1.setEnabled(false);
    platform.fileDialogs.answer(dir.filePath(QStringLiteral("tone.mp3")));
    media.medLoad_Click();
    media.Anitime.setEnabled(false); // the frames below are run by hand
    if (!media.Ani.Visible()) {
        std::fprintf(stderr, "the visualisation is not shown\n");
        return 1;
    }
    forms::DoEvents();

    std::printf("%d frames each, platform %s\n", frames, qPrintable(QGuiApplication::platformName()));
    qint16 code = 0;
    auto frame = [&] { media.Calc(code); };
    // Warm-up: caches, the refresh timer and the paint path are set up once.
    measure(500, frame);
    report("frame, other timers running", measure(frames, frame));
    // The frames alone: the main window's clock and the alarm checker, whose ticks run inside the
    // frames' event processing, are stopped.
    m.AlarmTimer.setEnabled(false);
    forms::get<frmAlarmConfig>().Timer1.setEnabled(false);
    forms::DoEvents();
    measure(500, frame);
    report("frame, shown", measure(frames, frame));
    report("event processing alone (DoEvents)", measure(frames, [] { forms::DoEvents(); }));
    // What the screen takes at each refresh (every 30 ms while the frames draw): the whole box.
    report("repaint of the whole box", measure(std::max(100, frames / 20), [&] { media.Ani.widget()->repaint(); }));
    media.Ani.setVisible(false);
    forms::DoEvents();
    measure(500, frame);
    report("frame, box hidden (no repaint)", measure(frames, frame));

    forms::Registry::instance().unloadAll();
    forms::setDialogService(nullptr);
    return 0;
}

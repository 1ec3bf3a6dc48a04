// Times the playlist editor on a big playlist: Add of 10,000 selected files from the file list,
// Save of the 10,000 entries to a playlist file, Load of that file and Transfer to the media panel.
// The editor runs as in the program, on its page and shown (headless unless QT_QPA_PLATFORM says
// otherwise), with the platform doubles in place of the dialogs, sounds and player.
//
//   bench_playlist [ENTRIES [RUNS]]     defaults: 10000 entries, 3 runs
#include "forms/dialogs.h"
#include "media/frmMedia.h"
#include "media/frmPlaylist.h"
#include "runtime/appfolder.h"
#include "shell/Main.h"
#include "shell/fonts.h"
#include "support/doubles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double timeMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

struct Figures {
    const char *name;
    std::vector<double> runs;
};

// Processes events until the list has laid out all its entries and drawn itself: it draws again
// and its scroll bar keeps the same range over several rounds.
void settle(QListWidget *list)
{
    int same = 0, last = -1;
    for (int round = 0; round < 1000000 && same < 10; ++round) {
        QApplication::processEvents();
        const int max = list->verticalScrollBar()->maximum();
        same = max == last && list->updatesEnabled() ? same + 1 : 0;
        last = max;
    }
    list->viewport()->repaint();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool fail(const char *what)
{
    std::fprintf(stderr, "bench_playlist: %s\n", what);
    return false;
}

int bench(int entries, int runs, const QString &media, const QString &listFile, forms::ScriptedDialogs &dialogs,
          doubles::Platform &platform);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    const int entries = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;

    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *sub : {"Sounds", "help", "Memo", "media"}) root.mkpath(QString::fromLatin1(sub));
    rt::setAppFolderOverride(dir.path());
    forms::ScriptedDialogs dialogs;
    forms::setDialogService(&dialogs);
    doubles::Platform platform;
    {
        QFile alarm(root.filePath(QStringLiteral("Alarm.dat")));
        if (!alarm.open(QIODevice::WriteOnly)) return fail("cannot write Alarm.dat"), 1;
        alarm.write("12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n");
    }
    const QString media = root.filePath(QStringLiteral("media"));
    for (int i = 0; i < entries; ++i) {
        QFile f(QStringLiteral("%1/track %2 of a long album name.mp3").arg(media).arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly)) return fail("cannot make the media files"), 1;
    }
    const QString listFile = root.filePath(QStringLiteral("big.avp"));
    const int rc = bench(entries, runs, media, listFile, dialogs, platform);
    // The forms go before the doubles that they use.
    forms::Registry::instance().unloadAll();
    forms::setDialogService(nullptr);
    rt::setAppFolderOverride(QString());
    return rc;
}

namespace {

int bench(int entries, int runs, const QString &media, const QString &listFile, forms::ScriptedDialogs &dialogs,
          doubles::Platform &platform)
{

    Main &m = forms::get<Main>();
    m.Show();
    m.mnuPLAY_Click();
    // The first page click loads the slot panels, which say that their files are missing.
    dialogs.clear();
    frmPlaylist &editor = forms::get<frmPlaylist>();
    editor.Dir1.setPath(media);
    if (editor.File1.ListCount() != entries) return fail("the file list does not hold every file"), 1;
    QApplication::processEvents();

    Figures add{"Add of selected files", {}}, save{"Save", {}}, load{"Load", {}}, transfer{"Transfer", {}};
    Figures addShown{"Add, until drawn", {}}, loadShown{"Load, until drawn", {}};
    QListWidget *list = editor.plyLIST.listWidget();
    for (int run = 0; run < runs; ++run) {
        editor.plyLIST.Clear();
        editor.File1.setListIndex(0);
        editor.File1.listWidget()->selectAll();
        QApplication::processEvents();
        add.runs.push_back(timeMs([&] { editor.mnuADD_Click(); }));
        addShown.runs.push_back(add.runs.back() + timeMs([&] { settle(list); }));
        if (editor.plyLIST.ListCount() != entries) return fail("Add did not add every file"), 1;

        platform.fileDialogs.answer(listFile);
        save.runs.push_back(timeMs([&] { editor.mnuSave_Click(); }));
        if (QFile(listFile).size() == 0) return fail("Save wrote nothing"), 1;

        editor.plyLIST.Clear();
        settle(list);
        platform.fileDialogs.answer(listFile);
        load.runs.push_back(timeMs([&] { editor.mnuLOAD_Click(); }));
        loadShown.runs.push_back(load.runs.back() + timeMs([&] { settle(list); }));
        if (editor.plyLIST.ListCount() != entries) return fail("Load did not read every entry"), 1;

        transfer.runs.push_back(timeMs([&] { editor.mnuTRANS_Click(); }));
        if (forms::get<frmMedia>().plyLIST.ListCount() != entries) return fail("Transfer did not copy every entry"), 1;
        if (!dialogs.boxes().empty()) return fail(qPrintable(QStringLiteral("a message box: ") + dialogs.texts().join(QLatin1Char('|')))), 1;
    }

    std::printf("playlist editor, %d entries, %d runs, platform %s\n", entries, runs, qPrintable(QGuiApplication::platformName()));
    for (const Figures *f : {&add, &addShown, &save, &load, &loadShown, &transfer}) {
        std::printf("  %-22s median %8.1f ms   runs:", f->name, median(f->runs));
        for (double r : f->runs) std::printf(" %.1f", r);
        std::printf("\n");
    }
    return 0;
}

} // namespace

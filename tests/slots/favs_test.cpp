// The folder slots and the folder chooser: Directory.dat rewritten from the labels, the folder
// opened in the file manager, the modal chooser handing its folder over through tmpDir, the drive
// change.
// (Loading the file and the hover colours: slot_panels_test.)
#include "forms/dirlists.h"
#include "forms/units.h"
#include "panels/frmDirSelect.h"
#include "panels/frmFavs.h"
#include "runtime/textfile.h"
#include "shell/services/common_dialog.h"
#include "slots/slots_fixture.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace forms;

namespace {

const QStringList kDesign = FolderSlotsKind::design();

class FolderSlots : public SlotPanelFixture<FolderSlotsKind> {
protected:
    FolderSlots()
    {
        QDir d(folder());
        for (const char *sub : {"tree/alpha/inner", "tree/beta", "tree/Smith, John", "tree/\"quoted\"", "tree/  padded  "})
            d.mkpath(QString::fromUtf8(sub));
        QDir::setCurrent(path(QStringLiteral("tree")));
        tree = QDir::currentPath();
    }
    ~FolderSlots() override { setVolumeSource({}); }

    QString sub(const char *name) const { return tree + QLatin1Char('/') + QString::fromUtf8(name); }

    // Runs `act` on the chooser once its modal show is up. A chooser still up after five seconds is
    // unloaded, so that a fault shows as a failed expectation rather than a hang.
    void whileChooserUp(std::function<void(frmDirSelect &)> act)
    {
        chooserWasModal = false;
        QTimer::singleShot(0, [this, act] {
            if (!isLoaded<frmDirSelect>()) return;
            frmDirSelect &c = get<frmDirSelect>();
            chooserWasModal = c.isModalOpen() && c.Visible();
            act(c);
        });
        guard_ = std::make_unique<QTimer>();
        guard_->setSingleShot(true);
        QObject::connect(guard_.get(), &QTimer::timeout, [] {
            ADD_FAILURE() << "the chooser was still up after 5 s";
            unload<frmDirSelect>();
        });
        guard_->start(5000);
    }
    static void pressOK(frmDirSelect &c) { QTest::mouseClick(c.Command1.widget(), Qt::LeftButton); }
    // The window system's close, as Alt+F4 or the close of its window menu asks for it.
    static void closeWindow(frmDirSelect &c) { c.widget()->close(); }

    // Right click on slot n with the chooser acting as `act`.
    void rightClick(frmFavs &p, int n, std::function<void(frmDirSelect &)> act)
    {
        whileChooserUp(std::move(act));
        p.DIR(n).MouseUp(button(vbRightButton));
        guard_.reset();
    }

    QString tree;
    bool chooserWasModal = false;

private:
    std::unique_ptr<QTimer> guard_;
};

// The folder opener gets the slot's folder whole, blanks, commas and semicolons untouched; an empty
// slot opens the home folder. Nothing is started and the window keeps its state.
TEST_F(FolderSlots, LeftClickOpensTheFolderInTheFileManager)
{
    writeFile(QStringLiteral("Directory.dat"),
              lines({sub("Smith, John"), QString(), sub("  padded  "), QStringLiteral("beta"), sub("alpha/inner")}));
    frmFavs &p = panel();
    const struct {
        int slot;
        QString opened;
    } cases[] = {
        {1, sub("Smith, John")},
        {2, QDir::homePath()},
        {3, sub("  padded  ")},
        {4, sub("beta")}, // relative: from the current folder
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        forget();
        platform.folders.opened.clear();
        p.DIR(c.slot).MouseUp(button(vbLeftButton));
        EXPECT_EQ(platform.folders.opened, QStringList{c.opened});
        EXPECT_TRUE(platform.starter.calls.empty());
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_TRUE(topmost().empty());
    }
    platform.folders.opened.clear();
    p.DIR5.MouseUp(button(vbMiddleButton));
    EXPECT_TRUE(platform.folders.opened.isEmpty());
    EXPECT_FALSE(isLoaded<frmDirSelect>());
}

// A folder that does not exist (as the design text "DIR4" on a first run) and a desktop without a
// folder opener: the message comes first, then the bracket's tail; no slot changes.
TEST_F(FolderSlots, AFolderThatCannotBeOpenedIsReportedAndTheWindowRestored)
{
    frmFavs &p = panel();
    const struct {
        const char *name;
        bool noOpener;
        const char *text;
    } cases[] = {
        {"missing folder", false, "Error 76 : Path not found"},
        {"no folder opener", true, "Error 53 : File not found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        if (c.noOpener) {
            p.DIR4.setCaption(tree);
            platform.folders.failWith = rt::Error(rt::err::FileNotFound);
        }
        p.Hide();
        size_t topmostAtBox = 99;
        dialogs.onBox = [&](const ScriptedDialogs::Box &) { topmostAtBox = topmost().size(); };
        p.DIR4_MouseUp(button(vbLeftButton));
        dialogs.onBox = nullptr;
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].prompt, QString::fromLatin1(c.text));
        EXPECT_EQ(dialogs.boxes()[0].style, vbOKOnly);
        EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
        EXPECT_EQ(topmostAtBox, 0u);
        EXPECT_EQ(topmost(), (std::vector{mainOnTop(true)}));
        EXPECT_TRUE(p.Visible());
    }
    EXPECT_EQ(platform.folders.opened, QStringList{tree});
    EXPECT_EQ(captions(p), (QStringList{QStringLiteral("DIR1"), QStringLiteral("DIR2"), QStringLiteral("DIR3"), tree, QStringLiteral("DIR5")}));
}

TEST_F(FolderSlots, RightClickTakesTheChoosersFolderAndRewritesAllFive)
{
    writeFile(QStringLiteral("Directory.dat"), lines({QStringLiteral("/one"), QStringLiteral("/two"), QStringLiteral("/three"),
                                                      QStringLiteral("/four"), QStringLiteral("/five")}));
    frmFavs &p = panel();
    // The file changes behind the panel's back: the rewrite takes the labels and writes five lines
    // only.
    writeFile(QStringLiteral("Directory.dat"), lines(kDesign) + "/f\r\n/g\r\n");
    p.Hide();
    QString openedAt, driveAt;
    rightClick(p, 2, [&](frmDirSelect &c) {
        openedAt = c.Dir1.Path();
        driveAt = c.Drive1.Drive();
        c.Dir1.setPath(sub("alpha"));
        c.Dir1.setPath(sub("alpha/inner"));
        pressOK(c);
    });
    EXPECT_TRUE(chooserWasModal);
    EXPECT_EQ(openedAt, tree) << "the chooser opens at the current folder";
    ASSERT_TRUE(volumeOf(tree).has_value());
    EXPECT_EQ(driveAt, volumeOf(tree)->rootPath);
    EXPECT_FALSE(isLoaded<frmDirSelect>());
    EXPECT_EQ(p.tmpDir.Caption(), sub("alpha/inner"));

    const QStringList expected = {QStringLiteral("/one"), sub("alpha/inner"), QStringLiteral("/three"), QStringLiteral("/four"),
                                  QStringLiteral("/five")};
    EXPECT_EQ(file(), lines(expected));
    EXPECT_EQ(captions(p), expected);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(topmost(), (std::vector{mainOnTop(false), mainOnTop(true)}));
    EXPECT_TRUE(p.Visible());
    EXPECT_FALSE(rt::file1().isOpen());
}

TEST_F(FolderSlots, OKAtOnceWritesTheFolderTheChooserOpenedAt)
{
    frmFavs &p = panel();
    // With no panel page active, the panel shows itself again after the rewrite all the same.
    get<Main>().WhichButton.setCaption(QStringLiteral("0"));
    p.Hide();
    rightClick(p, 1, [](frmDirSelect &c) { pressOK(c); });
    EXPECT_TRUE(p.Visible());
    EXPECT_EQ(file(), lines({tree, QStringLiteral("DIR2"), QStringLiteral("DIR3"), QStringLiteral("DIR4"), QStringLiteral("DIR5")}));
    EXPECT_EQ(p.DIR1.Caption(), tree);
}

// The chooser starts at the current folder, which a file dialog of any panel moves to the folder of
// the file chosen in it.
TEST_F(FolderSlots, TheChooserOpensWhereTheLastFileDialogChoseAFile)
{
    frmFavs &p = panel();
    CommonDialog notesDialog(QStringLiteral("Dialog1"));
    platform.fileDialogs.answer(sub("beta") + QStringLiteral("/letter.txt"));
    notesDialog.ShowOpen();
    QString openedAt;
    rightClick(p, 3, [&](frmDirSelect &c) {
        openedAt = c.Dir1.Path();
        pressOK(c);
    });
    EXPECT_EQ(openedAt, sub("beta"));
    EXPECT_EQ(p.DIR3.Caption(), sub("beta"));
}

// The chooser has no control box: the window system's close is refused and the chooser stays up,
// modal, with nothing written; only "OK" ends it, and the slot gets the folder open at that moment,
// never a folder that was not chosen.
TEST_F(FolderSlots, ACloseRequestIsRefusedAndOnlyOKEndsTheChooser)
{
    writeFile(QStringLiteral("Directory.dat"), lines({QStringLiteral("/one"), QStringLiteral("/two"), QStringLiteral("/three"),
                                                      QStringLiteral("/four"), QStringLiteral("/five")}));
    frmFavs &p = panel();
    const QByteArray before = readFile(QStringLiteral("Directory.dat"));
    bool upAfterClose = false, modalAfterClose = false;
    QByteArray fileAfterClose;
    rightClick(p, 2, [&](frmDirSelect &c) {
        c.Dir1.setPath(sub("beta"));
        closeWindow(c);
        QCoreApplication::processEvents();
        upAfterClose = isLoaded<frmDirSelect>() && c.Visible();
        modalAfterClose = c.isModalOpen();
        fileAfterClose = readFile(QStringLiteral("Directory.dat"));
        pressOK(c);
    });
    EXPECT_TRUE(upAfterClose);
    EXPECT_TRUE(modalAfterClose);
    EXPECT_EQ(fileAfterClose, before);
    EXPECT_FALSE(isLoaded<frmDirSelect>());
    EXPECT_EQ(file(), lines({QStringLiteral("/one"), sub("beta"), QStringLiteral("/three"), QStringLiteral("/four"),
                             QStringLiteral("/five")}));
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(FolderSlots, FoldersWithCommasQuotesAndBlanksSurviveAWriteAndARestart)
{
    frmFavs &p = panel();
    const char *names[] = {"Smith, John", "\"quoted\"", "  padded  "};
    for (int i = 0; i < 3; ++i)
        rightClick(p, i + 1, [&](frmDirSelect &c) {
            c.Dir1.setPath(sub(names[i]));
            pressOK(c);
        });
    const QStringList expected = {sub(names[0]), sub(names[1]), sub(names[2]), QStringLiteral("DIR4"), QStringLiteral("DIR5")};
    EXPECT_EQ(file(), lines(expected));
    EXPECT_EQ(captions(p), expected);
    EXPECT_TRUE(dialogs.boxes().empty());

    Registry::instance().unloadAll();
    EXPECT_EQ(captions(loadPanel()), expected);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(FolderSlots, AFailedRewriteKeepsTheLabelsAndReportsBeforeTheWindowIsRestored)
{
    frmFavs &p = panel();
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Directory.dat")));
    size_t topmostAtBox = 99;
    dialogs.onBox = [&](const ScriptedDialogs::Box &) { topmostAtBox = topmost().size(); };
    rightClick(p, 3, [](frmDirSelect &c) { pressOK(c); });
    dialogs.onBox = nullptr;
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error 75 : Path/File access error")});
    EXPECT_EQ(topmostAtBox, 2u) << "opening step and the bracket's close before the file is written";
    EXPECT_EQ(topmost(), (std::vector{mainOnTop(false), mainOnTop(true), mainOnTop(true)}));
    EXPECT_EQ(captions(p), kDesign);
    EXPECT_FALSE(rt::file1().isOpen());

    // After a failed load too, file 1 is free for the next right click.
    ASSERT_TRUE(QDir(folder()).rmdir(QStringLiteral("Directory.dat")));
    writeFile(QStringLiteral("Directory.dat"), "/only\r\n/two\r\n");
    Registry::instance().unloadAll();
    frmFavs &again = loadPanel();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error loading directory.dat data - 62 : Input past end of file")});
    dialogs.clear();
    rightClick(again, 5, [](frmDirSelect &c) { pressOK(c); });
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(captions(again), (QStringList{QStringLiteral("DIR1"), QStringLiteral("DIR2"), QStringLiteral("DIR3"), QStringLiteral("DIR4"), tree}));
}

// A drive that is not ready: the message, the folder list stays, the drive list keeps the choice;
// a ready drive then moves the folder list as usual.
TEST_F(FolderSlots, ADriveThatIsNotReadyIsReportedAndTheFolderListStays)
{
    const QString removable = QStringLiteral("/media/tavimor-empty-drive");
    setVolumeSource([removable] {
        return std::vector<Volume>{{QStringLiteral("/"), QString(), true}, {removable, QStringLiteral("EMPTY"), false}};
    });
    frmFavs &p = panel();
    (void)p;
    frmDirSelect &c = get<frmDirSelect>();
    ASSERT_EQ(c.Drive1.ListCount(), 2);
    EXPECT_EQ(c.Drive1.List(1), removable + QStringLiteral(" [EMPTY]"));
    EXPECT_EQ(c.Drive1.Drive(), QStringLiteral("/"));
    EXPECT_EQ(c.Dir1.Path(), tree);

    c.Drive1.setListIndex(1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error 68 : Device unavailable")});
    EXPECT_EQ(dialogs.boxes()[0].style, vbOKOnly);
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
    EXPECT_EQ(c.Dir1.Path(), tree);
    EXPECT_EQ(c.Drive1.Drive(), removable);

    dialogs.clear();
    c.Drive1.setDrive(QStringLiteral("/"));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(c.Dir1.Path(), QStringLiteral("/"));
    unload<frmDirSelect>();
}

TEST_F(FolderSlots, TheChooserIsAFixedDialogWithoutCloseButtonOrTaskbarEntry)
{
    panel();
    frmDirSelect &c = get<frmDirSelect>();
    EXPECT_EQ(c.Caption(), QStringLiteral("Choose Directory"));
    const Qt::WindowFlags f = c.widget()->windowFlags();
    EXPECT_FALSE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(f & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_EQ((f & Qt::WindowType_Mask), Qt::Tool) << "not shown in the taskbar";
    EXPECT_EQ(c.Width(), 3900);
    EXPECT_EQ(c.Height(), 4125);
    EXPECT_EQ(c.widget()->minimumSize(), c.widget()->maximumSize()) << "not resizable";
    EXPECT_EQ(c.widget()->maximumSize(), QSize(toPixels(3900), toPixels(4125)));
    EXPECT_EQ(c.Command1.Caption(), QStringLiteral("OK"));
    unload<frmDirSelect>();
}

} // namespace

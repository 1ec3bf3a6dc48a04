// The folder slots and the folder chooser: Directory.dat rewritten from the labels, Explorer started
// with the folder, the modal chooser handing its folder over through tmpDir, the drive change.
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
    // Closes the chooser without "OK", as the window system's close does.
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

// Explorer gets the folder as its one argument, blanks and commas untouched; no shell splits it.
TEST_F(FolderSlots, LeftClickStartsExplorerWithTheFolderAsOneArgument)
{
    writeFile(QStringLiteral("Directory.dat"), lines({QStringLiteral("/home/me/My Files, old"), QString(), QStringLiteral("DIR3"),
                                                      QStringLiteral("/d"), QStringLiteral("/e")}));
    frmFavs &p = panel();
    platform.starter.allExist = true;
    const struct {
        int slot;
        QStringList arguments;
    } cases[] = {
        {1, {QStringLiteral("/home/me/My Files, old")}},
        {2, {}},
        {3, {QStringLiteral("DIR3")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        forget();
        p.DIR(c.slot).MouseUp(button(vbLeftButton));
        ASSERT_EQ(platform.starter.calls.size(), 1u);
        EXPECT_EQ(platform.starter.calls[0].path, QStringLiteral("C:\\Windows\\Explorer.exe"));
        EXPECT_EQ(platform.starter.calls[0].arguments, c.arguments);
        EXPECT_EQ(platform.starter.calls[0].style, 1);
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_TRUE(topmost().empty());
    }
    forget();
    p.DIR1.MouseUp(button(vbMiddleButton));
    EXPECT_TRUE(platform.starter.calls.empty());
    EXPECT_FALSE(isLoaded<frmDirSelect>());
}

// The program's Explorer path does not exist here: the start fails, the message comes first and
// then the bracket's tail.
TEST_F(FolderSlots, AFailedExplorerStartIsReportedAndTheWindowRestored)
{
    frmFavs &p = panel();
    p.Hide();
    size_t topmostAtBox = 99;
    dialogs.onBox = [&](const ScriptedDialogs::Box &) { topmostAtBox = topmost().size(); };
    p.DIR4_MouseUp(button(vbLeftButton));
    dialogs.onBox = nullptr;
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error 53 : File not found"));
    EXPECT_EQ(dialogs.boxes()[0].style, vbOKOnly);
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
    EXPECT_EQ(topmostAtBox, 0u);
    EXPECT_EQ(topmost(), (std::vector{mainOnTop(true)}));
    EXPECT_TRUE(p.Visible());
    EXPECT_EQ(captions(p), kDesign);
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

// There is no cancel: a chooser closed without "OK" still writes the slot, from the folder of the
// last "OK" (empty before the first). Every chooser starts afresh at the current folder.
TEST_F(FolderSlots, AChooserClosedWithoutOKWritesTheLastOKsFolder)
{
    frmFavs &p = panel();
    EXPECT_EQ(p.tmpDir.Caption(), QString()) << "nothing chosen yet";
    rightClick(p, 1, [](frmDirSelect &c) { closeWindow(c); });
    EXPECT_FALSE(isLoaded<frmDirSelect>());
    EXPECT_EQ(p.DIR1.Caption(), QString());

    rightClick(p, 2, [&](frmDirSelect &c) {
        c.Dir1.setPath(sub("beta"));
        pressOK(c);
    });
    QString openedAt;
    rightClick(p, 4, [&](frmDirSelect &c) {
        openedAt = c.Dir1.Path();
        c.Dir1.setPath(sub("alpha"));
        closeWindow(c);
    });
    EXPECT_EQ(openedAt, tree);
    EXPECT_EQ(file(), lines({QString(), sub("beta"), QStringLiteral("DIR3"), sub("beta"), QStringLiteral("DIR5")}));
    EXPECT_EQ(captions(p), (QStringList{QString(), sub("beta"), QStringLiteral("DIR3"), sub("beta"), QStringLiteral("DIR5")}));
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

// The kit's drive list and folder list.
#include "forms/dirlists.h"
#include "forms/form.h"
#include "runtime/error.h"
#include "slots/slots_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProxyStyle>
#include <QStorageInfo>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Hosts both lists and counts their Change events. The handlers are attached in the constructor
// body, when both lists and both counters are already initialised, so a handler can't touch a
// counter that has no value yet.
struct ListsForm : Form {
    ListsForm() : Form(QStringLiteral("ListsForm")), drive(*this, QStringLiteral("drive")), dir(*this, QStringLiteral("dir"))
    {
        drive.Change = [this] { ++driveChanges; };
        dir.Change = [this] { ++dirChanges; };
    }
    DriveListBox drive;
    DirListBox dir;
    int driveChanges = 0;
    int dirChanges = 0;
};

// Builds a small folder tree and makes it the current folder before a test creates its ListsForm,
// because the folder list opens at the current folder.
class Lists : public AppFixture {
protected:
    // The old current folder is saved in the initialiser, before the body moves the process
    // elsewhere.
    Lists() : oldCurrent_(QDir::currentPath())
    {
        QDir d(folder());
        for (const char *sub : {"tree/beta", "tree/Alpha/deep", "tree/gamma", "tree/.hidden"}) d.mkpath(QString::fromLatin1(sub));
        writeFile(QStringLiteral("tree/file.txt"), "not a folder");
        QDir::setCurrent(path(QStringLiteral("tree")));
        // Read back from the system rather than taken from path(), so that expected paths use the
        // system's own spelling even where a link was resolved.
        tree = QDir::currentPath();
    }
    ~Lists() override
    {
        // The volume source and the current folder both outlive the form, so they are put back
        // here or the next test would inherit them.
        setVolumeSource({});
        QDir::setCurrent(oldCurrent_);
    }
    // Returns the number of the rt::Error that f throws, or 0 if it returns normally. Other
    // exception types pass through and fail the test.
    static int errorOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const rt::Error &e) {
            return e.number();
        }
        return 0;
    }
    QString tree;

private:
    QString oldCurrent_;
};

TEST_F(Lists, TheDriveListShowsTheMountedFoldersAndStartsAtTheCurrentOne)
{
    ListsForm &f = get<ListsForm>();
    QStringList expected;
    // A root can be mounted more than once and a mount point need not be a folder, so duplicates
    // and non-folders are dropped before comparing.
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes())
        if (QFileInfo(s.rootPath()).isDir() && !expected.contains(s.rootPath())) expected << s.rootPath();
    expected.sort();
    QStringList shown;
    // Cuts the volume label off an entry: "/media/stick [STICK]" becomes "/media/stick", and an
    // entry without a label stays whole.
    for (int i = 0; i < f.drive.ListCount(); ++i) shown << f.drive.List(i).section(QStringLiteral(" ["), 0, 0);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(shown.contains(QStringLiteral("/")));
    EXPECT_EQ(f.drive.Drive(), QStorageInfo(tree).rootPath());
    EXPECT_EQ(f.driveChanges, 0);
}

TEST_F(Lists, ADriveIsChosenByEntryRootOrAnyPathOnIt)
{
    setVolumeSource([] {
        return std::vector<Volume>{{QStringLiteral("/"), QString(), true},
                                   {QStringLiteral("/media/stick"), QStringLiteral("STICK"), true},
                                   {QStringLiteral("/media/stick/inner"), QString(), false}};
    });
    ListsForm &f = get<ListsForm>();
    EXPECT_EQ(f.drive.Drive(), QStringLiteral("/"));
    // The deepest root containing the path wins: "/media/stick/inner/x" lies under all three roots
    // and selects "/media/stick/inner", even though that volume is flagged false. A bare label
    // such as "stick" is no path and is refused.
    const struct {
        const char *given;
        const char *drive; // nullptr: error 68 and no change
    } cases[] = {
        {"/media/stick [STICK]", "/media/stick"},
        {"/media/stick/inner", "/media/stick/inner"},
        {"/media/stick/photos/2020", "/media/stick"},
        {"/media/stick/inner/x", "/media/stick/inner"},
        {"/usr/share", "/"},
        {"stick", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        // Each case starts from "/". The counter is cleared after this call because the reset
        // itself can count as a change.
        f.drive.setDrive(QStringLiteral("/"));
        f.driveChanges = 0;
        const int err = errorOf([&] { f.drive.setDrive(QString::fromLatin1(c.given)); });
        if (c.drive) {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(f.drive.Drive(), QString::fromLatin1(c.drive));
            // "/usr/share" resolves to "/", which is already selected, so no Change is expected
            // there.
            EXPECT_EQ(f.driveChanges, QString::fromLatin1(c.drive) == QLatin1String("/") ? 0 : 1);
        } else {
            EXPECT_EQ(err, 68);
            EXPECT_EQ(f.drive.Drive(), QStringLiteral("/"));
            EXPECT_EQ(f.driveChanges, 0);
        }
    }
    // With three entries the valid indexes are 0 to 2. Index 3 gives 380 when set but 381 when
    // read.
    EXPECT_EQ(errorOf([&] { f.drive.setListIndex(3); }), 380);
    EXPECT_EQ(errorOf([&] { (void)f.drive.List(3); }), 381);
}

TEST_F(Lists, TheDriveListTakesAUsersChoiceAsAChange)
{
    setVolumeSource([] { return std::vector<Volume>{{QStringLiteral("/"), QString(), true}, {QStringLiteral("/mnt/b"), QString(), true}}; });
    ListsForm &f = get<ListsForm>();
    f.drive.comboBox()->setCurrentIndex(1); // as the user's pick in the drop-down does
    EXPECT_EQ(f.drive.Drive(), QStringLiteral("/mnt/b"));
    EXPECT_EQ(f.drive.ListIndex(), 1);
    EXPECT_EQ(f.driveChanges, 1);
}

TEST_F(Lists, TheFolderListShowsAncestorsAboveAndSubFoldersBelow)
{
    ListsForm &f = get<ListsForm>();
    EXPECT_EQ(f.dir.Path(), tree);
    EXPECT_EQ(f.dirChanges, 0);
    // Sub-folders by name regardless of case; hidden folders and files are left out.
    QStringList subs;
    for (int i = 0; i < f.dir.ListCount(); ++i) subs << f.dir.List(i);
    EXPECT_EQ(subs, (QStringList{tree + QStringLiteral("/Alpha"), tree + QStringLiteral("/beta"), tree + QStringLiteral("/gamma")}));
    // Negative indexes climb from the open folder: -1 is the folder itself, -2 its parent, and so
    // on up to the root.
    EXPECT_EQ(f.dir.List(-1), tree);
    EXPECT_EQ(f.dir.List(-2), QFileInfo(tree).absolutePath());
    // The number of slashes equals the number of levels below the root. For "/tmp/x/tree" depth is
    // 3, so the root is at -4 and -5 is out of range.
    const int depth = int(QDir::cleanPath(tree).count(QLatin1Char('/')));
    EXPECT_EQ(f.dir.List(-depth - 1), QStringLiteral("/"));
    EXPECT_EQ(errorOf([&] { (void)f.dir.List(-depth - 2); }), 381);
    EXPECT_EQ(errorOf([&] { (void)f.dir.List(3); }), 381);
    EXPECT_EQ(f.dir.ListIndex(), -1);
    // The widget holds one row per level including the root, then the three sub-folders: 3 + 1 + 3
    // = 7 rows for "/tmp/x/tree".
    EXPECT_EQ(f.dir.listWidget()->count(), depth + 1 + 3);
}

TEST_F(Lists, OpeningAFolderRunsChangeOnlyWhenItChangesAndFailuresLeaveItOpen)
{
    ListsForm &f = get<ListsForm>();
    f.dir.setPath(QStringLiteral("Alpha")); // relative to the current folder
    EXPECT_EQ(f.dir.Path(), tree + QStringLiteral("/Alpha"));
    EXPECT_EQ(f.dir.ListCount(), 1);
    EXPECT_EQ(f.dirChanges, 1);
    f.dir.setPath(tree + QStringLiteral("/Alpha/"));
    EXPECT_EQ(f.dirChanges, 1) << "the same folder is no change";
    // Moves the highlight off the open folder first, since otherwise the -1 expected below would
    // hold even if setPath did nothing.
    f.dir.setListIndex(0);
    f.dir.setPath(tree + QStringLiteral("/Alpha"));
    EXPECT_EQ(f.dir.ListIndex(), -1) << "an open highlights the open folder again";

    const struct {
        QString path;
        int error;
    } failures[] = {
        {tree + QStringLiteral("/missing"), 76},
        {tree + QStringLiteral("/file.txt"), 76},
        {QString(), 76},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(errorOf([&] { f.dir.setPath(c.path); }), c.error);
        EXPECT_EQ(f.dir.Path(), tree + QStringLiteral("/Alpha"));
        EXPECT_EQ(f.dirChanges, 1);
    }
}

TEST_F(Lists, AFolderOnAVolumeThatIsNotReadyIsDeviceUnavailable)
{
    // gamma does exist on disk, so the error can only come from its volume's flag and not from a
    // missing path.
    const QString notReady = tree + QStringLiteral("/gamma");
    setVolumeSource([notReady] { return std::vector<Volume>{{QStringLiteral("/"), QString(), true}, {notReady, QString(), false}}; });
    ListsForm &f = get<ListsForm>();
    try {
        f.dir.setPath(notReady);
        FAIL() << "no error";
    } catch (const rt::Error &e) {
        EXPECT_EQ(e.number(), 68);
        EXPECT_EQ(e.description(), QStringLiteral("Device unavailable"));
    }
    EXPECT_EQ(f.dir.Path(), tree);
    // beta belongs to the "/" volume, so it still opens after the refusal.
    f.dir.setPath(tree + QStringLiteral("/beta"));
    EXPECT_EQ(f.dir.Path(), tree + QStringLiteral("/beta"));
}

// A style of the desktop that activates list entries on a single click.
class SingleClickStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *data) const override
    {
        if (hint == QStyle::SH_ItemView_ActivateItemOnSingleClick) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Only a double click opens a folder; a single click highlights it, even where the desktop's style
// activates entries on a single click.
TEST_F(Lists, ADoubleClickOpensTheFolderUnderThePointer)
{
    ListsForm &f = get<ListsForm>();
    f.Show();
    QListWidget *w = f.dir.listWidget();
    SingleClickStyle style;
    w->setStyle(&style);
    // The entry of "beta": the ancestors first, then Alpha, beta, gamma.
    const int depth = int(QDir::cleanPath(tree).count(QLatin1Char('/')));
    // Rows 0 to depth are the ancestors and the open folder, Alpha is at depth + 1 and beta at
    // depth + 2. With depth 3 that is row 5.
    QListWidgetItem *beta = w->item(depth + 1 + 1);
    ASSERT_NE(beta, nullptr);
    w->scrollToItem(beta);
    const QPoint at = w->visualItemRect(beta).center();
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.dir.Path(), tree) << "a single click opens nothing";
    EXPECT_EQ(f.dir.ListIndex(), 1) << "it highlights beta";
    EXPECT_EQ(f.dirChanges, 0);
    QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.dir.Path(), tree + QStringLiteral("/beta"));
    EXPECT_EQ(f.dirChanges, 1);

    // Beta's parent, now one row above it, leads back up.
    QListWidgetItem *up = w->item(depth);
    w->scrollToItem(up);
    const QPoint upAt = w->visualItemRect(up).center();
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, upAt);
    QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, upAt);
    EXPECT_EQ(f.dir.Path(), tree);
    // setStyle takes no ownership and the style is a local object, so the widget must let go of it
    // before the test returns.
    w->setStyle(nullptr);
}

} // namespace

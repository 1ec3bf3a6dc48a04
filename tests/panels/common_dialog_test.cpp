// The common open and save dialog: what it hands the platform, what it keeps and the cancel error.
#include "shell/services/common_dialog.h"
#include "runtime/error.h"
#include "support/doubles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Shows CommonDialog against a platform double that hands back queued answers and records what it
// was asked. A test queues one answer per dialog before it shows it, then reads back the file
// name, the recorded calls or the process's current folder. std::nullopt stands for a cancel, a
// string for a confirmed name. Each test loops over open and save, because both must keep the same
// rules. The current folder belongs to the whole process, so the fixture notes it at the start and
// restores it at the end.
class Dialog : public ::testing::Test {
protected:
    Dialog() : oldCurrent_(QDir::currentPath()) {}
    // A test's temporary folder is a local of its body and is already removed here, so without
    // this the process would stay in a deleted folder and hand that on to later tests.
    ~Dialog() override { QDir::setCurrent(oldCurrent_); }
    QString oldCurrent_;
    doubles::Platform platform;
    CommonDialog dialog{QStringLiteral("Dialog1")};
    void show(bool save) { save ? dialog.ShowSave() : dialog.ShowOpen(); }
};

TEST_F(Dialog, ConfirmingReplacesTheFileNameAndTheNextDialogStartsFromIt)
{
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        // Both passes share one platform double; clearing makes calls[0] and calls[1] below belong
        // to this pass.
        platform.fileDialogs.calls.clear();
        dialog.FileName = QStringLiteral("/start/here.txt");
        dialog.DialogTitle = QStringLiteral("Pick one");
        dialog.Filter = QStringLiteral("Text Files *.txt|*.txt|All Files *.*|*.*");
        platform.fileDialogs.answer(QStringLiteral("/chosen/name"));
        // The first answer must become the second dialog's starting name. This one is there to let
        // the second dialog finish.
        platform.fileDialogs.answer(QStringLiteral("/chosen/other"));
        show(save);
        EXPECT_EQ(dialog.FileName, QStringLiteral("/chosen/name")) << "the name comes back as typed";
        show(save);
        ASSERT_EQ(platform.fileDialogs.calls.size(), 2u);
        const auto &first = platform.fileDialogs.calls[0];
        EXPECT_EQ(first.save, save);
        EXPECT_EQ(first.title, QStringLiteral("Pick one"));
        EXPECT_EQ(first.filter, QStringLiteral("Text Files *.txt|*.txt|All Files *.*|*.*"));
        EXPECT_EQ(first.fileName, QStringLiteral("/start/here.txt"));
        EXPECT_EQ(platform.fileDialogs.calls[1].fileName, QStringLiteral("/chosen/name"));
    }
}

TEST_F(Dialog, ACancelRaises32755OnlyWhenCancelErrorIsSetAndKeepsTheFileName)
{
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        dialog.FileName = QStringLiteral("/kept.txt");

        dialog.CancelError = true;
        platform.fileDialogs.answer(std::nullopt);
        try {
            show(save);
            // Reached only when the dialog returns without throwing, which is wrong while
            // CancelError is set.
            ADD_FAILURE() << "a cancel returned normally";
        } catch (const rt::Error &e) {
            EXPECT_EQ(e.number(), 32755);
        }
        EXPECT_EQ(dialog.FileName, QStringLiteral("/kept.txt"));

        dialog.CancelError = false;
        platform.fileDialogs.answer(std::nullopt);
        EXPECT_NO_THROW(show(save));
        EXPECT_EQ(dialog.FileName, QStringLiteral("/kept.txt"));
    }
}

// The process's current folder is where a dialog whose file name has no folder opens (the playlist
// editor's Save proposes a bare name), and the folder lists start: confirming a dialog moves it to
// the chosen file's folder, whatever dialog chose it.
TEST_F(Dialog, ConfirmingMovesTheCurrentFolderToTheChosenFilesFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("music/lists")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("start")));
    const QString lists = QDir(dir.path()).absoluteFilePath(QStringLiteral("music/lists"));
    const QString start = QDir(dir.path()).absoluteFilePath(QStringLiteral("start"));
    struct Case {
        const char *name;
        std::optional<QString> answer;
        QString folderAfter;
    };
    const std::vector<Case> cases = {
        {"a file in an existing folder", lists + QStringLiteral("/mine.avp"), lists},
        {"a cancel", std::nullopt, start},
        {"a file in a folder that is not there", dir.path() + QStringLiteral("/gone/x.avp"), start},
        {"a bare name stays in the current folder", QStringLiteral("bare.avp"), start},
    };
    for (bool save : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (save ? " (save)" : " (open)"));
            // Set again for each case, since the case before may have moved the folder to
            // music/lists.
            ASSERT_TRUE(QDir::setCurrent(start));
            platform.fileDialogs.answer(c.answer);
            show(save);
            // Both sides are made canonical because the temporary folder may be reached through a
            // symbolic link, and the same folder would then have two spellings.
            EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(c.folderAfter).canonicalPath());
        }
    }

    // The next dialog, of another control, opens in the folder the last one chose from.
    ASSERT_TRUE(QDir::setCurrent(start));
    platform.fileDialogs.answer(lists + QStringLiteral("/mine.avp"));
    dialog.ShowSave();
    // A separate object with the same name: it has had no dialog of its own, so the folder it
    // opens in can come only from the process.
    CommonDialog other(QStringLiteral("Dialog1"));
    other.FileName = QStringLiteral("mine.avp");
    QString openedIn;
    // Reads the folder at the moment the platform is asked, which is when a dialog without a
    // folder in its name would use it.
    platform.fileDialogs.onShow = [&](const doubles::FileDialogs::Call &) { openedIn = QDir::currentPath(); };
    platform.fileDialogs.answer(std::nullopt);
    other.ShowSave();
    EXPECT_EQ(QDir(openedIn).canonicalPath(), QDir(lists).canonicalPath());
    EXPECT_EQ(platform.fileDialogs.calls.back().fileName, QStringLiteral("mine.avp")) << "the name is handed on as set";
}

} // namespace

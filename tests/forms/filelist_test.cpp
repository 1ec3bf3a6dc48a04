// The file list: the files of a folder that match a pattern, in ascending order by character codes.
#include "forms/controls.h"
#include "forms/form.h"
#include "runtime/error.h"
#include "support/app_fixture.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

struct ListForm : Form {
    ListForm() : Form(QStringLiteral("ListForm")), files(*this, QStringLiteral("files")) {}
    FileListBox files;
};

using FileList = AppFixture;

// The pattern matches regardless of case, as file patterns do for users; the order is by
// character codes, so that a binary search over the list finds every name.
TEST_F(FileList, ListsMatchingFilesInBinaryOrder)
{
    for (const char *name : {"b.mem", "B.mem", "a.mem", "note.txt", "c.MEM"}) writeFile(QStringLiteral("Memo/") + QLatin1String(name), "x");
    ListForm &f = get<ListForm>();
    f.files.setPattern(QStringLiteral("*.mem"));
    f.files.setPath(path(QStringLiteral("Memo")));
    QStringList shown;
    for (int i = 0; i < f.files.ListCount(); ++i) shown << f.files.List(i);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("B.mem"), QStringLiteral("a.mem"), QStringLiteral("b.mem"), QStringLiteral("c.MEM")}));
    EXPECT_EQ(f.files.ListIndex(), -1);
}

TEST_F(FileList, AMissingFolderIsPathNotFound)
{
    ListForm &f = get<ListForm>();
    try {
        f.files.setPath(path(QStringLiteral("NoSuchFolder")));
        FAIL() << "no error";
    } catch (const rt::Error &e) {
        EXPECT_EQ(e.number(), 76);
    }
}

TEST_F(FileList, RefreshReadsTheFolderAgainAndClearsTheSelection)
{
    writeFile(QStringLiteral("Memo/one.mem"), "1");
    ListForm &f = get<ListForm>();
    f.files.setPattern(QStringLiteral("*.mem"));
    f.files.setPath(path(QStringLiteral("Memo")));
    f.files.setListIndex(0);
    writeFile(QStringLiteral("Memo/two.mem"), "2");
    f.files.Refresh();
    EXPECT_EQ(f.files.ListCount(), 2);
    EXPECT_EQ(f.files.ListIndex(), -1);
}

} // namespace

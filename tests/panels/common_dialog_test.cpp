// The common open and save dialog: what it hands the platform, what it keeps and the cancel error.
#include "shell/services/common_dialog.h"
#include "runtime/error.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

namespace {

class Dialog : public ::testing::Test {
protected:
    doubles::Platform platform;
    CommonDialog dialog{QStringLiteral("Dialog1")};
    void show(bool save) { save ? dialog.ShowSave() : dialog.ShowOpen(); }
};

TEST_F(Dialog, ConfirmingReplacesTheFileNameAndTheNextDialogStartsFromIt)
{
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        platform.fileDialogs.calls.clear();
        dialog.FileName = QStringLiteral("/start/here.txt");
        dialog.DialogTitle = QStringLiteral("Pick one");
        dialog.Filter = QStringLiteral("Text Files *.txt|*.txt|All Files *.*|*.*");
        platform.fileDialogs.answer(QStringLiteral("/chosen/name"));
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

} // namespace

// Where the real open and save dialogs open: in the folder of the starting name, or in the process's
// current folder when the name has none (a bare name, or no name at all).
#include "platform/qt_services.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

// The test opens real modal dialogs and inspects them while they block: showAndCancel starts a
// timer, then calls the dialog, and the timer's callback copies folder and selection into Opened
// before rejecting it. Open and save run over the same cases, with the process's current folder
// moved into a temporary one. PrintTo makes QString readable in failure messages and stands in the
// global namespace, QString's own, so that argument-dependent lookup finds it.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Opened {
    QString folder;
    QStringList selected;
};

// Shows the dialog, notes where it opened and cancels it.
std::optional<QString> showAndCancel(bool save, const QString &fileName, Opened &seen)
{
    // Bounds the wait: at 10 ms a tick, the 501st tick without a dialog, after about five seconds,
    // records a failure and leaves the event loops.
    int tries = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            seen.folder = dlg->directory().absolutePath();
            seen.selected = dlg->selectedFiles();
            dlg->reject();
        } else if (++tries > 500) {
            ADD_FAILURE() << "no dialog showed";
            QApplication::exit();
        }
    });
    // Has to start before the dialog call, which returns only once the callback has closed the
    // dialog.
    poll.start();
    platform::QtFileDialogs dialogs;
    return save ? dialogs.showSave(QStringLiteral("Title"), QStringLiteral("Lists *.avp|*.avp"), fileName)
                : dialogs.showOpen(QStringLiteral("Title"), QStringLiteral("Lists *.avp|*.avp"), fileName);
}

TEST(FileDialogStart, ANameWithoutAFolderStandsInTheCurrentFolder)
{
    const QString oldCurrent = QDir::currentPath();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("current")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
    // Symbolic links are resolved here because the system reports the current folder that way; a
    // linked temporary folder would otherwise compare unequal.
    const QString current = QDir(dir.path()).canonicalPath() + QStringLiteral("/current");
    const QString elsewhere = QDir(dir.path()).canonicalPath() + QStringLiteral("/elsewhere");
    struct Case {
        const char *name;
        QString fileName;
        QString folder;
        QString selected; // empty: none
    };
    const std::vector<Case> cases = {
        {"no name", QString(), current, QString()},
        {"a bare name", QStringLiteral("list.avp"), current, current + QStringLiteral("/list.avp")},
        {"a full path", elsewhere + QStringLiteral("/other.avp"), elsewhere, elsewhere + QStringLiteral("/other.avp")},
    };
    ASSERT_TRUE(QDir::setCurrent(current));
    for (bool save : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (save ? " (save)" : " (open)"));
            Opened seen;
            EXPECT_FALSE(showAndCancel(save, c.fileName, seen).has_value());
            EXPECT_EQ(seen.folder, c.folder);
            if (!c.selected.isEmpty()) {
                EXPECT_EQ(seen.selected, QStringList{c.selected});
            }
        }
    }
    // The current folder is shared by the whole process, so it is put back for later tests, before
    // the temporary folder is removed.
    QDir::setCurrent(oldCurrent);
}

} // namespace

/*
 * Replaces the clock and the program folder for the whole process, reads them back through the
 * free functions of the runtime, and then takes the replacement away with nullptr or an empty
 * string. The reset is part of each such test, because the setting outlives the test that made it.
 */
#include "runtime/appfolder.h"
#include "runtime/clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(Clock, TestsCanSetTheClock)
{
    const QDateTime t(QDate(2024, 5, 1), QTime(6, 59, 58));
    rt::FixedClock fixed(t);
    rt::setClock(&fixed);
    EXPECT_EQ(rt::now(), t);
    fixed.advanceSeconds(2);
    EXPECT_EQ(rt::now(), QDateTime(QDate(2024, 5, 1), QTime(7, 0, 0)));
    // The clock is kept by address, so a replacement has to live until setClock takes it out
    // again.
    EXPECT_EQ(&rt::clock(), &fixed);

    rt::setClock(nullptr);
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime real = rt::now();
    EXPECT_GE(real, before);
    EXPECT_LE(real.secsTo(QDateTime::currentDateTime()), 1);
}

TEST(AppFolder, WithTrailingSeparatorTable)
{
    // One or more separators at the end become one, and an empty folder stays empty: a "/" added
    // there would name the root.
    const struct {
        const char *folder;
        const char *result;
    } cases[] = {
        {"/opt/app", "/opt/app/"},
        {"/opt/app/", "/opt/app/"},
        {"/opt/app//", "/opt/app/"},
        {"/", "/"},
        {"relative/dir", "relative/dir/"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(rt::withTrailingSeparator(QString::fromUtf8(c.folder)), QString::fromUtf8(c.result));
    }
    EXPECT_EQ(rt::pathSeparator(), QStringLiteral("/"));
}

TEST(AppFolder, ExecutableFolderOrOverride)
{
    const QString real = QCoreApplication::applicationDirPath();
    ASSERT_FALSE(real.isEmpty());
    EXPECT_EQ(rt::appFolder(), real + QStringLiteral("/"));

    rt::setAppFolderOverride(QStringLiteral("/tmp/Tavimor"));
    EXPECT_EQ(rt::appFolder(), QStringLiteral("/tmp/Tavimor/"));
    rt::setAppFolderOverride(QStringLiteral("/tmp/Tavimor/"));
    EXPECT_EQ(rt::appFolder(), QStringLiteral("/tmp/Tavimor/"));
    rt::setAppFolderOverride(QString());
    EXPECT_EQ(rt::appFolder(), real + QStringLiteral("/"));
}

} // namespace

/*
 * Pins the numbers and texts that users and callers see when something fails: the text of each
 * listed number, the way number and text are joined, and the way system and Qt file errors turn
 * into these numbers. Most of it is tables, and SCOPED_TRACE names the row that fails.
 */
#include "runtime/error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(Error, DescriptionsFollowTheClassicTexts)
{
    // The last two rows show the fallback: 0 and 1234 have no text of their own and get the
    // general one.
    const struct {
        int number;
        const char *text;
    } cases[] = {
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {13, "Type mismatch"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {67, "Too many files"},
        {70, "Permission denied"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {380, "Invalid property value"},
        {32755, "Cancel was selected."},
        {0, "Application-defined or object-defined error"},
        {1234, "Application-defined or object-defined error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(rt::errorDescription(c.number), QString::fromUtf8(c.text));
        const rt::Error e(c.number);
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(e.description(), QString::fromUtf8(c.text));
    }
}

TEST(Error, KeepsAGivenDescription)
{
    const rt::Error e(rt::err::InvalidProcedureCall, QStringLiteral("Please choose a valid program first!"));
    EXPECT_EQ(e.number(), 5);
    EXPECT_EQ(e.description(), QStringLiteral("Please choose a valid program first!"));
    // what() joins number and text with " : ", the same form that failureText puts behind its
    // lead-in.
    EXPECT_STREQ(e.what(), "5 : Please choose a valid program first!");
}

TEST(Error, FailureTextIsLeadInNumberAndDescription)
{
    EXPECT_EQ(rt::failureText(QStringLiteral("Error loading alarm data - "), rt::Error(53)),
              QStringLiteral("Error loading alarm data - 53 : File not found"));
    EXPECT_EQ(rt::failureText(QStringLiteral("Error "), rt::Error(76)), QStringLiteral("Error 76 : Path not found"));
    // With an empty lead-in the text starts at the number, and a number without a known text, here
    // 7001, keeps the description it was given.
    EXPECT_EQ(rt::failureText(QString(), rt::Error(7001, QStringLiteral("x"))), QStringLiteral("7001 : x"));
}

TEST(Error, ErrnoMapping)
{
    const struct {
        int errnoValue;
        int number;
    } cases[] = {
        {ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 75},       {EPERM, 75},  {EROFS, 75},
        {EISDIR, 75}, {ENAMETOOLONG, 52}, {EINVAL, 52}, {ENOSPC, 61}, {EMFILE, 67},
        {EIO, 75},    {EBUSY, 75},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.errnoValue);
        EXPECT_EQ(rt::errorFromErrno(c.errnoValue), c.number);
    }
}

TEST(Error, QtFileErrorMapping)
{
    // An errno other than 0 decides: WriteError gives 61 with ENOSPC, but 75 with errno 0. Without
    // an errno the kind of Qt error is all there is, and ResourceError then counts as a full disk.
    EXPECT_EQ(rt::errorFromFileError(QFileDevice::OpenError, ENOENT), 53);
    EXPECT_EQ(rt::errorFromFileError(QFileDevice::WriteError, ENOSPC), 61);
    EXPECT_EQ(rt::errorFromFileError(QFileDevice::ResourceError, 0), 61);
    EXPECT_EQ(rt::errorFromFileError(QFileDevice::WriteError, 0), 75);
    EXPECT_EQ(rt::errorFromFileError(QFileDevice::OpenError, 0), 75);
}

} // namespace

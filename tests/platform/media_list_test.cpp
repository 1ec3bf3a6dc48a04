// Reading the list files that the media player steps through.
#include "platform/media_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::isMediaListPath;
using platform::parseAsx;
using platform::parseM3u;
using platform::readMediaList;

// The tests run list text through parseM3u and parseAsx with a base folder, and whole files
// through readMediaList, then compare the resulting URLs as plain strings in list order.
// localPaths does that flattening: local files become paths and other URLs keep their full text,
// so one expected list can mix both. The parser tables use made-up folders, while the tests that
// depend on files being there write them into a temporary folder.
QStringList localPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls)
        paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    return paths;
}

// ASSERT_TRUE needs a function returning void and leaves only this helper on failure, so the
// calling test goes on. The bytes are flushed when the QFile closes at the end of the scope, so
// the file can be read as soon as this returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

TEST(MediaListPath, KnowsListFilesByTheirExtension)
{
    struct Case {
        const char *path;
        bool list;
    };
    // Case is ignored and only the last extension counts: "/m/list.m3u.mp3" is no list, and
    // neither is "/m/m3u", whose name has no dot. An empty path gives false.
    const Case cases[] = {{"/m/a.m3u", true},    {"/m/A.M3U", true},        {"/m/b.m3u8", true},
                          {"/m/c.asx", true},    {"/m/d.WAX", true},        {"/m/e.wvx", true},
                          {"/m/f.wmx", true},    {"/m/song.mp3", false},    {"/m/list.m3u.mp3", false},
                          {"/m/m3u", false},     {"/m/clip.avi", false},    {"", false}};
    for (const Case &c : cases)
        EXPECT_EQ(isMediaListPath(QString::fromUtf8(c.path)), c.list) << c.path;
}

TEST(MediaListM3u, TakesOneEntryALineAndSkipsComments)
{
    struct Case {
        const char *name;
        QByteArray text;
        QStringList entries;
    };
    const QString base = QStringLiteral("/music/lists");
    // Relative entries are joined to the base and cleaned, so "../x/c.mp3" against "/music/lists"
    // becomes "/music/x/c.mp3". Blanks around a name are dropped, and a line of blanks alone gives
    // no entry. In the Latin-1 row the byte E9 is followed by a dot, which is not valid UTF-8, so
    // the line is read as Latin-1 and yields the same name as the UTF-8 row.
    const Case cases[] = {
        {"relative and absolute", "a.mp3\nsub/b.wav\n/abs/c.mp3\n",
         {"/music/lists/a.mp3", "/music/lists/sub/b.wav", "/abs/c.mp3"}},
        {"comments, blank lines and CR LF", "#EXTM3U\r\n#EXTINF:12,Title\r\n\r\n  a.mp3  \r\n   \r\n# b.mp3\r\n",
         {"/music/lists/a.mp3"}},
        {"parent folder", "../x/c.mp3\n./d.mp3", {"/music/x/c.mp3", "/music/lists/d.mp3"}},
        {"no line end at the end", "a.mp3", {"/music/lists/a.mp3"}},
        {"URLs keep their scheme", "http://radio.example/stream\nfile:///abs/e%20f.mp3\n",
         {"http://radio.example/stream", "/abs/e f.mp3"}},
        {"byte order mark", "\xEF\xBB\xBF" "a.mp3\n", {"/music/lists/a.mp3"}},
        {"UTF-8 names", "Caf\xC3\xA9.mp3\n", {QStringLiteral("/music/lists/Caf\u00E9.mp3")}},
        {"Latin-1 names", "Caf\xE9.mp3\n", {QStringLiteral("/music/lists/Caf\u00E9.mp3")}},
        {"only comments", "#EXTM3U\n# nothing\n", {}},
        {"empty", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(localPaths(parseM3u(c.text, base)), c.entries) << c.name;
}

TEST(MediaListM3u, Utf8ListsAreNotReadAsLatin1)
{
    // In a ".m3u8" list a broken UTF-8 byte stays broken instead of turning the line into Latin-1.
    const QStringList entries = localPaths(parseM3u("Caf\xE9.mp3\n", QStringLiteral("/m"), true));
    // Stops the test here if the count is wrong, since front() on an empty list is undefined.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_NE(entries.front(), QStringLiteral("/m/Caf\u00E9.mp3"));
}

TEST(MediaListM3u, BackslashesServeAsSeparatorsOnlyWhenThatFindsTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    writeFile(dir.filePath(QStringLiteral("sub/a.mp3")), "x");

    // Only sub/a.mp3 exists. The first line therefore resolves to it with a slash, while
    // "sub\none.mp3" finds nothing and keeps its backslash as part of the file name.
    const QStringList entries = localPaths(parseM3u("sub\\a.mp3\nsub\\none.mp3\n", dir.path()));
    EXPECT_EQ(entries, QStringList({dir.filePath(QStringLiteral("sub/a.mp3")),
                                    dir.filePath(QStringLiteral("sub\\none.mp3"))}));
}

TEST(MediaListAsx, TakesTheFirstRefOfEachEntry)
{
    struct Case {
        const char *name;
        QByteArray text;
        QStringList entries;
    };
    const QString base = QStringLiteral("/music/lists");
    // Both "&amp;" and a bare "&" have to come out as "&", so the two URLs differ only in their
    // path. An entry without an href is skipped and does not end the list. In the broken row the
    // text stops inside the second ref, so "b.wma" is not reported but the finished first entry
    // is.
    const Case cases[] = {
        {"two entries", R"(<asx version="3.0"><entry><ref href="a.wma"/></entry>
                           <entry><title>B</title><ref href="/abs/b.mp3"/></entry></asx>)",
         {"/music/lists/a.wma", "/abs/b.mp3"}},
        {"upper-case names", R"(<ASX VERSION="3.0"><ENTRY><REF HREF="a.wma" /></ENTRY></ASX>)", {"/music/lists/a.wma"}},
        {"further refs are fall-backs", R"(<asx><entry><ref href="a.wma"/><ref href="b.wma"/></entry></asx>)",
         {"/music/lists/a.wma"}},
        {"refs outside entries are not entries", R"(<asx><ref href="x.wma"/><entry><ref href="a.wma"/></entry></asx>)",
         {"/music/lists/a.wma"}},
        {"entities and bare ampersands",
         R"(<asx><entry><ref href="http://h.example/s?a=1&amp;b=2"/></entry><entry><ref href="http://h.example/t?a=1&b=2"/></entry></asx>)",
         {"http://h.example/s?a=1&b=2", "http://h.example/t?a=1&b=2"}},
        {"file URL", R"(<asx><entry><ref href="file:///abs/c%20d.mp3"/></entry></asx>)", {"/abs/c d.mp3"}},
        {"an entry without href", R"(<asx><entry><ref/></entry><entry><ref href="a.wma"/></entry></asx>)",
         {"/music/lists/a.wma"}},
        {"broken tail keeps what came before", R"(<asx><entry><ref href="a.wma"/></entry><entry><ref href="b.wma")",
         {"/music/lists/a.wma"}},
        {"not XML at all", "just some text", {}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
    // tells which one failed.
    for (const Case &c : cases)
        EXPECT_EQ(localPaths(parseAsx(c.text, base)), c.entries) << c.name;
}

TEST(MediaListFile, EntriesAreTakenAgainstTheListsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("lists")));
    const QString m3u = dir.filePath(QStringLiteral("lists/mix.m3u"));
    // The upper-case extension also checks that the choice of parser ignores case: this file holds
    // XML and has to give the same entries as the M3U one.
    const QString asx = dir.filePath(QStringLiteral("lists/mix.ASX"));
    writeFile(m3u, "#EXTM3U\none.wav\n../two.wav\n");
    writeFile(asx, R"(<asx><entry><ref href="one.wav"/></entry><entry><ref href="../two.wav"/></entry></asx>)");

    // "../two.wav" is taken from the lists folder and so lands one level up, beside it. Neither
    // WAV file is created, so entries are returned whether or not their targets exist.
    const QStringList expected{dir.filePath(QStringLiteral("lists/one.wav")), dir.filePath(QStringLiteral("two.wav"))};
    EXPECT_EQ(localPaths(readMediaList(m3u)), expected);
    EXPECT_EQ(localPaths(readMediaList(asx)), expected);
    // A list file that cannot be opened gives an empty list, the same result as a list without
    // entries.
    EXPECT_TRUE(readMediaList(dir.filePath(QStringLiteral("lists/none.m3u"))).isEmpty());
}

} // namespace

/*
 * Reads and writes real files through rt::TextFile in a temporary folder that each test gets anew.
 * A test puts raw bytes on disk, opens the file, reads or prints, and then compares bytes, folder
 * entries and error numbers. Output reaches its target only with a successful close(): after
 * abandon(), a failed close or plain destruction the old content must be there and no extra file
 * beside it. What may block, eat memory or need a mount runs in a forked child, which sends its
 * result back as text through a pipe.
 */
#include "runtime/error.h"
#include "runtime/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs f and returns the number of the rt::Error it throws (0 when it throws none).
int errorOf(const std::function<void()> &f)
{
    try {
        // Only rt::Error becomes a number. Any other exception passes through and fails the test
        // in the framework.
        f();
    } catch (const rt::Error &e) {
        return e.number();
    }
    return 0;
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name) const { return dir.filePath(name); }

    void writeBytes(const QString &name, const QByteArray &bytes) const
    {
        // Opened without QIODevice::Text, so the bytes land on disk as given. The file is flushed
        // and closed when f goes out of scope, so the caller can open it at once.
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QByteArray readBytes(const QString &name) const
    {
        QFile f(path(name));
        // The marker keeps a file that is not there apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Hidden entries are listed too, so a temporary file left behind by an output shows up even if
    // its name starts with a dot.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    // Declared after dir and therefore destroyed before it: an output still open is dropped while
    // its folder exists.
    rt::TextFile file;
};

TEST_F(TextFileTest, WritesLinesWithCrLfAndReadsThemBack)
{
    file.openOutput(path("Programs.dat"));
    EXPECT_TRUE(file.isOpen());
    file.printLine(QStringLiteral("Calculator"));
    file.printLine(QString());
    file.printLine(QStringLiteral("Grüße, \"quoted\""));
    file.close();
    EXPECT_FALSE(file.isOpen());

    // The literal is split after \x9F because the letter e is a hex digit and would be taken into
    // the escape. The empty string printed in between gives a bare CR LF.
    EXPECT_EQ(readBytes("Programs.dat"), QByteArray("Calculator\r\n\r\nGr\xC3\xBC\xC3\x9F" "e, \"quoted\"\r\n"));

    file.openInput(path("Programs.dat"));
    EXPECT_EQ(file.lineInput(), QStringLiteral("Calculator"));
    EXPECT_EQ(file.lineInput(), QString());
    // The empty line just read must not be mistaken for the end of the file.
    EXPECT_FALSE(file.atEnd());
    EXPECT_EQ(file.lineInput(), QStringLiteral("Grüße, \"quoted\""));
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(errorOf([&] { file.lineInput(); }), rt::err::InputPastEndOfFile);
    file.close();
}

TEST_F(TextFileTest, OutputReplacesTheWholeFile)
{
    writeBytes("Alarm.dat", "a much longer old content\r\nwith two lines\r\n");
    file.openOutput(path("Alarm.dat"));
    file.printLine(QStringLiteral("7"));
    file.close();
    EXPECT_EQ(readBytes("Alarm.dat"), QByteArray("7\r\n"));
    // The file is alone in the folder, so nothing used on the way to the replacement remains.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Alarm.dat")});
}

TEST_F(TextFileTest, LineInputTakesEveryKindOfLineEnd)
{
    // CR LF has to count as one line end: taken as two, it would give an empty line between "one"
    // and "two". The last line has no line end and is still returned.
    writeBytes("list.avp", "one\r\ntwo\nthree\rfour");
    file.openInput(path("list.avp"));
    QStringList lines;
    while (!file.atEnd())
        lines << file.lineInput();
    EXPECT_EQ(lines, (QStringList{"one", "two", "three", "four"}));
}

TEST_F(TextFileTest, InputFieldTable)
{
    // A comma or a line end closes a field, and blanks around an unquoted field are dropped.
    // Quotes keep blanks, commas and the like, so the fifth row gives "  padded  " with its inner
    // blanks. What follows a closing quote up to the next comma is skipped, and a quote that is
    // not closed runs to the end of the file.
    const struct {
        const char *content;
        QStringList fields;
    } cases[] = {
        {"  1  \r\n", {"1"}},
        {"7\r\n05\r\nPM\r\n1\r\n 0 \r\n1\r\n", {"7", "05", "PM", "1", "0", "1"}},
        {"a,b , c\r\n", {"a", "b", "c"}},
        {"\"Hello, world\"\r\nnext", {"Hello, world", "next"}},
        {"  \"  padded  \"  ,x\n", {"  padded  ", "x"}},
        {"\"q\" ignored rest,y\r\n", {"q", "y"}},
        {"\"\"\r\n", {""}},
        {"\r\nafter empty line\r\n", {"", "after empty line"}},
        {"cr\rlf\ncrlf\r\nend", {"cr", "lf", "crlf", "end"}},
        {"c:\\windows\\calc.exe\r\n", {"c:\\windows\\calc.exe"}},
        {"\"unclosed, to the end", {"unclosed, to the end"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        writeBytes("fields.dat", c.content);
        file.openInput(path("fields.dat"));
        for (const QString &expected : c.fields)
            EXPECT_EQ(file.inputField(), expected);
        // Reading a field also takes the comma or line end behind it. A line end after the last
        // field therefore leaves the file at its end and makes no further empty field.
        EXPECT_TRUE(file.atEnd());
        EXPECT_EQ(errorOf([&] { file.inputField(); }), rt::err::InputPastEndOfFile);
        // The same object serves the next row, and opening it while it is still open would throw.
        file.close();
    }
}

TEST_F(TextFileTest, FieldsAndLinesShareOneReadPosition)
{
    writeBytes("mixed.dat", "1,2\r\nwhole line, with comma\r\n3\r\n");
    file.openInput(path("mixed.dat"));
    EXPECT_EQ(file.inputField(), QStringLiteral("1"));
    EXPECT_EQ(file.inputField(), QStringLiteral("2"));
    // The field "2" took its CR LF with it, so this call starts at the next line and does not
    // return an empty rest.
    EXPECT_EQ(file.lineInput(), QStringLiteral("whole line, with comma"));
    EXPECT_EQ(file.inputField(), QStringLiteral("3"));
    EXPECT_TRUE(file.atEnd());
}

TEST_F(TextFileTest, InputCharsReadsBytesAndDecodesThem)
{
    const QByteArray utf8 = "Grüße\r\nzweite Zeile\r\n";
    writeBytes("memo.mem", utf8);
    // The length is in bytes: the text has 21 characters but takes 23 bytes, since ü and ß need
    // two each. inputChars counts the same way, so the length can be passed on as it is.
    const qint64 length = rt::fileLength(path("memo.mem"));
    EXPECT_EQ(length, utf8.size());
    file.openInput(path("memo.mem"));
    EXPECT_EQ(file.inputChars(length), QStringLiteral("Grüße\r\nzweite Zeile\r\n"));
    EXPECT_TRUE(file.atEnd());
    file.close();

    // Not valid UTF-8: the bytes are Latin-1.
    writeBytes("latin1.txt", "caf\xE9 cr\xE8me\r\n");
    file.openInput(path("latin1.txt"));
    EXPECT_EQ(file.inputChars(rt::fileLength(path("latin1.txt"))), QStringLiteral("café crème\r\n"));
    file.close();

    // Latin-1 is decided for the whole file, also for lines that alone would be valid UTF-8.
    writeBytes("latin1lines.txt", "\xC3\xA9\r\n\xE9\r\n");
    file.openInput(path("latin1lines.txt"));
    // Read alone, C3 A9 is the UTF-8 form of é. The lone E9 in the second line makes the file
    // Latin-1, so these two bytes become two characters.
    EXPECT_EQ(file.lineInput(), QStringLiteral("Ã©"));
    EXPECT_EQ(file.lineInput(), QStringLiteral("é"));
    file.close();

    // A byte order mark is no text, but counts in the length.
    writeBytes("bom.txt", "\xEF\xBB\xBFhi");
    file.openInput(path("bom.txt"));
    // The length is 5, three bytes of mark and two of text, and asking for all 5 gives two
    // characters.
    EXPECT_EQ(file.inputChars(rt::fileLength(path("bom.txt"))), QStringLiteral("hi"));
}

// A file read whole and written back in the encoding it was read with gives its bytes again.
TEST_F(TextFileTest, AWholeFileIsWrittenBackInTheEncodingItWasReadWith)
{
    const struct {
        const char *what;
        QByteArray bytes;
        rt::Encoding encoding;
    } cases[] = {
        {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e\n", rt::Encoding::Utf8},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\n", rt::Encoding::Utf8WithBom},
        {"Latin-1", "caf\xE9\n", rt::Encoding::Latin1},
        {"empty", "", rt::Encoding::Utf8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("in.txt", c.bytes);
        file.openInput(path("in.txt"));
        // The encoding is known right after opening, before anything has been read.
        EXPECT_EQ(file.encoding(), c.encoding);
        const QString text = file.inputChars(file.length());
        file.close();
        file.openOutput(path("out.txt"), c.encoding);
        // The mark comes back through the encoding given to openOutput, since the text read does
        // not contain it. Line ends inside the text stay as they are, so "\n" does not become CR
        // LF. printLine adds one CR LF of its own, which the expected bytes allow for.
        file.printLine(text);
        file.close();
        EXPECT_EQ(readBytes("out.txt"), c.bytes + "\r\n");
    }
}

TEST_F(TextFileTest, InputCharsPastTheEnd)
{
    writeBytes("short.txt", "abc");
    file.openInput(path("short.txt"));
    // A request that is too long takes nothing: 4 of 3 bytes fails, and the next call still starts
    // at "a". The same holds further on, where 2 bytes are asked for and only "c" is left.
    EXPECT_EQ(errorOf([&] { file.inputChars(4); }), rt::err::InputPastEndOfFile);
    EXPECT_EQ(file.inputChars(2), QStringLiteral("ab"));
    EXPECT_EQ(errorOf([&] { file.inputChars(2); }), rt::err::InputPastEndOfFile);
    EXPECT_EQ(file.inputChars(1), QStringLiteral("c"));
    EXPECT_EQ(file.inputChars(0), QString());
    // A negative count is a wrong argument and not a matter of the file's end, hence the other
    // number.
    EXPECT_EQ(errorOf([&] { file.inputChars(-1); }), rt::err::InvalidProcedureCall);
}

TEST_F(TextFileTest, EmptyFileIsAtEndAtOnce)
{
    writeBytes("empty.dat", "");
    file.openInput(path("empty.dat"));
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(errorOf([&] { file.inputField(); }), rt::err::InputPastEndOfFile);
    EXPECT_EQ(errorOf([&] { file.lineInput(); }), rt::err::InputPastEndOfFile);
    // Asking for 0 bytes is allowed at the end, so reading a whole file by its length needs no
    // special case for an empty one.
    EXPECT_EQ(file.inputChars(rt::fileLength(path("empty.dat"))), QString());
}

TEST_F(TextFileTest, OpenErrors)
{
    writeBytes("plain.txt", "x");
    // A missing file in an existing folder gives FileNotFound. If the folder part is missing, or
    // is itself a file, the result is PathNotFound, for input and output alike. The calls are
    // stored as functions so that each runs inside the loop, where its error is caught.
    const struct {
        const char *what;
        std::function<void()> open;
        int number;
    } cases[] = {
        {"missing file", [&] { file.openInput(path("Alarm.dat")); }, rt::err::FileNotFound},
        {"missing folder", [&] { file.openInput(path("Memo/a.mem")); }, rt::err::PathNotFound},
        {"file as folder", [&] { file.openInput(path("plain.txt/a.mem")); }, rt::err::PathNotFound},
        {"folder as file", [&] { file.openInput(dir.path()); }, rt::err::PathFileAccessError},
        {"empty name", [&] { file.openInput(QString()); }, rt::err::BadFileNameOrNumber},
        {"output to missing folder", [&] { file.openOutput(path("Memo/a.mem")); }, rt::err::PathNotFound},
        {"output to folder", [&] { file.openOutput(dir.path()); }, rt::err::PathFileAccessError},
        {"output, empty name", [&] { file.openOutput(QString()); }, rt::err::BadFileNameOrNumber},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.open), c.number);
        // A failed open has to leave the object closed, or the next row would get FileAlreadyOpen
        // and not its own error.
        EXPECT_FALSE(file.isOpen());
    }
    // The failed outputs have created nothing in the folder.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("plain.txt")});
}

// Runs f in a child process of its own and returns the text it gives back, or "killed by signal N"
// when the child did not end by itself within 10 s or died: for what may block or run away, and for
// a mount of its own. Its memory is capped a little above what it starts with.
QString inChild(const std::function<QString()> &f)
{
    int fds[2];
    if (pipe(fds) != 0) return QStringLiteral("no pipe");
    // The child works on copies of the fixture and of whatever f refers to. Its changes in memory
    // do not reach the parent, which is why the result travels through the pipe; what it does to
    // files is real.
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        // Nothing handles SIGALRM here, so after 10 seconds it ends the child, and the parent
        // reports the signal in place of a result.
        alarm(10);
        long pages = 0;
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            // The first number in statm is the size of the whole address space in pages, which is
            // also what RLIMIT_AS limits. If it cannot be read, the child runs without a cap.
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        if (pages > 0) {
            // The shift adds 256 MiB. With 50000 pages of 4096 bytes the cap is 204800000 +
            // 268435456 = 473235456 bytes.
            const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
            const rlimit limit{cap, cap};
            setrlimit(RLIMIT_AS, &limit);
        }
        QByteArray out;
        // No exception may leave the child's branch: it would unwind into the test framework, and
        // the child would carry on with the remaining tests as a second test program.
        try {
            out = f().toUtf8();
        } catch (const std::exception &e) {
            out = QByteArray("threw ") + e.what();
        } catch (...) {
            out = "threw";
        }
        // write may take only a part of the bytes, so the rest is sent from where it stopped.
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0) break;
            done += n;
        }
        // _exit skips destructors and the flushing of stdio. A normal return would let the child's
        // copy of the fixture delete the temporary folder the parent still uses, and buffered test
        // output could appear twice.
        _exit(0);
    }
    ::close(fds[1]);
    QByteArray out;
    char buf[512];
    // read gives 0 only once no write end is open, so the parent had to close its own first. The
    // pipe is emptied before waitpid, because a child with more output than the pipe holds would
    // otherwise wait for a reader while the parent waits for the child.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        out.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that died by a signal may have sent part of its text; that part is dropped in favour
    // of the signal number.
    if (WIFSIGNALED(status)) return QStringLiteral("killed by signal %1").arg(WTERMSIG(status));
    return QString::fromUtf8(out);
}

// The number of the error that opening the path for input gives, or what it read.
QString openInputResult(const QString &path)
{
    rt::TextFile file;
    try {
        file.openInput(path);
        // The length shows that the open worked without reading any content.
        return QStringLiteral("read %1 bytes").arg(file.length());
    } catch (const rt::Error &e) {
        return QString::number(e.number());
    }
}

// A FIFO would wait for a writer and a device may never end: neither is opened, and the program
// goes on at once.
TEST_F(TextFileTest, OnlyARegularFileIsOpenedForInput)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    // A relative link target is looked up in the folder of the link, so this link leads to itself
    // and cannot be resolved.
    ASSERT_EQ(symlink("loop.mem", QFile::encodeName(path("loop.mem")).constData()), 0);
    writeBytes("plain.txt", "12345");
    const struct {
        const char *what;
        QString path;
        QString result;
    } cases[] = {
        {"FIFO without a writer", path("pipe.txt"), QStringLiteral("75")},
        {"endless device", QStringLiteral("/dev/zero"), QStringLiteral("75")},
        {"empty device", QStringLiteral("/dev/null"), QStringLiteral("75")},
        {"link to itself", path("loop.mem"), QStringLiteral("75")},
        {"regular file", path("plain.txt"), QStringLiteral("read 5 bytes")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A child for each row: an open that waits at the FIFO, or a read that does not end at
        // /dev/zero, then costs one row and does not hang the test program. The texts are compared
        // as std::string so that a failure prints them readably.
        EXPECT_EQ(inChild([&] { return openInputResult(c.path); }).toStdString(), c.result.toStdString());
    }
}

// Puts a file system of 64 KiB over the folder, in a mount namespace of the calling process's own
// (a child's: nothing of it is seen outside); false when this machine allows none.
bool mountSmallDisk(const QString &folder)
{
    // Root may mount in a mount namespace of its own. Another user first needs a user namespace as
    // well, in which the process holds the rights for mounting.
    const bool root = geteuid() == 0;
    // The order matters. After unshare the copied mounts may still be shared with the outside, so
    // they are made private, down through the whole tree, before the new file system is mounted.
    // The first step that fails ends the chain.
    return unshare(root ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") == 0;
}

// On a full file system, a save that finds no room, while writing or at the close that would
// replace the file, fails with 61 and leaves the old file whole.
TEST_F(TextFileTest, AFullDiskGives61AndLeavesTheOldFile)
{
    // The short text makes no demand on the disk until close(). The long one has 200000
    // characters, more than the whole disk of 65536 bytes.
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"a text that waits in the write buffer until the close", QStringLiteral("a new text")},
        {"a text larger than the write buffer", QString(200000, QLatin1Char('x'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString result = inChild([&] {
            // The child can only hand back text, so the parent recognises this one and does the
            // skipping.
            if (!mountSmallDisk(dir.path())) return QStringLiteral("no mount");
            // Written after mounting, since the new file system hides what the folder held before.
            writeBytes("note.txt", "old text\r\n");
            {
                // Then fill what is left.
                QFile filler(path("filler"));
                // Unbuffered, so each write reaches the file system and its result tells whether
                // there was room. A buffer would accept blocks that no longer fit.
                if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return QStringLiteral("no filler");
                const QByteArray block(4096, 'f');
                while (filler.write(block) == block.size()) {
                }
            }
            // Stays "none" if the save goes through, which then fails the comparison.
            QString failure = QStringLiteral("none");
            try {
                file.openOutput(path("note.txt"));
                file.printLine(c.text);
                file.close();
            } catch (const rt::Error &e) {
                failure = rt::failureText(QString(), e);
                // Drops what is pending, whichever step failed, before the folder is listed below.
                file.abandon();
            }
            // Percent encoding makes the line end visible: "old text" with CR LF becomes
            // old%20text%0D%0A. The list of entries shows that only the filler and the old file
            // are there.
            return failure + QStringLiteral(" | ") + QString::fromLatin1(readBytes("note.txt").toPercentEncoding()) +
                   QStringLiteral(" | ") + entries().join(u',');
        });
        if (result == QLatin1String("no mount")) GTEST_SKIP() << "no small file system can be mounted here";
        EXPECT_EQ(result.toStdString(), "61 : Disk full | old%20text%0D%0A | filler,note.txt");
    }
}

TEST_F(TextFileTest, NoAccessGives75)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads and writes every file";
    writeBytes("locked.dat", "x");
    // An empty set of permissions takes away reading and writing for everybody, the owner
    // included.
    ASSERT_TRUE(QFile::setPermissions(path("locked.dat"), QFileDevice::Permissions()));
    EXPECT_EQ(errorOf([&] { file.openInput(path("locked.dat")); }), rt::err::PathFileAccessError);
    // The folder is still writable, so replacing the file by renaming another over it would be
    // possible. Output has to be refused all the same when the target itself may not be written.
    EXPECT_EQ(errorOf([&] { file.openOutput(path("locked.dat")); }), rt::err::PathFileAccessError);
    EXPECT_FALSE(file.isOpen());
}

TEST_F(TextFileTest, AnOpenFileCannotBeOpenedAgain)
{
    writeBytes("Alarm.dat", "old\r\n");
    file.openInput(path("Alarm.dat"));
    EXPECT_EQ(errorOf([&] { file.openInput(path("Alarm.dat")); }), rt::err::FileAlreadyOpen);
    // Another path makes no difference: one object holds one file at a time. The refused calls
    // leave the open file and its read position alone.
    EXPECT_EQ(errorOf([&] { file.openOutput(path("other.dat")); }), rt::err::FileAlreadyOpen);
    EXPECT_EQ(file.lineInput(), QStringLiteral("old")); // still readable
    file.close();

    file.openOutput(path("Alarm.dat"));
    EXPECT_EQ(errorOf([&] { file.openInput(path("Alarm.dat")); }), rt::err::FileAlreadyOpen);
    EXPECT_EQ(errorOf([&] { file.openOutput(path("Alarm.dat")); }), rt::err::FileAlreadyOpen);
    file.printLine(QStringLiteral("new"));
    file.close();
    // The refused opens did not disturb the pending output either, and close() still put it in
    // place.
    EXPECT_EQ(readBytes("Alarm.dat"), QByteArray("new\r\n"));
}

TEST_F(TextFileTest, WrongModeAndClosedFile)
{
    // Without an open file each call gives BadFileNameOrNumber. Once a file is open but in the
    // other mode, the error is BadFileMode.
    EXPECT_EQ(errorOf([&] { file.printLine(QStringLiteral("x")); }), rt::err::BadFileNameOrNumber);
    EXPECT_EQ(errorOf([&] { file.lineInput(); }), rt::err::BadFileNameOrNumber);
    EXPECT_EQ(errorOf([&] { file.inputField(); }), rt::err::BadFileNameOrNumber);
    EXPECT_EQ(errorOf([&] { file.inputChars(1); }), rt::err::BadFileNameOrNumber);

    writeBytes("in.dat", "x\r\n");
    file.openInput(path("in.dat"));
    EXPECT_EQ(errorOf([&] { file.printLine(QStringLiteral("y")); }), rt::err::BadFileMode);
    file.close();
    EXPECT_EQ(readBytes("in.dat"), QByteArray("x\r\n"));

    file.openOutput(path("out.dat"));
    EXPECT_EQ(errorOf([&] { file.lineInput(); }), rt::err::BadFileMode);
    EXPECT_EQ(errorOf([&] { file.inputField(); }), rt::err::BadFileMode);
    file.close();
}

TEST_F(TextFileTest, ClosingAClosedFileIsNoError)
{
    // Callers may close without asking whether the file is open, for example after an error.
    EXPECT_EQ(errorOf([&] { file.close(); }), 0);
    writeBytes("a.dat", "1\r\n");
    file.openInput(path("a.dat"));
    file.close();
    EXPECT_EQ(errorOf([&] { file.close(); }), 0);
    EXPECT_FALSE(file.isOpen());
    // A closed file can be opened again and reads from the start.
    file.openInput(path("a.dat"));
    EXPECT_EQ(file.inputField(), QStringLiteral("1"));
}

TEST_F(TextFileTest, AbandonedOutputLeavesTheOldFile)
{
    writeBytes("Programs.dat", "old\r\n");
    file.openOutput(path("Programs.dat"));
    file.printLine(QStringLiteral("half"));
    file.abandon();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readBytes("Programs.dat"), QByteArray("old\r\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Programs.dat")});
    // After abandon() the object counts as closed, so this close() puts nothing in place.
    EXPECT_EQ(errorOf([&] { file.close(); }), 0);

    // An abandoned new file never appears.
    file.openOutput(path("New.dat"));
    file.printLine(QStringLiteral("x"));
    file.abandon();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Programs.dat")});
}

TEST_F(TextFileTest, OutputNeverClosedLeavesTheOldFile)
{
    writeBytes("Directory.dat", "old\r\n");
    {
        // An object of its own, because its destructor has to run at the inner brace, before the
        // checks. The fixture's file lives until the test is over.
        rt::TextFile scoped;
        scoped.openOutput(path("Directory.dat"));
        scoped.printLine(QStringLiteral("half"));
    }
    EXPECT_EQ(readBytes("Directory.dat"), QByteArray("old\r\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Directory.dat")});
}

// Lets no file grow beyond a few bytes while it lives, so that writing fails as on a full disk
// (also for root, who may write everywhere).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
        // the code under test can report, so it is set before the limit is.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit goes down. The hard limit stays, because a process without special
        // rights could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal handling returns: the other way round, a write in
        // between could still end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    // A copy would restore the old limit at its own end, while the original is still meant to hold
    // it.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST_F(TextFileTest, FailedCommitThrows75AndLeavesTheOldFile)
{
    writeBytes("Alarm.dat", "old\r\n");
    file.openOutput(path("Alarm.dat"));
    file.printLine(QStringLiteral("a new content longer than the limit"));
    int closeError = 0;
    {
        // The line was printed before the limit began, so the failure falls to close(): 35
        // characters and CR LF are 37 bytes, and 8 are allowed. The block ends before the checks,
        // since the limit holds for the whole process and would also hit test output going to a
        // file.
        const FileSizeLimit limit(8);
        closeError = errorOf([&] { file.close(); });
    }
    EXPECT_EQ(closeError, rt::err::PathFileAccessError);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readBytes("Alarm.dat"), QByteArray("old\r\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Alarm.dat")});
    // The failure is reported once; the object is closed by then, and closing again is quiet.
    EXPECT_EQ(errorOf([&] { file.close(); }), 0);
    // The file number is free again.
    file.openInput(path("Alarm.dat"));
    EXPECT_EQ(file.lineInput(), QStringLiteral("old"));
}

TEST_F(TextFileTest, WriteFailingWhileLinesAreWrittenLeavesTheOldFile)
{
    writeBytes("Memo.mem", "old\r\n");
    file.openOutput(path("Memo.mem"));
    int printError = 0;
    int closeError = 0;
    {
        const FileSizeLimit limit(1000);
        // With its CR LF each line takes 102 bytes, so the tenth one passes the limit: 9 lines are
        // 918 bytes, 10 are 1020.
        const QString line(100, QLatin1Char('x'));
        for (int i = 0; i < 400 && printError == 0; ++i) // far more than any write buffer holds
            printError = errorOf([&] { file.printLine(line); });
        // close() has to fail even if a print has already reported the error, or an incomplete
        // text would replace the old file. At which print the error first shows depends on
        // buffering, so it is only added to the message.
        closeError = errorOf([&] { file.close(); });
    }
    EXPECT_EQ(closeError, rt::err::PathFileAccessError) << "print error " << printError;
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readBytes("Memo.mem"), QByteArray("old\r\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Memo.mem")});
}

TEST_F(TextFileTest, FileLengthAndKill)
{
    writeBytes("x.mem", "12345\r\n");
    EXPECT_EQ(rt::fileLength(path("x.mem")), 7);
    EXPECT_EQ(errorOf([&] { rt::fileLength(path("missing.mem")); }), rt::err::FileNotFound);
    // A missing folder gives FileNotFound here, while openInput gives PathNotFound for it.
    EXPECT_EQ(errorOf([&] { rt::fileLength(path("Memo/missing.mem")); }), rt::err::FileNotFound);

    rt::killFile(path("x.mem"));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(errorOf([&] { rt::killFile(path("x.mem")); }), rt::err::FileNotFound);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Memo")));
    // Only files are removed. A folder counts as not found and stays where it is.
    EXPECT_EQ(errorOf([&] { rt::killFile(path("Memo")); }), rt::err::FileNotFound);
    EXPECT_TRUE(QFileInfo(path("Memo")).isDir());
}

} // namespace

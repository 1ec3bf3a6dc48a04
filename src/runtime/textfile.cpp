/*
 * Reads and writes sequential text files through one object that is closed, open for input or open
 * for output. An input is loaded into memory when it is opened, and the readers then move one byte
 * position through that buffer and decode the slices they pass. Output goes through a QSaveFile,
 * which replaces the target only when the object is closed. Two opens need a close() between them,
 * or abandon() after an output. Failures are thrown as Error, with a number chosen from the path,
 * errno or Qt's file error.
 */
#include "runtime/textfile.h"

#include "runtime/error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

// A path that cannot be opened because it is not there: 76 when its folder is missing, else 53.
int missingPathError(const QString &path)
{
    // A relative path is resolved against the working directory first, so a bare file name tests
    // that directory.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.isDir() ? err::FileNotFound : err::PathNotFound;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

const QByteArray utf8Bom("\xEF\xBB\xBF");

} // namespace

TextFile::TextFile() = default;

TextFile::~TextFile()
{
    // A file left open for output was not written whole: keep the old file.
    abandon();
}

void TextFile::checkClosed() const
{
    if (isOpen())
        throw Error(err::FileAlreadyOpen);
}

void TextFile::checkInput() const
{
    // The output test comes first: in_ is false for an output too, so the other order would report
    // it as not open.
    if (out_)
        throw Error(err::BadFileMode);
    if (!in_)
        throw Error(err::BadFileNameOrNumber);
}

void TextFile::openInput(const QString &path)
{
    checkClosed();
    if (path.isEmpty())
        throw Error(err::BadFileNameOrNumber);
    const QByteArray name = QFile::encodeName(path);
    // ENOENT covers a missing file as well as a missing folder, so the path is looked at again to
    // tell them apart.
    const auto failed = [&path](int e) { return Error(e == ENOENT ? missingPathError(path) : errorFromErrno(e)); };

    // Look before opening, so that no FIFO or device is opened at all.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        throw failed(errno);
    if (!S_ISREG(st.st_mode))
        throw Error(err::PathFileAccessError);
    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the path since the look, O_NOCTTY
    // keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out
    // of started programs.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw failed(errno);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    // The path may have been given to something else since the look: the open file must be regular.
    if (::fstat(fd, &st) != 0)
        throw failed(errno);
    if (!S_ISREG(st.st_mode))
        throw Error(err::PathFileAccessError);

    // No more than the length it has now, even when it grows meanwhile; less when it shrinks.
    const qint64 length = st.st_size;
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 got = 0;
    // One read() may deliver less than asked for: a length of 10 can arrive as 6 and then 4 bytes.
    // A call interrupted by a signal is repeated.
    while (got < length) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(length - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw failed(errno);
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);

    // Validity is tested over the whole buffer before the mark. A file that begins with the mark
    // but has invalid bytes later is therefore Latin-1, and decode() then keeps the mark's bytes
    // as three characters.
    encoding_ = !bytes.isValidUtf8() ? Encoding::Latin1 : bytes.startsWith(utf8Bom) ? Encoding::Utf8WithBom : Encoding::Utf8;
    pending_ = std::move(bytes);
    pos_ = 0;
    length_ = length;
    // Set last, after the steps that can throw, so a failed open leaves the object closed.
    in_ = true;
}

void TextFile::openOutput(const QString &path, Encoding encoding)
{
    checkClosed();
    if (path.isEmpty())
        throw Error(err::BadFileNameOrNumber);
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw Error(err::PathNotFound);
    if (info.isDir())
        throw Error(err::PathFileAccessError);

    auto file = std::make_unique<QSaveFile>(path);
    // Cleared so that a value left by an earlier call is not taken for the cause when Qt fails
    // without a system error.
    errno = 0;
    if (!file->open(QIODevice::WriteOnly)) {
        const int e = errno;
        throw Error(e == ENOENT ? missingPathError(path) : errorFromFileError(file->error(), e));
    }
    // The file is handed over only once it is open, and before the mark is written, because
    // write() goes through out_.
    out_ = std::move(file);
    encoding_ = encoding;
    if (encoding == Encoding::Utf8WithBom)
        write(utf8Bom);
}

bool TextFile::isOpen() const
{
    return in_ || out_;
}

qint64 TextFile::length() const
{
    checkInput();
    return length_;
}

Encoding TextFile::encoding() const
{
    checkInput();
    return encoding_;
}

bool canEncode(const QString &text, Encoding encoding)
{
    if (encoding != Encoding::Latin1)
        return true;
    // Latin-1 ends at U+00FF: "é" (E9) passes, "€" (20AC) does not, and neither do surrogate
    // halves, which start at D800.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

bool TextFile::atEnd() const
{
    return !in_ || pos_ >= pending_.size();
}

QString TextFile::decode(qint64 from, qint64 to) const
{
    QByteArrayView bytes(pending_.constData() + from, to - from);
    if (encoding_ == Encoding::Latin1)
        return QString::fromLatin1(bytes);
    // Only a slice that starts at byte 0 can hold the mark. It still counts as bytes:
    // inputChars(5) on the mark followed by "ab" returns "ab".
    if (from == 0 && bytes.startsWith(utf8Bom))
        bytes = bytes.sliced(utf8Bom.size());
    return QString::fromUtf8(bytes);
}

void TextFile::skipLineEnd()
{
    const qint64 size = pending_.size();
    // CR LF is taken as one end, so "a", CR LF, LF, "b" reads as "a", an empty line and "b".
    if (pos_ < size && pending_.at(pos_) == '\r') {
        ++pos_;
        if (pos_ < size && pending_.at(pos_) == '\n')
            ++pos_;
    } else if (pos_ < size && pending_.at(pos_) == '\n') {
        ++pos_;
    }
}

QString TextFile::lineInput()
{
    checkInput();
    if (atEnd())
        throw Error(err::InputPastEndOfFile);
    const qint64 size = pending_.size();
    const qint64 start = pos_;
    // Scanning bytes before decoding works because CR and LF never occur inside a multi-byte UTF-8
    // sequence.
    while (pos_ < size && !isLineEnd(pending_.at(pos_)))
        ++pos_;
    const QString line = decode(start, pos_);
    skipLineEnd();
    return line;
}

QString TextFile::inputField()
{
    checkInput();
    const qint64 size = pending_.size();
    while (pos_ < size && isBlank(pending_.at(pos_)))
        ++pos_;
    if (pos_ >= size)
        throw Error(err::InputPastEndOfFile);

    QString field;
    if (pending_.at(pos_) == '"') {
        // Start lies behind the opening quote. Commas and line ends inside the quotes belong to
        // the field, and without a closing quote it runs to the end of the file.
        const qint64 start = ++pos_;
        while (pos_ < size && pending_.at(pos_) != '"')
            ++pos_;
        field = decode(start, pos_);
        if (pos_ < size)
            ++pos_; // the closing quote
        // Whatever stands between the closing quote and the next comma or line end is dropped.
        while (pos_ < size && pending_.at(pos_) != ',' && !isLineEnd(pending_.at(pos_)))
            ++pos_;
    } else {
        const qint64 start = pos_;
        while (pos_ < size && pending_.at(pos_) != ',' && !isLineEnd(pending_.at(pos_)))
            ++pos_;
        qint64 end = pos_;
        while (end > start && isBlank(pending_.at(end - 1)))
            --end;
        field = decode(start, end);
    }
    // Just one separator is consumed, so "a,,b" gives "a", an empty field and "b".
    if (pos_ < size && pending_.at(pos_) == ',')
        ++pos_;
    else
        skipLineEnd();
    return field;
}

QString TextFile::inputChars(qint64 count)
{
    checkInput();
    if (count < 0)
        throw Error(err::InvalidProcedureCall);
    // Compared with what is left rather than by adding to pos_, which a huge count could overflow.
    // The position has not moved when this throws.
    if (count > pending_.size() - pos_)
        throw Error(err::InputPastEndOfFile);
    const qint64 start = pos_;
    pos_ += count;
    return decode(start, pos_);
}

void TextFile::printLine(const QString &text)
{
    if (in_)
        throw Error(err::BadFileMode);
    if (!out_)
        throw Error(err::BadFileNameOrNumber);
    QByteArray bytes = encoding_ == Encoding::Latin1 ? text.toLatin1() : text.toUtf8();
    bytes.append("\r\n", 2);
    write(bytes);
}

void TextFile::write(const QByteArray &bytes)
{
    errno = 0;
    // Success may only mean that the bytes were buffered; a full disk can first show in close().
    if (out_->write(bytes) != bytes.size())
        throw Error(errorFromFileError(out_->error(), errno));
}

void TextFile::close()
{
    if (in_) {
        in_ = false;
        pending_.clear();
        pos_ = 0;
        length_ = 0;
    }
    if (out_) {
        // The file counts as closed whatever the commit does.
        const std::unique_ptr<QSaveFile> file = std::move(out_);
        // QSaveFile::commit() does not notice when writing out its last buffered bytes fails (a full
        // disk): it would replace the target with a cut-off file. Write them out first and check.
        errno = 0;
        if (!file->flush()) {
            // The cause, before dropping the temporary file can change errno.
            const Error cause(errorFromFileError(file->error(), errno));
            file->cancelWriting();
            file->commit(); // drops the temporary file
            throw cause;
        }
        errno = 0;
        if (!file->commit())
            throw Error(errorFromFileError(file->error(), errno));
    }
}

void TextFile::abandon()
{
    if (out_) {
        out_->cancelWriting();
        out_.reset(); // removes the temporary file
    }
}

TextFile &file1()
{
    // Created on the first call and destroyed at normal program exit, where an output still open
    // is dropped.
    static TextFile file;
    return file;
}

qint64 fileLength(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        throw Error(err::FileNotFound);
    return info.size();
}

void killFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        throw Error(err::FileNotFound);
    QFile file(path);
    errno = 0;
    if (!file.remove())
        throw Error(errorFromFileError(file.error(), errno));
}

} // namespace rt

#pragma once
// The shared sequential text file ("file number 1"): opened, used and closed within one handler.
// Output is written to a temporary file that replaces the target only when the file is closed
// whole, so a failed save never leaves a half-written or empty data file behind.
#include <QByteArray>
#include <QString>
#include <memory>

class QSaveFile;

namespace rt {

// How a text file's bytes are its characters: UTF-8, with or without a byte order mark before the
// text, or Latin-1 for a file whose bytes are no valid UTF-8 (one byte to each character).
enum class Encoding { Utf8, Utf8WithBom, Latin1 };

// Whether the encoding can hold every character of the text.
bool canEncode(const QString &text, Encoding encoding);

class TextFile {
public:
    TextFile();
    ~TextFile();
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;

    // Reads the whole file as it is now. Only a regular file is opened: a folder, a FIFO or a device
    // throws 75 (a FIFO would wait for a writer, a device may never end). Throws Error 53 (missing
    // file), 76 (missing folder), 75 (no access), 55 (already open).
    void openInput(const QString &path);
    // Creates or replaces the file when closed, with its text in the encoding given (Latin-1 writes
    // "?" for a character it does not have). Throws 76 (missing folder), 75 (no access), 55.
    void openOutput(const QString &path, Encoding encoding = Encoding::Utf8);

    bool isOpen() const;
    bool atEnd() const;
    // The length in bytes of the file open for input, as it was when it was opened; no more than
    // that is ever read from it. Throws 52 when no file is open, 54 when it is open for output.
    qint64 length() const;
    // How the file open for input is read (see the readers), for writing its text back the same
    // way. Throws like length().
    Encoding encoding() const;

    // The readers throw 52 when the file is not open and 54 when it is open for output.
    // Text is read as UTF-8 (a byte order mark at the start is no text), or as Latin-1 when the
    // file's bytes are not valid UTF-8.

    // One line without its line end (CR LF, LF or CR). Throws 62 past the end.
    QString lineInput();
    // One field: blanks before it are skipped; a field that begins with a double quote runs to the
    // closing quote; otherwise a comma or the line end ends it, and trailing blanks are dropped.
    // Throws 62 past the end.
    QString inputField();
    // Reads count bytes and returns them as text (the file's bytes taken as Latin-1 if they are not
    // valid UTF-8). Throws 62 when fewer are left.
    QString inputChars(qint64 count);
    // Writes the text followed by CR LF. Throws 52 when not open, 54 when open for input.
    void printLine(const QString &text);

    // Closes the file; closing a file that is not open is no error. For output this commits the
    // temporary file and throws when that fails, with the number of its cause (61 on a full disk,
    // else mostly 75); the old file then stays as it was.
    void close();
    // Drops an open output without replacing the target.
    void abandon();

private:
    void checkClosed() const;
    void checkInput() const;
    QString decode(qint64 from, qint64 to) const; // the bytes [from, to) of the input as text
    void skipLineEnd();                           // consumes CR LF, LF or CR at the read position
    void write(const QByteArray &bytes);

    bool in_ = false; // open for input
    std::unique_ptr<QSaveFile> out_;
    QByteArray pending_; // the whole input, read when the file is opened
    qint64 length_ = 0;  // the input's length when it was opened
    qint64 pos_ = 0;     // read position in pending_
    Encoding encoding_ = Encoding::Utf8; // of the input or the output
};

// The program-wide file number 1.
TextFile &file1();

// Length of a file in bytes; throws 53 when it does not exist.
qint64 fileLength(const QString &path);
// Deletes a file; throws 53 when missing, 75 when it cannot be deleted.
void killFile(const QString &path);

} // namespace rt

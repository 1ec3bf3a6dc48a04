/*
 * Moves text between disk and the panels through the one shared file object of rt::file1(). The
 * readers and writers open, transfer and close in a straight line without catching anything, so a
 * throw midway skips the close and CloseFile1AfterFailure has to follow.
 */
#include "shell/services/filetext.h"

#include "forms/controls.h"
#include "runtime/error.h"
#include "runtime/textfile.h"

rt::Encoding ReadFileIntoBox(const QString &path, forms::TextBox &box)
{
    rt::TextFile &file = rt::file1();
    file.openInput(path);
    const qint64 length = file.length();
    const rt::Encoding encoding = file.encoding();
    box.setText(QString());
    box.setText(file.inputChars(length));
    file.close();
    return encoding;
}

namespace {

void writeValues(const QString &path, const QStringList &values, rt::Encoding encoding)
{
    rt::TextFile &file = rt::file1();
    file.openOutput(path, encoding);
    for (const QString &v : values) file.printLine(v);
    file.close();
}

} // namespace

void WriteTextFile(const QString &path, const QString &text, rt::Encoding encoding)
{
    // The encoding is chosen before the file is opened, and one character that does not fit
    // switches the whole text to UTF-8.
    writeValues(path, {text}, rt::canEncode(text, encoding) ? encoding : rt::Encoding::Utf8);
}

QStringList ReadLines(const QString &path, int count)
{
    rt::TextFile &file = rt::file1();
    file.openInput(path);
    QStringList values;
    for (int i = 0; i < count; ++i) values << file.lineInput();
    file.close();
    return values;
}

void WriteLines(const QString &path, const QStringList &values)
{
    writeValues(path, values, rt::Encoding::Utf8);
}

void CloseFile1AfterFailure()
{
    rt::TextFile &file = rt::file1();
    // Must come before close, which would otherwise finish the partial output.
    file.abandon();
    try {
        file.close();
    } catch (const rt::Error &) {
    }
}

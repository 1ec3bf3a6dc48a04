#include "shell/services/filetext.h"

#include "forms/controls.h"
#include "runtime/error.h"
#include "runtime/textfile.h"

void ReadFileIntoBox(const QString &path, forms::TextBox &box)
{
    rt::TextFile &file = rt::file1();
    file.openInput(path);
    const qint64 length = file.length();
    box.setText(QString());
    box.setText(file.inputChars(length));
    file.close();
}

void WriteTextFile(const QString &path, const QString &text)
{
    WriteLines(path, {text});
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
    rt::TextFile &file = rt::file1();
    file.openOutput(path);
    for (const QString &v : values) file.printLine(v);
    file.close();
}

void CloseFile1AfterFailure()
{
    rt::TextFile &file = rt::file1();
    file.abandon();
    try {
        file.close();
    } catch (const rt::Error &) {
    }
}

#pragma once
// The panels' text files, read and written through file number 1: a file read whole into a text
// box, a text written with a line end, and data files of one value per line. Each call opens and
// closes file 1 itself; on a failure it throws and leaves file 1 to the caller's failure path,
// which ends with CloseFile1AfterFailure.
#include "runtime/textfile.h"

#include <QString>
#include <QStringList>

namespace forms {
class TextBox;
}

// Opens the file for input, empties the box, reads as many characters as the file has bytes into
// it and closes the file; returns how the file's bytes were read, to write the text back so. A
// failure of the open leaves the box as it was; one after it leaves the box empty.
rt::Encoding ReadFileIntoBox(const QString &path, forms::TextBox &box);

// Writes the text followed by CR LF as the whole file, replacing it: in the encoding given when
// that holds every character of the text, else in UTF-8.
void WriteTextFile(const QString &path, const QString &text, rt::Encoding encoding = rt::Encoding::Utf8);

// The first `count` lines of the file, each taken whole (a comma or a quote is part of the value);
// lines after them are not read. Error 62 when the file has fewer.
QStringList ReadLines(const QString &path, int count);

// Writes the values one per line, each followed by CR LF, as the whole file, replacing it.
void WriteLines(const QString &path, const QStringList &values);

// After a failure: an output left open is dropped, so the file on disk stays as it was before the
// write; an input is closed. Nothing is reported.
void CloseFile1AfterFailure();

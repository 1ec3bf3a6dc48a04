#pragma once
// Text routines of the media panel and the playlist editor: the last occurrence of a text, the
// file name of a path, and the random pick of a playlist entry.
#include <QString>
#include <QtGlobal>

namespace forms {
class ListBox;
}

// The separator of paths on this platform ("/" here): FileNameOfPath takes the text after the last one.
QString PathSeparator();

// The position (counted from 1) of the last occurrence of `find` in `text` that begins before
// `start`, or 0 when there is none. A `start` of -1 stands for the length of `text`, so an
// occurrence at the last character is not counted. `compare` 0 compares character by character,
// 1 ignores case.
qint32 FindLastOccurrence(QString text, QString find, qint32 start, qint32 compare);

// The text after the last separator of the path: the whole path when it holds none, an empty text
// for an empty path; a path that ends in a separator gives its last folder with that separator.
QString FileNameOfPath(const QString &path);

// The text of the list's selected entry; empty when no entry is selected.
QString SelectedText(const forms::ListBox &list);

// Re-seeds the random generator from the clock and selects the entry floor(r x n) of the list, r
// uniform in [0, 1) and n its number of entries. Any entry may come, the selected one again too.
// An empty list cannot be picked from (380).
void PickRandomEntry(forms::ListBox &list);

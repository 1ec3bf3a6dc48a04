#include "media/modTextSearch.h"

#include "forms/controls.h"
#include "runtime/texts.h"

#include <QDir>
#include <cmath>

QString PathSeparator() { return QString(QDir::separator()); }

namespace {

// The position (from 1) of `find` in `text` from position `from` on, 0 when it is not there. An
// empty `find` is found at `from` itself while `from` lies within the text or just after it.
qint32 searchFrom(const QString &text, const QString &find, qint32 from, Qt::CaseSensitivity cs)
{
    if (from < 1 || from > text.size() + 1) return 0;
    const qsizetype at = text.indexOf(find, from - 1, cs);
    return at < 0 ? 0 : qint32(at + 1);
}

} // namespace

qint32 FindLastOccurrence(QString text, QString find, qint32 start, qint32 compare)
{
    if (start == -1) start = qint32(text.size());
    const Qt::CaseSensitivity cs = compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qint32 result = 0;
    qint32 found = searchFrom(text, find, 1, cs);
    while (found > 0 && found < start) {
        result = found;
        found = searchFrom(text, find, found + 1, cs);
    }
    return result;
}

QString FileNameOfPath(const QString &path)
{
    const qint32 last = FindLastOccurrence(path, PathSeparator(), -1, 0);
    return path.mid(last); // from position last + 1 (counted from 1) to the end
}

QString SelectedText(const forms::ListBox &list)
{
    const int index = list.ListIndex();
    return index < 0 ? QString() : list.List(index);
}

void PickRandomEntry(forms::ListBox &list)
{
    rt::randomize();
    const int count = list.ListCount();
    list.setListIndex(int(std::floor(rt::rnd() * count)));
}

#pragma once
// The sorted-list search of the memo panel and the progress bar of the media panel.
#include <QString>
#include <QtGlobal>

namespace forms {
class ListBox;
class PictureBox;
} // namespace forms

// The 0-based index of the first entry of the list that equals the text, comparing character codes
// (case counts), or -1 when no entry equals it. A binary search: it finds every present text only
// when the list is in ascending order of that comparison.
qint32 FindInSortedList(const forms::ListBox &list, const QString &text);

// Paints the picture box black with an orange bar for value out of max (its outer width times
// value / max, ending 10 twips short), and leaves the box ready for a short silver text near its
// middle. Nothing bounds the bar; a max of 0 draws no bar. Every step is tried on its own: one
// that fails is skipped and nothing is reported.
void DrawProgressBar(forms::PictureBox &pic, qint16 value, double max);

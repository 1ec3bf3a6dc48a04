#pragma once
// The list box. A selection set from code runs its Click handler at once, inside the caller, but only
// when the selection changes.
#include "forms/control.h"

#include <QPointer>
#include <QTimer>

class QListWidget;

namespace forms {

// Makes a list draw an entry wider than itself as the forms' lists do: cut at its right edge, with no
// ellipsis and no horizontal scroll bar.
void cutEntriesAtEdge(QListWidget *list);

class ListBox : public Control {
public:
    ListBox(Container &parent, const QString &name);
    int ListCount() const;
    QString List(int index) const; // 381 outside the list
    int ListIndex() const { return index_; }
    void setListIndex(int index); // runs Click when the selection changes; -1 selects none
    void AddItem(const QString &item);
    void AddItem(const QString &item, int index);
    void RemoveItem(int index);
    void Clear();
    void setMultiSelect(bool m);
    bool Selected(int index) const;
    void setSelected(int index, bool s);
    int TopIndex() const;
    void setTopIndex(int index);
    void setSorted(bool s) { sorted_ = s; }
    // Replaces the text of an entry; the selection stays. 381 outside the list.
    void setList(int index, const QString &text);
    // The height of one entry in pixels, as the list draws it in its font (also while it is empty).
    int ItemHeight() const;
    // The size in pixels of the area inside the list's frame.
    int ClientWidth() const;
    int ClientHeight() const;
    // Whether a horizontal scroll bar shows when an entry is wider than the list; without it (the
    // default), a wide entry is cut off at the list's right edge.
    void setHorizontalScrollBar(bool shown);
    // Tunes a list for many thousands of entries added one by one while it shows, with pending
    // events processed between them: all entries are taken to be of one size, and while entries
    // keep coming the list is laid out and redrawn at most every few hundredths of a second (less
    // often once a layout of the whole list takes longer), so that a run of additions takes time
    // in proportion to its length.
    void setLargeList(bool large);
    QListWidget *listWidget() const { return list_; }

protected:
    friend class ListBoxWidget; // the list's widget
    void applyColors() override;
    void syncIndexFromWidget();
    QListWidget *list_;
    int index_ = -1;
    bool sorted_ = false;
    bool setting_ = false;

private:
    void holdRedraw();
    bool large_ = false;
    QPointer<QTimer> redraw_;
};

} // namespace forms

#include "forms/lists.h"

#include "forms/units.h"
#include "runtime/error.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QScrollBar>
#include <algorithm>

namespace forms {

// The list widget of a list box.
// - Taking the focus, the view makes its first entry the current one when none is (to show where
//   the keys would start): that is no choice of the user's, so the list box does not take it as a
//   selection, and the view is put back to no current entry.
// - While a large list holds its layout (entries added one by one, with events processed between
//   them), the entries that come are laid out once, when the hold ends, instead of the whole list
//   being laid out again after each of them; the entries laid out before keep their places meanwhile.
class ListBoxWidget : public QListWidget {
public:
    explicit ListBoxWidget(ListBox *box) : box_(box) {}

    void holdLayout() { held_ = true; }
    // Ends the hold and lays out what came during it, at once; returns how long that took.
    qint64 releaseLayout()
    {
        held_ = false;
        if (!pending_) return 0;
        pending_ = false;
        QElapsedTimer t;
        t.start();
        if (count() > 0) QListView::rowsInserted(QModelIndex(), 0, count() - 1);
        executeDelayedItemsLayout();
        return t.elapsed();
    }

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        const bool wasSetting = box_->setting_;
        box_->setting_ = true;
        QListWidget::focusInEvent(e);
        if (box_->index_ < 0 && currentRow() >= 0) selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        box_->setting_ = wasSetting;
    }

    void rowsInserted(const QModelIndex &parent, int start, int end) override
    {
        if (held_ && !parent.isValid()) {
            pending_ = true;
            return;
        }
        QListWidget::rowsInserted(parent, start, end);
    }

private:
    ListBox *box_;
    bool held_ = false;
    bool pending_ = false;
};

namespace {
ListBoxWidget *listWidgetOf(QListWidget *w) { return static_cast<ListBoxWidget *>(w); }
} // namespace

// ---- ListBox --------------------------------------------------------------------------------

void cutEntriesAtEdge(QListWidget *list)
{
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

ListBox::ListBox(Container &parent, const QString &name)
    : Control(parent, name, new ListBoxWidget(this)), list_(static_cast<QListWidget *>(widget()))
{
    cutEntriesAtEdge(list_);
    list_->viewport()->setMouseTracking(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int) {
        if (!setting_) syncIndexFromWidget();
    });
    setBackColor(0x80000005);
    setForeColor(0x80000008);
}

void ListBox::syncIndexFromWidget()
{
    const int row = list_->currentRow();
    if (row == index_) return;
    index_ = row;
    if (Click) dispatch(Click);
}

int ListBox::ListCount() const { return list_->count(); }

QString ListBox::List(int index) const
{
    if (index < 0 || index >= list_->count()) {
        if (index == -1) return QString();
        throw rt::Error(381, QStringLiteral("Invalid property array index"));
    }
    return list_->item(index)->text();
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= list_->count()) throw rt::Error(380);
    if (index == index_) return;
    index_ = index;
    setting_ = true;
    if (index < 0) {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    } else {
        list_->setCurrentRow(index);
    }
    setting_ = false;
    if (Click) dispatch(Click);
}

void ListBox::AddItem(const QString &item)
{
    if (sorted_) {
        int at = 0;
        while (at < list_->count() && QString::compare(list_->item(at)->text(), item, Qt::CaseInsensitive) <= 0) ++at;
        AddItem(item, at);
        return;
    }
    AddItem(item, list_->count());
}

void ListBox::AddItem(const QString &item, int index)
{
    if (index < 0 || index > list_->count()) throw rt::Error(5);
    holdRedraw();
    setting_ = true;
    list_->insertItem(index, item);
    if (index_ >= index) ++index_, list_->setCurrentRow(index_);
    setting_ = false;
}

void ListBox::RemoveItem(int index)
{
    if (index < 0 || index >= list_->count()) throw rt::Error(5);
    setting_ = true;
    delete list_->takeItem(index);
    if (index_ == index)
        index_ = -1;
    else if (index_ > index)
        --index_;
    list_->setCurrentRow(index_);
    if (index_ < 0) list_->clearSelection();
    setting_ = false;
}

void ListBox::Clear()
{
    setting_ = true;
    list_->clear();
    index_ = -1;
    setting_ = false;
}

void ListBox::setMultiSelect(bool m)
{
    list_->setSelectionMode(m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool ListBox::Selected(int index) const
{
    if (index < 0 || index >= list_->count()) throw rt::Error(381, QStringLiteral("Invalid property array index"));
    return list_->item(index)->isSelected();
}

void ListBox::setSelected(int index, bool s)
{
    if (index < 0 || index >= list_->count()) throw rt::Error(381, QStringLiteral("Invalid property array index"));
    list_->item(index)->setSelected(s);
}

int ListBox::TopIndex() const
{
    const QListWidgetItem *top = list_->itemAt(2, 2);
    return top ? list_->row(top) : 0;
}

void ListBox::setTopIndex(int index)
{
    if (index >= 0 && index < list_->count()) list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
}

void ListBox::setList(int index, const QString &text)
{
    if (index < 0 || index >= list_->count()) throw rt::Error(381, QStringLiteral("Invalid property array index"));
    list_->item(index)->setText(text);
}

int ListBox::ItemHeight() const
{
    if (list_->count() > 0) {
        const int h = list_->sizeHintForRow(0);
        if (h > 0) return h;
    }
    // An empty list: measure an entry of a list like it.
    QListWidget probe;
    probe.setFont(list_->font());
    probe.addItem(QStringLiteral("Xg"));
    return std::max(1, probe.sizeHintForRow(0));
}

int ListBox::ClientWidth() const { return list_->contentsRect().width(); }
int ListBox::ClientHeight() const { return list_->contentsRect().height(); }

void ListBox::setHorizontalScrollBar(bool shown)
{
    list_->setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ListBox::setLargeList(bool large)
{
    large_ = large;
    list_->setUniformItemSizes(large);
}

// A large list that gets an entry stops laying out and redrawing for a moment: a run of
// additions, with events processed between them, then costs a few layouts and redraws instead of
// one per entry. The moment is long enough for the layout of the whole list to take at most a
// fifth of the time, however long the list grows.
void ListBox::holdRedraw()
{
    constexpr int kShortestHoldMs = 40;
    constexpr int kHoldPerLayout = 4;
    if (!large_) return;
    if (!redraw_) {
        redraw_ = new QTimer(list_);
        redraw_->setSingleShot(true);
        redraw_->setInterval(kShortestHoldMs);
        QObject::connect(redraw_, &QTimer::timeout, list_, [this] {
            const qint64 layoutMs = listWidgetOf(list_)->releaseLayout();
            redraw_->setInterval(int(std::max<qint64>(kShortestHoldMs, kHoldPerLayout * layoutMs)));
            list_->setUpdatesEnabled(true);
        });
    }
    if (redraw_->isActive()) return;
    list_->setUpdatesEnabled(false);
    listWidgetOf(list_)->holdLayout();
    redraw_->start();
}

void ListBox::applyColors()
{
    Control::applyColors();
    list_->setAutoFillBackground(true);
}

} // namespace forms

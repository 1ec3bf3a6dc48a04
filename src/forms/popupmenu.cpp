/*
 * Shows a menu's visible items through a replaceable presenter, by default a temporary QMenu at
 * the mouse, and then runs the Click of the item that comes back.
 */
#include "forms/popupmenu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <utility>

namespace forms {

MenuItem::MenuItem(QString name, QString caption) : name_(std::move(name)), caption_(std::move(caption)) {}

Menu::Menu(QString name, QString caption) : name_(std::move(name)), caption_(std::move(caption)) {}

namespace {

MenuItem *showAtCursor(Menu &menu)
{
    QMenu popup(QApplication::activeWindow());
    popup.setObjectName(menu.Name());
    std::vector<std::pair<QAction *, MenuItem *>> actions;
    for (MenuItem *item : menu.items()) {
        if (!item->Visible()) continue;
        QAction *a = popup.addAction(item->Caption());
        a->setObjectName(item->Name());
        a->setEnabled(item->Enabled());
        actions.emplace_back(a, item);
    }
    // With no visible item nothing pops up, and the result is the same as for a dismissed menu.
    if (actions.empty()) return nullptr;
    const QAction *chosen = nullptr;
    // The action from this signal wins; the one exec returns counts only when no signal came.
    QObject::connect(&popup, &QMenu::triggered, &popup, [&chosen](QAction *a) { chosen = a; });
    if (const QAction *returned = popup.exec(QCursor::pos()); !chosen) chosen = returned;
    for (const auto &[a, item] : actions)
        if (a == chosen) return item;
    return nullptr;
}

PopupPresenter &presenter()
{
    static PopupPresenter p;
    return p;
}

} // namespace

void PopupMenu(Menu &menu)
{
    MenuItem *chosen = presenter() ? presenter()(menu) : showAtCursor(menu);
    // Checked again here because a presenter may return a hidden or disabled item, and an item's
    // state can change while the menu is open.
    if (!chosen || !chosen->Visible() || !chosen->Enabled()) return;
    if (chosen->Click) dispatch(chosen->Click);
}

void setPopupPresenter(PopupPresenter p) { presenter() = std::move(p); }

} // namespace forms

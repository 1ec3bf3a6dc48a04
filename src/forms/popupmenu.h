#pragma once
// Menus that a form holds and pops up at the mouse: a top menu whose caption is never seen and its
// items. Popping one up is modal: the chosen item's Click runs before the call returns.
#include "forms/events.h"

#include <QString>
#include <functional>
#include <vector>

namespace forms {

class MenuItem {
public:
    MenuItem(QString name, QString caption);
    MenuItem(const MenuItem &) = delete;
    MenuItem &operator=(const MenuItem &) = delete;

    const QString &Name() const { return name_; }
    const QString &Caption() const { return caption_; }
    void setCaption(const QString &c) { caption_ = c; }
    bool Visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    Handler Click;

private:
    QString name_;
    QString caption_;
    bool visible_ = true;
    bool enabled_ = true;
};

class Menu {
public:
    Menu(QString name, QString caption);
    Menu(const Menu &) = delete;
    Menu &operator=(const Menu &) = delete;

    const QString &Name() const { return name_; }
    const QString &Caption() const { return caption_; }
    // Appends an item; the menu lists its items in the order they were added.
    void add(MenuItem &item) { items_.push_back(&item); }
    const std::vector<MenuItem *> &items() const { return items_; }

private:
    QString name_;
    QString caption_;
    std::vector<MenuItem *> items_;
};

// Pops the menu up at the mouse position with its visible items (a disabled one shows greyed and
// cannot be chosen) and waits until the user chooses an item or dismisses the menu. The chosen
// item's Click runs before the call returns.
void PopupMenu(Menu &menu);

// What shows the menu and takes the user's choice: it returns the chosen item, or nullptr when the
// menu was dismissed. Tests put their own in place; an empty one restores the menu at the mouse.
using PopupPresenter = std::function<MenuItem *(Menu &)>;
void setPopupPresenter(PopupPresenter presenter);

} // namespace forms

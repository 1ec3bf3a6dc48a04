// The kit's popup menu: the real menu at the mouse offers the visible items with their captions and
// runs the chosen one before PopupMenu returns; a dismissed menu, a hidden or a disabled item runs
// nothing.
#include "forms/popupmenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

struct Shown {
    QStringList captions;
    QList<bool> enabled;
};

// While the real menu is up: records what it offers, then chooses the action named `choose` (or
// closes the menu when it is empty or not offered).
void answerMenu(Shown &shown, const QString &choose)
{
    QTimer::singleShot(0, [&shown, choose] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *pick = nullptr;
        for (QAction *a : menu->actions()) {
            shown.captions << a->text();
            shown.enabled << a->isEnabled();
            if (a->objectName() == choose && a->isEnabled()) pick = a;
        }
        if (pick)
            pick->trigger();
        menu->close();
    });
}

class Popup : public ::testing::Test {
protected:
    Popup() : menu(QStringLiteral("pop"), QStringLiteral("POPUP")), play(QStringLiteral("play"), QStringLiteral("Play")),
              info(QStringLiteral("info"), QStringLiteral("Info")), hidden(QStringLiteral("hidden"), QStringLiteral("Hidden"))
    {
        menu.add(play);
        menu.add(hidden);
        menu.add(info);
        hidden.setVisible(false);
        play.Click = [this] { ran << QStringLiteral("play"); };
        info.Click = [this] { ran << QStringLiteral("info"); };
        hidden.Click = [this] { ran << QStringLiteral("hidden"); };
    }
    Menu menu;
    MenuItem play, info, hidden;
    QStringList ran;
};

TEST_F(Popup, TheChosenItemRunsBeforeTheCallReturns)
{
    play.setCaption(QStringLiteral("Play song.mp3"));
    Shown shown;
    answerMenu(shown, QStringLiteral("info"));
    PopupMenu(menu);
    EXPECT_EQ(shown.captions, (QStringList{QStringLiteral("Play song.mp3"), QStringLiteral("Info")}));
    EXPECT_EQ(ran, QStringList{QStringLiteral("info")});
}

TEST_F(Popup, ADismissedMenuOrADisabledItemRunsNothing)
{
    Shown dismissed;
    answerMenu(dismissed, QString());
    PopupMenu(menu);
    EXPECT_EQ(dismissed.captions.size(), 2);

    info.setEnabled(false);
    Shown greyed;
    answerMenu(greyed, QStringLiteral("info"));
    PopupMenu(menu);
    EXPECT_EQ(greyed.enabled, (QList<bool>{true, false}));
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(Popup, APresenterTakesThePlaceOfTheMenu)
{
    std::vector<QString> asked;
    setPopupPresenter([&](Menu &m) -> MenuItem * {
        asked.push_back(m.Name());
        return &hidden;
    });
    PopupMenu(menu);
    setPopupPresenter([&](Menu &) { return &play; });
    PopupMenu(menu);
    setPopupPresenter({});
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("pop")});
    EXPECT_EQ(ran, QStringList{QStringLiteral("play")}) << "a hidden item cannot be chosen";
}

} // namespace

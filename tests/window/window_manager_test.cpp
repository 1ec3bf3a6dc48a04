// The platform's side of the window kinds: the Motif hints written for each kind's actions, the
// file dialogs' actions, and the way back to a modal window that the window manager minimised.
#include "forms/window_hints.h"
#include "platform/qt_services.h"
#include "platform/window_manager.h"
#include "support/window_actions.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using forms::WindowActions;
using platform::MotifHints;

namespace {

// Functions: resize 2, move 4, minimise 8, maximise 16, close 32. Decorations: border 2, resize
// handles 4, title 8, window menu 16, minimise 32, maximise 64. Both fields always count (flags 3),
// so that a window manager takes a missing function as refused.
TEST(MotifHints, EachActionIsAFunctionAndItsButtonADecoration)
{
    struct Row {
        const char *kind;
        WindowActions a;
        MotifHints expected;
    } const rows[] = {
        {"everything", windowActions(true, true, true, true, true), {3, 2 | 4 | 8 | 16 | 32, 2 | 4 | 8 | 16 | 32 | 64}},
        {"fixed, close box (help window)", windowActions(true, false, false, false, true), {3, 4 | 32, 2 | 8 | 16}},
        {"fixed, no control box (About box, chooser)", windowActions(true, false, false, false, false), {3, 4, 2 | 8}},
        {"borderless, no control box (splash)", windowActions(false, false, false, false, false), {3, 4, 0}},
        {"borderless with a close (main window)", windowActions(false, false, false, false, true), {3, 4 | 32, 0}},
        {"sizable dialog (file dialog)", windowActions(true, true, false, false, true), {3, 2 | 4 | 32, 2 | 4 | 8 | 16}},
        {"nothing at all", windowActions(false, false, false, false, false, false), {3, 0, 0}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.kind);
        const MotifHints h = platform::motifHints(r.a);
        EXPECT_EQ(h.flags, r.expected.flags);
        EXPECT_EQ(h.functions, r.expected.functions);
        EXPECT_EQ(h.decorations, r.expected.decorations);
    }
}

// While a modal window is open, a click on another of the program's windows is one that it blocks;
// a click on the modal window itself, on a window that stands over it or on a popup is not.
TEST(ModalRecall, AClickIsBlockedOnlyOnAWindowThatTheModalOneKeepsFromInput)
{
    QWidget main;
    main.show();
    QDialog modal(&main);
    modal.setModal(true);
    modal.show();
    QDialog overModal(&modal);
    overModal.show();
    QWidget popup(nullptr, Qt::Popup);
    popup.show();
    QWindow *m = modal.windowHandle();
    ASSERT_TRUE(m);
    EXPECT_TRUE(platform::blockedBy(main.windowHandle(), m));
    EXPECT_FALSE(platform::blockedBy(m, m));
    EXPECT_FALSE(platform::blockedBy(overModal.windowHandle(), m));
    EXPECT_FALSE(platform::blockedBy(popup.windowHandle(), m));
    EXPECT_FALSE(platform::blockedBy(main.windowHandle(), nullptr)) << "no modal window, nothing blocked";
    EXPECT_FALSE(platform::blockedBy(nullptr, m)) << "a window that is not the program's";
}

// A modal window that the window manager minimised (with the window it stands over, as a message
// box takes the main window with it) comes back out of that state, and in front.
TEST(ModalRecall, TheModalWindowAndTheWindowUnderItLeaveTheMinimisedState)
{
    QWidget main;
    main.show();
    QDialog box(&main);
    box.setModal(true);
    box.show();
    ASSERT_TRUE(box.windowHandle());
    ASSERT_EQ(box.windowHandle()->transientParent(), main.windowHandle());
    for (QWindow *w : {main.windowHandle(), box.windowHandle()}) w->setWindowStates(Qt::WindowMinimized);
    ASSERT_TRUE(box.windowHandle()->windowStates() & Qt::WindowMinimized);

    platform::bringBackModal(box.windowHandle());
    EXPECT_FALSE(box.windowHandle()->windowStates() & Qt::WindowMinimized);
    EXPECT_FALSE(main.windowHandle()->windowStates() & Qt::WindowMinimized);
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized) << "the widget learns of it too";
    EXPECT_TRUE(box.isVisible());
}

// The open and save dialogs can be sized, but not minimised or maximised.
TEST(FileDialogs, OfferNoMinimise)
{
    std::vector<WindowActions> seen;
    forms::setWindowActionsHook([&](QWidget *w, const WindowActions &a) {
        if (qobject_cast<QFileDialog *>(w)) seen.push_back(a);
    });
    platform::QtFileDialogs dialogs;
    for (bool save : {false, true}) {
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget()) w->close();
        });
        const auto chosen = save ? dialogs.showSave(QStringLiteral("Save"), QStringLiteral("All Files *.*|*.*"), QString())
                                 : dialogs.showOpen(QStringLiteral("Open"), QStringLiteral("All Files *.*|*.*"), QString());
        EXPECT_FALSE(chosen.has_value()) << "closed, as a cancel";
    }
    forms::setWindowActionsHook(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    for (const WindowActions &a : seen) EXPECT_EQ(a, windowActions(true, true, false, false, true));
}

} // namespace

// The forms kit's windows: what each form kind lets the window manager do, the user's close
// request, and the lifetime of windows and widgets that lie inside others.
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/units.h"
#include "support/app_fixture.h"
#include "support/window_actions.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <vector>
#include <memory>

using namespace forms;

namespace {

// Forms of their own types (the registry holds one of each), with a text box and a label.
template <int N> struct TestForm : Form {
    TestForm() : Form(QStringLiteral("TestForm%1").arg(N)), text(*this, QStringLiteral("text")), label(*this, QStringLiteral("label"))
    {
        text.setText(QStringLiteral("kept"));
    }
    void Form_QueryUnload(int &cancel, int unloadMode) override
    {
        queries.push_back(unloadMode);
        cancel = cancelQuery;
    }
    // The unload modes Form_QueryUnload was told, in order.
    void Form_Terminate() override
    {
        // Whether the form's own controls were still there when it went.
        textAliveAtTerminate = text.widget() != nullptr;
    }
    TextBox text;
    Label label;
    static inline std::vector<int> queries;
    int cancelQuery = 0;
    static inline bool textAliveAtTerminate = false;
};
using Panel = TestForm<1>;
using Host = TestForm<2>;

class Windows : public AppFixture {
protected:
    Windows()
    {
        setWindowActionsHook([this](QWidget *w, const WindowActions &a) {
            announced.push_back({w, QString::fromLatin1(w->metaObject()->className()), a});
        });
    }
    ~Windows() override { setWindowActionsHook(nullptr); }
    struct Announced {
        QWidget *window; // compared only: it may be gone
        QString className;
        WindowActions actions;
    };
    // The actions last announced for a window.
    std::optional<WindowActions> lastFor(const QWidget *w) const
    {
        for (auto it = announced.rbegin(); it != announced.rend(); ++it)
            if (it->window == w) return it->actions;
        return std::nullopt;
    }
    std::vector<Announced> announced;
};

// Each kind: its border, control box, buttons and taskbar entry give the window manager's actions,
// Qt's flags and, for every border but the sizable one, a fixed size.
TEST_F(Windows, EachFormKindGivesTheWindowManagerItsActions)
{
    struct Row {
        const char *kind;
        BorderStyle border;
        bool controlBox, minButton, maxButton, inTaskbar;
        WindowActions expected;
        Qt::WindowType type;
    } const rows[] = {
        {"sizable, all buttons", vbSizable, true, true, true, true, windowActions(true, true, true, true, true), Qt::Window},
        {"sizable, no control box", vbSizable, false, true, true, true, windowActions(true, true, false, false, false), Qt::Window},
        {"fixed single, close box only", vbFixedSingle, true, false, false, true, windowActions(true, false, false, false, true), Qt::Window},
        {"fixed single, minimise button", vbFixedSingle, true, true, false, true, windowActions(true, false, true, false, true), Qt::Window},
        {"fixed dialog, buttons asked for", vbFixedDialog, true, true, true, false, windowActions(true, false, false, false, true), Qt::Tool},
        {"fixed dialog, no control box", vbFixedDialog, false, false, false, false, windowActions(true, false, false, false, false), Qt::Tool},
        {"tool window, no control box", vbFixedToolWindow, false, false, false, false, windowActions(true, false, false, false, false), Qt::Tool},
        {"borderless, no control box", vbBSNone, false, false, false, false, windowActions(false, false, false, false, false), Qt::Tool},
        {"borderless with a control box", vbBSNone, true, true, true, true, windowActions(false, false, false, false, true), Qt::Window},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.kind);
        Registry::instance().unloadAll();
        announced.clear();
        Panel &f = get<Panel>();
        f.setBorderStyle(r.border);
        f.setControlBox(r.controlBox);
        f.setMinButton(r.minButton);
        f.setMaxButton(r.maxButton);
        f.setShowInTaskbar(r.inTaskbar);
        f.setSize(3000, 2000);
        EXPECT_EQ(f.windowActions(), r.expected);
        EXPECT_EQ(lastFor(f.widget()), r.expected) << "the window manager is told the kind as it stands";

        const Qt::WindowFlags flags = f.widget()->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, r.type);
        EXPECT_EQ(bool(flags & Qt::FramelessWindowHint), !r.expected.decorated);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), r.expected.decorated && r.expected.close);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), r.expected.minimize);
        EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), r.expected.maximize);

        f.Show();
        const QSize design(toPixels(3000), toPixels(2000));
        EXPECT_EQ(f.widget()->size(), design);
        if (r.expected.resize) {
            EXPECT_NE(f.widget()->minimumSize(), f.widget()->maximumSize()) << "a sizable window takes any size";
        } else {
            EXPECT_EQ(f.widget()->minimumSize(), design);
            EXPECT_EQ(f.widget()->maximumSize(), design);
        }
        // A later size from code changes the fixed size with it.
        f.Move(0, 0, 4500, 1500);
        EXPECT_EQ(f.widget()->size(), QSize(toPixels(4500), toPixels(1500)));
    }
}

// The user's close request (the close box, Alt+F4, the window manager's menu): refused by a form
// without a control box; otherwise Form_QueryUnload hears of it as a close from the control menu,
// and may keep the form.
TEST_F(Windows, ACloseRequestReachesOnlyAFormWithAControlBox)
{
    struct Row {
        const char *kind;
        bool controlBox;
        int cancel;
        bool unloaded;
        std::vector<int> queries;
    } const rows[] = {
        {"no control box", false, 0, false, {}},
        {"control box", true, 0, true, {vbFormControlMenu}},
        {"control box, cancelled", true, 1, false, {vbFormControlMenu}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.kind);
        Registry::instance().unloadAll();
        Panel &f = get<Panel>();
        f.setBorderStyle(vbFixedDialog);
        f.setControlBox(r.controlBox);
        f.cancelQuery = r.cancel;
        f.Show();
        Panel::queries.clear();
        f.widget()->close();
        EXPECT_EQ(Panel::queries, r.queries);
        EXPECT_EQ(isLoaded<Panel>(), !r.unloaded);
        if (!r.unloaded) {
            EXPECT_TRUE(f.Visible());
        }
    }
    // An unload from code is told as one.
    Registry::instance().unloadAll();
    get<Panel>();
    Panel::queries.clear();
    EXPECT_TRUE(unload<Panel>());
    EXPECT_EQ(Panel::queries, std::vector<int>{vbFormCode});
}

// A window that holds the windows of loaded forms (the main window and its panels) is unloaded,
// but freed only after them: the held forms' controls keep working meanwhile.
TEST_F(Windows, AWindowIsNotFreedWhileFormsLieInIt)
{
    Host &host = get<Host>();
    Panel &panel = get<Panel>();
    panel.setParentForm(host);
    QPointer<QWidget> hostWindow = host.widget();
    ASSERT_TRUE(unload<Host>());
    Registry::instance().collect();
    EXPECT_TRUE(hostWindow) << "freed while a form lies in it";
    ASSERT_TRUE(panel.text.widget());
    EXPECT_EQ(panel.text.Text(), QStringLiteral("kept"));
    panel.label.setCaption(QStringLiteral("still here"));
    EXPECT_EQ(panel.label.Caption(), QStringLiteral("still here"));

    Panel::textAliveAtTerminate = false;
    ASSERT_TRUE(unload<Panel>());
    Registry::instance().collect();
    EXPECT_TRUE(Panel::textAliveAtTerminate);
    EXPECT_FALSE(hostWindow) << "kept after the last form in it went";
}

// Unloading everything at once (tests, the end of the program) frees the held forms first,
// whatever the order they were loaded in.
TEST_F(Windows, UnloadingAllFreesTheHeldFormsBeforeTheirHolder)
{
    Panel &panel = get<Panel>();
    panel.setParentForm(get<Host>()); // the holder loaded last, so it is the first one unloaded
    Panel::textAliveAtTerminate = false;
    Registry::instance().unloadAll();
    EXPECT_TRUE(Panel::textAliveAtTerminate);
    EXPECT_FALSE(isLoaded<Panel>());
    EXPECT_FALSE(isLoaded<Host>());
}

// A control's widget goes only with the control: a label inside a picture box that goes first keeps
// its widget.
TEST_F(Windows, AControlsWidgetGoesOnlyWithItsControl)
{
    Panel &f = get<Panel>();
    auto box = std::make_unique<PictureBox>(f, QStringLiteral("box"));
    auto inner = std::make_unique<Label>(*box, QStringLiteral("inner"));
    inner->setCaption(QStringLiteral("inside"));
    box.reset();
    ASSERT_TRUE(inner->widget());
    inner->setCaption(QStringLiteral("after its box"));
    EXPECT_EQ(inner->Caption(), QStringLiteral("after its box"));
    inner->Move(15, 15, 300, 300);
    QPointer<QWidget> innerWidget = inner->widget();
    inner.reset();
    EXPECT_FALSE(innerWidget);
}

// A control that is being freed raises no more events: its widget loses the focus as it goes, and
// the handler would run on a control (and a form) half gone.
TEST_F(Windows, AControlThatIsFreedRaisesNoEvents)
{
    Panel &f = get<Panel>();
    auto focused = std::make_unique<TextBox>(f, QStringLiteral("focused"));
    int lostFocus = 0;
    focused->LostFocus = [&] { ++lostFocus; };
    f.Show();
    QApplication::setActiveWindow(f.widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.widget()));
    focused->SetFocus();
    ASSERT_TRUE(focused->widget()->hasFocus());
    focused.reset();
    EXPECT_EQ(lostFocus, 0);
    f.text.SetFocus();
    EXPECT_TRUE(f.text.widget()->hasFocus()) << "the focus moves on as usual";
}

// The program's own message boxes and its prompt are fixed dialogs with a close box and nothing
// else: no minimise, no maximise, no resize.
TEST_F(Windows, MessageBoxesAndThePromptOfferNoMinimise)
{
    setDialogService(nullptr); // the Qt dialogs
    auto closeTheDialog = [] {
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget()) w->close();
        });
    };
    closeTheDialog();
    MsgBox(QStringLiteral("Sure?"), vbYesNo);
    closeTheDialog();
    InputBox(QStringLiteral("Enter the subject title"));
    setDialogService(&dialogs);

    QStringList kinds;
    for (const Announced &a : announced) {
        kinds << a.className;
        EXPECT_EQ(a.actions, windowActions(true, false, false, false, true)) << a.className.toStdString();
    }
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("QMessageBox"), QStringLiteral("QInputDialog")}));
}

} // namespace

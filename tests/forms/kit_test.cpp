// The forms kit: the value-change rule, lazy loading, modal shows, the dialog service.
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "runtime/error.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QListWidget>
#include <QTest>
#include <QWindow>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Drives a form of controls through their setters, simulated mouse and focus input, timers and the
// dialog service, and checks the values, handler runs and error numbers that result. Tests fetch a
// form with get, which builds and loads it at the first call and returns the same object until it
// is unloaded. The counters and the load hook of the form are static, so they carry on from one
// load to the next and the fixture's constructor must reset them. A hook for loading therefore has
// to be in place before the first get.
struct KitForm : Form {
    KitForm()
        : Form(QStringLiteral("KitForm")), check(*this, QStringLiteral("check")), option(*this, QStringLiteral("option")),
          bar(*this, QStringLiteral("bar")), text(*this, QStringLiteral("text")), multi(*this, QStringLiteral("multi"), true),
          label(*this, QStringLiteral("label")), list(*this, QStringLiteral("list")), timer(*this, QStringLiteral("timer"), 5, false)
    {
        // Sets the limits the tests rely on: 0, 10 and 40 are accepted, while -1 and 101 are the
        // nearest values refused.
        bar.setRange(0, 100);
        for (const char *item : {"a", "b", "c"}) list.AddItem(QString::fromLatin1(item));
        ++constructed;
    }
    void Form_Load() override
    {
        ++loads;
        // The hook runs after the count is raised. The check is needed because calling an empty
        // std::function throws.
        if (onLoad) onLoad();
    }
    CheckBox check;
    OptionButton option;
    HScrollBar bar;
    TextBox text;
    TextBox multi;
    Label label;
    ListBox list;
    Timer timer;
    static inline int constructed = 0;
    static inline int loads = 0;
    static inline std::function<void()> onLoad;
};

class Kit : public AppFixture {
protected:
    // Besides zeroing the counts, this drops a hook left by an earlier test, whose lambda may
    // refer to local variables that are gone.
    Kit()
    {
        KitForm::constructed = 0;
        KitForm::loads = 0;
        KitForm::onLoad = nullptr;
    }
};

// Each control runs its handler inside the setter, and only when the value changes.
TEST_F(Kit, SettingAValueRunsItsHandlerOnlyWhenTheValueChanges)
{
    KitForm &f = get<KitForm>();
    // One row per control: how to attach a handler, a setter call that repeats the value of a
    // fresh control, and one that changes it.
    struct Case {
        const char *name;
        std::function<void(Handler)> connect;
        std::function<void()> setSame;
        std::function<void()> setNew;
        std::function<bool()> newValueSeen; // what the handler must already see
    };
    // The setSame entries depend on a newly loaded form: box unchecked, option off, bar at 0,
    // texts empty, no list entry selected. Each row must touch its own control alone, because
    // handlers of earlier rows stay attached and refer to variables of a finished loop pass.
    const std::vector<Case> cases = {
        {"check box", [&](Handler h) { f.check.Click = h; }, [&] { f.check.setValue(0); }, [&] { f.check.setValue(1); },
         [&] { return f.check.Value() == 1; }},
        {"option button", [&](Handler h) { f.option.Click = h; }, [&] { f.option.setValue(false); }, [&] { f.option.setValue(true); },
         [&] { return f.option.Value(); }},
        {"scroll bar", [&](Handler h) { f.bar.Change = h; }, [&] { f.bar.setValue(0); }, [&] { f.bar.setValue(40); },
         [&] { return f.bar.Value() == 40; }},
        {"text box", [&](Handler h) { f.text.Change = h; }, [&] { f.text.setText(QString()); }, [&] { f.text.setText(QStringLiteral("x")); },
         [&] { return f.text.Text() == QLatin1String("x"); }},
        {"multi-line text box", [&](Handler h) { f.multi.Change = h; }, [&] { f.multi.setText(QString()); },
         [&] { f.multi.setText(QStringLiteral("a\r\nb")); }, [&] { return f.multi.Text() == QLatin1String("a\r\nb"); }},
        {"label", [&](Handler h) { f.label.Change = h; }, [&] { f.label.setCaption(QString()); },
         [&] { f.label.setCaption(QStringLiteral("y")); }, [&] { return f.label.Caption() == QLatin1String("y"); }},
        {"list selection", [&](Handler h) { f.list.Click = h; }, [&] { f.list.setListIndex(-1); }, [&] { f.list.setListIndex(2); },
         [&] { return f.list.ListIndex() == 2; }},
    };
    for (const Case &c : cases) {
        int runs = 0;
        bool sawNewValue = false;
        c.connect([&] {
            ++runs;
            sawNewValue = c.newValueSeen();
        });
        // The order matters. For the scroll bar, 0 to 0 gives no run, 0 to 40 gives the first, and
        // 40 to 40 leaves the count at 1.
        c.setSame();
        EXPECT_EQ(runs, 0) << c.name << ": setting the value it holds ran the handler";
        c.setNew();
        EXPECT_EQ(runs, 1) << c.name;
        EXPECT_TRUE(sawNewValue) << c.name << ": the handler ran before the value was set";
        c.setNew();
        EXPECT_EQ(runs, 1) << c.name << ": setting the same new value again ran the handler";
    }
}

TEST_F(Kit, ValuesOutsideTheirRangeAreInvalidPropertyValues)
{
    KitForm &f = get<KitForm>();
    // Turns a setter call into a number: the error's number if it throws rt::Error, or 0 if it
    // returns normally. Other exceptions pass through and fail the test.
    const auto number = [](const std::function<void()> &set) {
        try {
            set();
        } catch (const rt::Error &e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(number([&] { f.bar.setValue(101); }), 380);
    EXPECT_EQ(number([&] { f.bar.setValue(-1); }), 380);
    EXPECT_EQ(number([&] { f.check.setValue(3); }), 380);
    // The list holds three entries, so 0 to 2 are valid and 3 is the first index past the end.
    EXPECT_EQ(number([&] { f.list.setListIndex(3); }), 380);
    EXPECT_EQ(number([&] { f.check.setValue(2); }), 0) << "greyed is a value the box takes from code";
    EXPECT_EQ(f.check.Value(), 2);
}

TEST_F(Kit, AUserClickNeverGreysACheckBox)
{
    KitForm &f = get<KitForm>();
    int clicks = 0;
    f.check.Click = [&] { ++clicks; };
    auto *box = static_cast<QCheckBox *>(f.check.widget());
    // click() goes the way of a user's press instead of through setValue. The value must alternate
    // 1, 0, 1; a box cycling through three states would show 2 along the way.
    box->click();
    EXPECT_EQ(f.check.Value(), 1);
    box->click();
    EXPECT_EQ(f.check.Value(), 0);
    box->click();
    EXPECT_EQ(f.check.Value(), 1);
    EXPECT_EQ(clicks, 3);
}

// A double click as the window system delivers it: two presses and releases in quick succession.
TEST_F(Kit, ADoubleClickIsOneClickAndThenADoubleClick)
{
    struct ClickForm : Form {
        ClickForm()
            : Form(QStringLiteral("ClickForm")), label(*this, QStringLiteral("label")), box(*this, QStringLiteral("box")),
              button(*this, QStringLiteral("button"))
        {
            // The three controls lie side by side without overlapping, so a click at the centre of
            // one cannot land on another.
            Move(0, 0, 6000, 3000);
            label.Move(150, 150, 1500, 450);
            box.Move(2000, 150, 1500, 450);
            box.setLocked(true);
            button.Move(4000, 150, 1500, 450);
        }
        Label label;
        TextBox box;
        CommandButton button;
    };
    ClickForm &f = get<ClickForm>();
    // The form must be shown before the clicks, since windowHandle() gives a window only once a
    // native one has been created.
    f.Show();
    // The second press arrives as DblClick in place of a MouseDown and a Click, yet its release
    // still reports MouseUp.
    const QStringList classic = {"MouseDown", "MouseUp", "Click", "DblClick", "MouseUp"};
    struct Case {
        Control *control;
        QStringList events;
    };
    const Case cases[] = {
        {&f.label, classic},
        {&f.box, classic},
        // A command button has no double click: it takes two clicks.
        {&f.button, {"MouseDown", "MouseUp", "Click", "MouseDown", "MouseUp", "Click"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control->Name().toStdString());
        QStringList seen;
        // Both helpers build handlers that append a name to the same list, so the order across
        // different events is kept.
        const auto note = [&seen](const char *what) { return [&seen, what] { seen << QString::fromLatin1(what); }; };
        const auto noteMouse = [&seen](const char *what) { return [&seen, what](const MouseArgs &) { seen << QString::fromLatin1(what); }; };
        c.control->MouseDown = noteMouse("MouseDown");
        c.control->MouseUp = noteMouse("MouseUp");
        c.control->Click = note("Click");
        c.control->DblClick = note("DblClick");
        QWidget *w = c.control->widget();
        // The click is sent to the window, not the widget, so that Qt itself finds the control
        // under the point and recognises the double click. The centre must therefore be mapped to
        // window coordinates.
        QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), w->rect().center()));
        EXPECT_EQ(seen.join(QLatin1String(", ")).toStdString(), c.events.join(QLatin1String(", ")).toStdString());
    }
}

// The list view makes its first entry current when it takes the focus with none (after a message
// box closes, or by the Tab key): that is no choice of the user's.
TEST_F(Kit, TheFocusComingToAListChoosesNoEntry)
{
    KitForm &f = get<KitForm>();
    f.Show();
    int clicks = 0;
    f.list.Click = [&] { ++clicks; };
    QListWidget *w = f.list.listWidget();
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason, Qt::OtherFocusReason}) {
        SCOPED_TRACE(int(reason));
        // Losing the focus first makes the following FocusIn a real arrival. sendEvent delivers at
        // once, so the results can be checked without running the event loop.
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(w, &out);
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(w, &in);
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(f.list.ListIndex(), -1);
        // The Qt row is checked as well as ListIndex, because the control could report -1 while
        // the widget had quietly made row 0 current.
        EXPECT_EQ(w->currentRow(), -1);
    }
    // A click on the first entry is still a click.
    QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, w->visualItemRect(w->item(0)).center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.list.ListIndex(), 0);
    // With an entry chosen, the focus leaves it as it is.
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w, &in);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.list.ListIndex(), 0);
}

TEST_F(Kit, FormsLoadOnFirstReferenceOnce)
{
    EXPECT_FALSE(isLoaded<KitForm>());
    KitForm *inside = nullptr;
    // The hook asks for the form while get is still loading it. The form must already be
    // registered by then, or the request would start another load.
    KitForm::onLoad = [&] { inside = &get<KitForm>(); }; // a reference during the loading itself
    KitForm &f = get<KitForm>();
    EXPECT_TRUE(isLoaded<KitForm>());
    EXPECT_EQ(&get<KitForm>(), &f);
    EXPECT_EQ(inside, &f) << "a reference from inside Form_Load made a second form";
    EXPECT_EQ(KitForm::loads, 1);
    EXPECT_EQ(KitForm::constructed, 1);

    EXPECT_TRUE(unload<KitForm>());
    EXPECT_FALSE(isLoaded<KitForm>());
    KitForm::onLoad = nullptr;
    // This get loads the form a second time, taking loads from 1 to 2. The test no longer uses f,
    // which refers to the unloaded form.
    get<KitForm>().check.setValue(1);
    EXPECT_EQ(KitForm::loads, 2) << "a form unloaded and referenced again loads afresh";
    EXPECT_EQ(get<KitForm>().check.Value(), 1);
}

TEST_F(Kit, AModalShowReturnsWhenTheFormIsUnloadedAndTimersKeepTicking)
{
    KitForm &f = get<KitForm>();
    int ticks = 0;
    f.timer.Tick = [&] {
        // The fifth tick ends the modal show. A timer that outlived its form would raise the count
        // past the 5 expected below.
        if (++ticks == 5) unload<KitForm>(); // unloading itself from its own handler
    };
    // The timer has to run before the modal show, which returns only when the form is unloaded;
    // without ticks the test would wait forever.
    f.timer.setEnabled(true);
    int outsideTicks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++outsideTicks; });
    // Five ticks of 5 ms keep the form open for about 25 ms, ample time for a 2 ms timer to fire.
    other.start(2);
    f.Show(vbModal);
    EXPECT_EQ(ticks, 5);
    EXPECT_GT(outsideTicks, 0) << "another timer stood still while the modal form was open";
    EXPECT_FALSE(isLoaded<KitForm>());
}

TEST_F(Kit, AFailureThatAHandlerDoesNotCatchIsReportedAndTheProgramGoesOn)
{
    KitForm &f = get<KitForm>();
    f.bar.Change = [] { throw rt::Error(rt::err::FileNotFound); };
    // The exception does not leave setValue: the kit catches it and reports it in a message box.
    // The value was stored before the handler ran, so it stays 10.
    f.bar.setValue(10);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_TRUE(dialogs.boxes()[0].prompt.contains(QStringLiteral("53")));
    EXPECT_TRUE(dialogs.boxes()[0].prompt.contains(QStringLiteral("File not found")));
    EXPECT_EQ(f.bar.Value(), 10);
}

TEST_F(Kit, MessageBoxesWithoutATitleShowTheProgramsTitle)
{
    // Queues a single answer, which the first box uses up. The two later boxes find the queue
    // empty and return their first buttons, OK and Yes.
    dialogs.answer(vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Sure?"), vbYesNo | vbQuestion), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Done"), vbOKOnly, QStringLiteral("Own")), vbOK);
    EXPECT_EQ(MsgBox(QStringLiteral("Again?"), vbYesNo), vbYes) << "with no answer queued the first button is taken";
    ASSERT_EQ(dialogs.boxes().size(), 3u);
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
    // The style argument combines buttons and icon in one number; the record must give each part
    // back separately.
    EXPECT_EQ(dialogs.boxes()[0].icon(), int(vbQuestion));
    EXPECT_EQ(dialogs.boxes()[0].buttons(), int(vbYesNo));
    EXPECT_EQ(dialogs.boxes()[1].title, QStringLiteral("Own"));
    // Prompts have their own answers and their own record. The first InputBox takes this text, the
    // second finds nothing queued.
    dialogs.answerPrompt(QStringLiteral("Shopping"));
    EXPECT_EQ(InputBox(QStringLiteral("Enter the subject title"), QStringLiteral("Subject")), QStringLiteral("Shopping"));
    EXPECT_EQ(InputBox(QStringLiteral("Again")), QString()) << "an unanswered prompt is a cancel";
    ASSERT_EQ(dialogs.prompts().size(), 2u);
    EXPECT_EQ(dialogs.prompts()[1].title, QStringLiteral("Tavimor"));
}

TEST_F(Kit, ListBoxKeepsItsSelectionAcrossInsertsAndRemovals)
{
    KitForm &f = get<KitForm>();
    f.list.setListIndex(1); // "b"
    // Inserting at 0 gives first, a, b, c and moves the selection from 1 to 2. Removing entry 0
    // brings b back to 1, and removing entry 1 then takes the selected entry itself.
    f.list.AddItem(QStringLiteral("first"), 0);
    EXPECT_EQ(f.list.ListIndex(), 2);
    EXPECT_EQ(f.list.List(f.list.ListIndex()), QStringLiteral("b"));
    f.list.RemoveItem(0);
    EXPECT_EQ(f.list.List(f.list.ListIndex()), QStringLiteral("b"));
    f.list.RemoveItem(1);
    EXPECT_EQ(f.list.ListIndex(), -1) << "removing the selected entry leaves none selected";
    EXPECT_EQ(f.list.ListCount(), 2);
}

} // namespace

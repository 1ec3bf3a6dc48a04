// The command page: the system-tool launchers, the escaping of the search text, "GO" and the two
// search options.
#include "forms/dialogs.h"
#include "forms/units.h"
#include "shell/Main.h"
#include "support/app_fixture.h"
#include "support/fake_programs.h"

#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class CommandPage : public StartedApp {
protected:
    // The one request that "GO" opened.
    QString goWith(Main &m, const QString &text)
    {
        m.netSearch.setText(text);
        // Clearing first makes the count cover this click alone, so a test can call the helper
        // twice, as the one comparing the two providers does. If nothing was opened, value(0)
        // returns an empty string instead of reading past the end, and the caller's own checks
        // fail on it.
        platform.urls.opened.clear();
        m.GoSearch_Click();
        EXPECT_EQ(platform.urls.opened.size(), 1);
        return platform.urls.opened.value(0);
    }
};

// ---- Launchers --------------------------------------------------------------------------------

struct LauncherRow {
    // Unbound member pointers let one table serve both launcher tests: the first calls the handler
    // directly, the second clicks the label's widget, which also proves that label and handler are
    // connected.
    void (Main::*handler)();
    Label Main::*label;
    const char *caption;
    const char *program; // started from the fake folder; empty: the home folder opens instead
    QStringList arguments;
    int style;
};

// Two rows start the same terminal program and differ only in their arguments: none for the
// prompt, "-e" and "editor" for the editor. Comparing the arguments is what tells these two apart.
const LauncherRow kLaunchers[] = {
    {&Main::comCALC_Click, &Main::comCALC, "Calculator", "xcalc", {}, 1},
    {&Main::comCD_Click, &Main::comCD, "CD Player", "sound-juicer", {}, 1},
    {&Main::comControl_Click, &Main::comControl, "Control Pnl.", "lxqt-config", {}, 1},
    {&Main::comDOS_Click, &Main::comDOS, "Dos Prompt", "x-terminal-emulator", {}, 3},
    {&Main::comDosEdit_Click, &Main::comDosEdit, "Dos Editor", "x-terminal-emulator", {"-e", "editor"}, 3},
    {&Main::comExplore_Click, &Main::comExplore, "Explorer", "", {}, 3},
    {&Main::comIP_Click, &Main::comIP, "IP Address", "nm-connection-editor", {}, 1},
    {&Main::comREG_Click, &Main::comREG, "Registry", "dconf-editor", {}, 3},
    {&Main::comVolume_Click, &Main::comVolume, "Volume", "pavucontrol", {}, 1},
};

// One stand-in of each tool installed: every launcher starts its own, with its window style.
TEST_F(CommandPage, EachLauncherStartsThisSystemsToolWithItsWindowStyleAndNothingElse)
{
    Main &m = started();
    FakePrograms fakes;
    fakes.addAll(QStringLiteral("bin"), {QStringLiteral("xcalc"), QStringLiteral("sound-juicer"), QStringLiteral("lxqt-config"),
                                         QStringLiteral("x-terminal-emulator"), QStringLiteral("editor"),
                                         QStringLiteral("nm-connection-editor"), QStringLiteral("dconf-editor"),
                                         QStringLiteral("pavucontrol")});
    const QString bin = fakes.folder(QStringLiteral("bin"));
    // This has to live as long as the loop, because the programs are looked up while the handlers
    // run. The paths expected below are built from the same folder, so a tool found elsewhere on
    // the machine would fail the comparison.
    const ScopedPath path(bin);
    platform.starter.allExist = true;
    for (const LauncherRow &row : kLaunchers) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ((m.*row.label).Caption(), QString::fromLatin1(row.caption));
        platform.starter.calls.clear();
        platform.folders.opened.clear();
        (m.*row.handler)();
        // An empty name marks the Explorer row. It must hand the home folder to the folder opener
        // and start no process, so the row ends here; the checks further down would read calls[0]
        // of an empty list.
        if (!*row.program) {
            EXPECT_TRUE(platform.starter.calls.empty());
            EXPECT_EQ(platform.folders.opened, QStringList{QDir::homePath()});
            continue;
        }
        EXPECT_TRUE(platform.folders.opened.isEmpty());
        // An assertion that ends the test, since the next lines index calls[0]. The exact count
        // also catches a launcher that starts its tool twice.
        ASSERT_EQ(platform.starter.calls.size(), 1u);
        EXPECT_EQ(platform.starter.calls[0].path, bin + QLatin1Char('/') + QString::fromLatin1(row.program));
        EXPECT_EQ(platform.starter.calls[0].arguments, row.arguments);
        EXPECT_EQ(platform.starter.calls[0].style, row.style);
    }
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(platform.sound.played.isEmpty());
}

// None of the tools installed, and no folder opener: every label shows the box with 53.
TEST_F(CommandPage, AMissingToolShowsTheCriticalErrorBoxWithTheNumber53)
{
    Main &m = started();
    FakePrograms fakes;
    fakes.add(QStringLiteral("bin"), QStringLiteral("unrelated"));
    const ScopedPath path(fakes.folder(QStringLiteral("bin")));
    // The starter is set up as in the previous test, so the only difference is the search path.
    // Its call list is still empty at the end, which shows that error 53 arises before anything
    // reaches the starter.
    platform.starter.allExist = true;
    // The Explorer row looks up no program, so the bare search path cannot make it fail. Giving
    // the folder opener the same error lets all rows expect one identical box.
    platform.folders.failWith = rt::Error(rt::err::FileNotFound);
    for (const LauncherRow &row : kLaunchers) {
        SCOPED_TRACE(row.caption);
        dialogs.clear();
        // A click on the label itself, as the user does it.
        QTest::mouseClick((m.*row.label).widget(), Qt::LeftButton);
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        const auto &box = dialogs.boxes()[0];
        EXPECT_EQ(box.prompt, QStringLiteral("Error : 53 : File not found"));
        EXPECT_EQ(box.icon(), int(vbCritical));
        EXPECT_EQ(box.buttons(), int(vbOKOnly));
        EXPECT_EQ(box.title, QStringLiteral("Error"));
    }
    EXPECT_TRUE(platform.starter.calls.empty());
    // The single entry is the Explorer row's attempt, recorded although it failed. The list is not
    // cleared inside the loop, so another launcher falling back to the home folder would appear
    // here as an extra entry.
    EXPECT_EQ(platform.folders.opened, QStringList{QDir::homePath()});
    EXPECT_TRUE(platform.sound.played.isEmpty());
    EXPECT_TRUE(platform.urls.opened.isEmpty());
}

// ---- The escaped search text -----------------------------------------------------------------

struct EscapeRow {
    const char *name;
    QString text;
    const char *escaped;
};

TEST_F(CommandPage, TheSearchTextIsEscapedBytePerByte)
{
    Main &m = started();
    // The neighbours row guards against ranges that are off by one: the colon follows 9, the
    // question mark precedes @, the bracket follows Z, the backquote precedes a and the brace
    // follows z. A blank must become %20 and never a plus, because a typed plus is kept as it is.
    const EscapeRow rows[] = {
        {"blank", QStringLiteral("a b"), "a%20b"},
        {"plus stays", QStringLiteral("1+1"), "1+1"},
        {"ampersand and equals", QStringLiteral("x&y=z"), "x%26y%3Dz"},
        {"percent", QStringLiteral("50%"), "50%25"},
        {"tab", QStringLiteral("a\tb"), "a%09b"},
        {"every kept code", QStringLiteral("*+-./09@AZ_az"), "*+-./09@AZ_az"},
        {"neighbours of the kept ranges", QStringLiteral(",:?[^`{~"), "%2C%3A%3F%5B%5E%60%7B%7E"},
        {"structure of a request", QStringLiteral("#!$'()\"\\;<>|"), "%23%21%24%27%28%29%22%5C%3B%3C%3E%7C"},
        {"two-byte character, uppercase hex", QString::fromUtf8("caf\u00e9 \u00ab"), "caf%C3%A9%20%C2%AB"},
        {"three-byte character", QString::fromUtf8("\u20ac5"), "%E2%82%AC5"},
        {"four-byte character", QString::fromUtf8("\U0001F600"), "%F0%9F%98%80"},
        {"control and delete", QStringLiteral("\x01\x7f"), "%01%7F"},
    };
    for (const EscapeRow &row : rows) {
        SCOPED_TRACE(row.name);
        m.netSearch.setText(row.text);
        EXPECT_EQ(m.Escaped.Caption(), QString::fromLatin1(row.escaped));
    }
}

TEST_F(CommandPage, TypingEnablesGoAndDeletingTheLastCharacterDisablesItAndEmptiesTheEscapedText)
{
    Main &m = started();
    EXPECT_FALSE(m.Gosearch.Enabled());
    EXPECT_EQ(m.Gosearch.Caption(), QStringLiteral("GO"));
    EXPECT_TRUE(m.Escaped.Caption().isEmpty());
    // The label is not visible: it holds the encoded text for the request and is no output for the
    // user, so the tests read its Caption.
    EXPECT_FALSE(m.Escaped.Visible());

    // Keys typed into the box run the change handler on every change.
    QLineEdit *edit = m.netSearch.lineEdit();
    QTest::keyClicks(edit, QStringLiteral("a b"));
    EXPECT_TRUE(m.Gosearch.Enabled());
    EXPECT_EQ(m.Escaped.Caption(), QStringLiteral("a%20b"));
    // The two keys turn "a b" into "a " and then "a". One character is left, so GO must stay
    // enabled; only the third backspace, which empties the box, may disable it.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(m.Gosearch.Enabled());
    EXPECT_EQ(m.Escaped.Caption(), QStringLiteral("a"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(m.Gosearch.Enabled());
    EXPECT_TRUE(m.Escaped.Caption().isEmpty());

    // The text, its escape and the option stay while another page is open.
    m.netSearch.setText(QStringLiteral("x&y"));
    // The second option is chosen because 0 is also the value after loading; a page change that
    // reset the option would go unnoticed if 0 were expected at the end.
    m.searchtype(1).setValue(true);
    m.mnuNotes_Click();
    m.comCom_Click();
    EXPECT_EQ(m.netSearch.Text(), QStringLiteral("x&y"));
    EXPECT_EQ(m.Escaped.Caption(), QStringLiteral("x%26y"));
    EXPECT_TRUE(m.Gosearch.Enabled());
    EXPECT_EQ(m.CurrentSearchType, 1);
}

// ---- The two requests ------------------------------------------------------------------------

TEST_F(CommandPage, TheFirstOptionAsksTheFirstProviderForTheEscapedText)
{
    Main &m = started();
    const QString request = goWith(m, QStringLiteral("a b"));
    // Strict parsing rejects a character that has no place in a URL. The default tolerant mode
    // would repair a raw blank and so hide a missing escape.
    const QUrl url(request, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << request.toStdString();
    ASSERT_FALSE(url.host().isEmpty());
    // The host is taken from the request itself, so this comparison pins the scheme, path and
    // query but not the provider's host name. The two assertions before it keep an invalid or
    // empty host from slipping through.
    EXPECT_EQ(request, QStringLiteral("http://") + url.host() + QStringLiteral("/bin/search?p=a%20b"));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(platform.sound.played.isEmpty());
}

TEST_F(CommandPage, TheSecondOptionAsksTheSecondProviderWithItsFixedKeys)
{
    Main &m = started();
    const QString first = QUrl(goWith(m, QStringLiteral("abc"))).host();
    m.searchtype(1).setValue(true);
    const QString request = goWith(m, QStringLiteral("abc"));
    const QUrl url(request, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << request.toStdString();
    ASSERT_FALSE(url.host().isEmpty());
    // The expected string below reuses the request's own host, so this is the check that the
    // option really switched providers.
    EXPECT_NE(url.host(), first);
    EXPECT_EQ(request, QStringLiteral("http://") + url.host() +
                           QStringLiteral("/cgi-bin/robot?srch=abc&submit=+search+&project=robot&gfx=robot"));
}

TEST_F(CommandPage, NoSearchTextCanChangeTheRequestsStructure)
{
    Main &m = started();
    // The text contains the signs that divide a URL, along with quotes, a tab and a literal %41.
    // Each must stay inside the one value. If the percent sign were not escaped to %25, the
    // provider would read %41 back as A and the final comparison would fail.
    const QString hostile = QStringLiteral("x&p=1&srch=2#frag /../?q=\"<b>\"\t%41");
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        m.searchtype(option).setValue(true);
        const QUrl url(goWith(m, hostile), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid());
        EXPECT_FALSE(url.hasFragment());
        EXPECT_EQ(url.path(), option == 0 ? QStringLiteral("/bin/search") : QStringLiteral("/cgi-bin/robot"));
        const QUrlQuery query(url);
        QStringList keys;
        for (const auto &item : query.queryItems()) keys << item.first;
        // The list is compared in order and in full, so a second "p" or "srch" split off from the
        // typed text would show up as an extra key.
        EXPECT_EQ(keys, option == 0 ? QStringList{QStringLiteral("p")}
                                    : (QStringList{QStringLiteral("srch"), QStringLiteral("submit"), QStringLiteral("project"),
                                                   QStringLiteral("gfx")}));
        // The provider reads back exactly what was typed.
        EXPECT_EQ(query.queryItemValue(keys[0], QUrl::FullyDecoded), hostile);
    }
}

TEST_F(CommandPage, ASearchThatCannotBeOpenedFailsSilently)
{
    Main &m = started();
    // This opener reports failure by its result, where the folder opener throws. The attempt is
    // still recorded, so the count inside goWith holds, and GO must show no box and play no sound.
    platform.urls.result = false;
    goWith(m, QStringLiteral("abc"));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(platform.sound.played.isEmpty());
}

// ---- The search options ----------------------------------------------------------------------

TEST_F(CommandPage, TheChosenOptionIsBoldAndChoosingItAgainChangesNothing)
{
    Main &m = started();
    // Loading selected the first option, which changed nothing.
    EXPECT_EQ(m.CurrentSearchType, 0);
    EXPECT_TRUE(m.searchtype(0).Value());
    EXPECT_TRUE(m.searchtype(0).FontBold());
    EXPECT_FALSE(m.searchtype(1).FontBold());
    EXPECT_EQ(m.searchtype(0).Caption(), QStringLiteral("Yahoo!"));
    EXPECT_EQ(m.searchtype(1).Caption(), QStringLiteral("Crack search"));

    m.searchtype(1).setValue(true);
    EXPECT_EQ(m.CurrentSearchType, 1);
    EXPECT_FALSE(m.searchtype(0).Value());
    EXPECT_FALSE(m.searchtype(0).FontBold());
    EXPECT_TRUE(m.searchtype(1).FontBold());

    // Here the old and the new choice are the same option. A handler that set the new one bold and
    // then cleared the previous one without comparing them would leave neither bold.
    m.searchtype_Click(1);
    EXPECT_EQ(m.CurrentSearchType, 1);
    EXPECT_FALSE(m.searchtype(0).FontBold());
    EXPECT_TRUE(m.searchtype(1).FontBold());

    // A click on the option itself, as the user does it.
    QTest::mouseClick(m.searchtype(0).widget(), Qt::LeftButton);
    EXPECT_EQ(m.CurrentSearchType, 0);
    EXPECT_TRUE(m.searchtype(0).Value());
    EXPECT_FALSE(m.searchtype(1).Value());
    EXPECT_TRUE(m.searchtype(0).FontBold());
    EXPECT_FALSE(m.searchtype(1).FontBold());
}

// ---- Hover -----------------------------------------------------------------------------------

// A mouse move over a widget as the window system delivers it: to the widget under the pointer,
// passed on to the widgets behind it unless one keeps it.
void hover(QWidget *w)
{
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and the colours can be read straight after the call.
    QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(CommandPage, LaunchersAndGoLightUpAndTheSearchBoxResetsThem)
{
    Main &m = started();
    // GO is among the labels below and receives mouse moves only while it is enabled, which needs
    // some text in the box.
    m.netSearch.setText(QStringLiteral("a"));
    for (Label *l : {&m.comREG, &m.comDOS, &m.comIP, &m.comVolume, &m.comControl, &m.comExplore, &m.comDosEdit, &m.comCALC, &m.comCD,
                     &m.Gosearch}) {
        SCOPED_TRACE(l->Name().toStdString());
        EXPECT_EQ(l->ForeColor(), colors::Orange);
        // Lighting the Notes entry first gives the hover something to undo, so each round checks
        // both effects: the label under the pointer turns yellow and the entry lit before goes
        // back to orange.
        m.mnuNotes.MouseMove({});
        hover(l->widget());
        EXPECT_EQ(l->ForeColor(), colors::Yellow);
        EXPECT_EQ(m.mnuNotes.ForeColor(), colors::Orange);
    }
    // The element type is spelled out because the pointers have different static types, from which
    // a plain braced list could not be deduced. CD Player is lit again in each round to show that
    // every one of these controls resets it without lighting up itself.
    for (Control *c : std::initializer_list<Control *>{&m.Label5, &m.netSearch, &m.searchtype0, &m.searchtype1}) {
        SCOPED_TRACE(c->Name().toStdString());
        m.comCD.MouseMove({});
        hover(c->widget());
        EXPECT_EQ(m.comCD.ForeColor(), colors::Orange);
        EXPECT_EQ(c->ForeColor(), c == &m.netSearch ? colors::Grey : colors::Orange);
    }
}

TEST_F(CommandPage, ADisabledGoGetsNoMouseMoves)
{
    Main &m = started();
    ASSERT_FALSE(m.Gosearch.Enabled());
    hover(m.Gosearch.widget());
    EXPECT_EQ(m.Gosearch.ForeColor(), colors::Orange);

    // The same move over the same label now lights it, which proves that the enabled state made
    // the difference and not a hover that never arrived.
    m.netSearch.setText(QStringLiteral("a"));
    hover(m.Gosearch.widget());
    EXPECT_EQ(m.Gosearch.ForeColor(), colors::Yellow);
}

} // namespace

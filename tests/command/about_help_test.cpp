// The About box inside the dialog bracket, its hover rule, and the help window with its two
// failure messages.
#include "forms/dialogs.h"
#include "forms/units.h"
#include "panels/frmNotes.h"
#include "shell/Main.h"
#include "shell/frmAbout.h"
#include "shell/frmHelp.h"
#include "support/app_fixture.h"
#include "support/help_browser_double.h"

#include <QMouseEvent>
#include <cstdlib>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class AboutBox : public StartedApp {
protected:
    // Runs the About box's "?" and, while the box is up, the action (which must close it).
    void whileAboutIsOpen(Main &m, const std::function<void(frmAbout &)> &action)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            ASSERT_TRUE(isLoaded<frmAbout>());
            action(get<frmAbout>());
        });
        // A safety net: a box that stayed open would hang the test.
        QTimer::singleShot(5000, [] {
            if (isLoaded<frmAbout>()) unload<frmAbout>();
        });
        m.aboutshow_Click();
        EXPECT_TRUE(ran);
    }
};

// A mouse move over a widget as the window system delivers it: to the widget under the pointer,
// passed on to its parents unless one takes it.
void hover(QWidget *w, QPoint at = QPoint(3, 3))
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(AboutBox, TheMainWindowLeavesTheTopmostStateWhileTheBoxIsOpenAndTheOnTopBoxDecidesAfterwards)
{
    struct Row {
        int ontop;
        std::vector<bool> calls; // the main window's topmost switches, in order
    };
    for (const Row &row : {Row{1, {false, true}}, Row{0, {false, false}}, Row{2, {false}}}) {
        SCOPED_TRACE(row.ontop);
        Registry::instance().unloadAll();
        Main &m = started();
        m.mnuNotes_Click(); // a panel is open: it is shown again after the box
        m.ontop.setValue(row.ontop);
        platform.window.topmostCalls.clear();
        bool notesShownWhileOpen = true;
        whileAboutIsOpen(m, [&](frmAbout &about) {
            EXPECT_TRUE(about.Visible());
            EXPECT_TRUE(about.isModalOpen());
            EXPECT_FALSE(platform.window.topmost[QStringLiteral("Main")]);
            get<frmNotes>().Hide();
            notesShownWhileOpen = get<frmNotes>().Visible();
            about.lExit_Click();
        });
        EXPECT_FALSE(notesShownWhileOpen);
        EXPECT_FALSE(isLoaded<frmAbout>());
        std::vector<bool> calls;
        for (const auto &c : platform.window.topmostCalls) {
            EXPECT_EQ(c.window, QStringLiteral("Main"));
            calls.push_back(c.topmost);
        }
        EXPECT_EQ(calls, row.calls);
        EXPECT_TRUE(get<frmNotes>().Visible());
    }
}

TEST_F(AboutBox, ShowsTheVersionAndTheCreditsAndIsUnloadedByOK)
{
    Main &m = started();
    whileAboutIsOpen(m, [&](frmAbout &about) {
        EXPECT_EQ(about.Caption(), QStringLiteral("About"));
        EXPECT_EQ(about.Label1.Caption(), QStringLiteral("Tavimor"));
        EXPECT_EQ(about.Label2.Caption(), QStringLiteral("V2.16"));
        EXPECT_FALSE(about.Label3.Caption().isEmpty());
        EXPECT_FALSE(about.Label4.Caption().isEmpty());
        const QStringList credits = about.Label5.Caption().split(QStringLiteral("\r\n"));
        EXPECT_EQ(credits.size(), 4);
        for (const QString &line : credits) EXPECT_FALSE(line.trimmed().isEmpty());
        EXPECT_FALSE(about.Label5.Caption().remove(QStringLiteral("\r\n")).contains(QLatin1Char('\n')));
        EXPECT_EQ(about.lExit.Caption(), QStringLiteral("OK"));
        EXPECT_EQ(about.lExit.ToolTipText(), QStringLiteral("NICE!"));
        EXPECT_EQ(about.lExit.ForeColor(), colors::Orange);
        EXPECT_FALSE(about.Picture1.Picture().isNull());
        // A small tool window of its own, centred over the main window, with no close box.
        const Qt::WindowFlags f = about.widget()->windowFlags();
        EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_FALSE(f & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        const QPoint mainCentre = m.widget()->geometry().center();
        const QPoint aboutCentre = about.widget()->geometry().center();
        EXPECT_LE(std::abs(mainCentre.x() - aboutCentre.x()), 3) << mainCentre.x() << " " << aboutCentre.x();
        EXPECT_LE(std::abs(mainCentre.y() - aboutCentre.y()), 3) << mainCentre.y() << " " << aboutCentre.y();
        // "OK" as the user clicks it.
        QTest::mouseClick(about.lExit.widget(), Qt::LeftButton);
    });
    EXPECT_FALSE(isLoaded<frmAbout>());
    EXPECT_TRUE(dialogs.boxes().empty());

    // Every showing loads the box anew.
    whileAboutIsOpen(m, [](frmAbout &about) {
        EXPECT_EQ(about.Label2.Caption(), QStringLiteral("V2.16"));
        about.lExit_Click();
    });
    EXPECT_FALSE(isLoaded<frmAbout>());
}

TEST_F(AboutBox, OKStaysLitOverTheNameAndVersionAndTurnsOrangeOverEverythingElse)
{
    started();
    frmAbout &about = get<frmAbout>();
    about.Show();
    struct Step {
        QWidget *over;
        long colour; // of "OK" afterwards
    };
    QWidget *ok = about.lExit.widget();
    const Step steps[] = {
        {ok, colors::Yellow},
        {about.Label1.widget(), colors::Yellow},
        {about.Label2.widget(), colors::Yellow},
        {about.Label3.widget(), colors::Orange},
        {ok, colors::Yellow},
        {about.Label4.widget(), colors::Orange},
        {ok, colors::Yellow},
        {about.Label5.widget(), colors::Orange},
        {ok, colors::Yellow},
        {about.Picture1.widget(), colors::Orange},
        {ok, colors::Yellow},
        {about.widget(), colors::Orange}, // the form's own margin around the picture
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.over->objectName().toStdString());
        hover(s.over, s.over == about.widget() ? QPoint(1, 1) : QPoint(3, 3));
        EXPECT_EQ(about.lExit.ForeColor(), s.colour);
    }
}

TEST_F(AboutBox, MainsQuestionMarksLightUpAndResetToTheirOwnColours)
{
    Main &m = started();
    EXPECT_EQ(m.aboutshow.ForeColor(), colors::Grey);
    EXPECT_EQ(m.Label3.ForeColor(), colors::Orange);
    hover(m.aboutshow.widget());
    EXPECT_EQ(m.aboutshow.ForeColor(), colors::Yellow);
    hover(m.Label3.widget());
    EXPECT_EQ(m.Label3.ForeColor(), colors::Yellow);
    EXPECT_EQ(m.aboutshow.ForeColor(), colors::Grey);
    hover(m.aboutshow.widget());
    EXPECT_EQ(m.Label3.ForeColor(), colors::Orange);
    hover(m.widget()); // the window's own surface resets both
    EXPECT_EQ(m.aboutshow.ForeColor(), colors::Grey);
    EXPECT_EQ(m.Label3.ForeColor(), colors::Orange);
}

// ---- Help ------------------------------------------------------------------------------------

class HelpWindow : public AboutBox {
protected:
    doubles::HelpBrowsers browsers;
    QString helpPage() const { return folder() + QStringLiteral("help/index.htm"); }
};

TEST_F(HelpWindow, TheHelpMarkOpensTheWindowOnTheHelpPageWithoutTheBracket)
{
    Main &m = started();
    m.ontop.setValue(1);
    platform.window.topmostCalls.clear();
    m.Label3_Click();
    ASSERT_TRUE(isLoaded<frmHelp>());
    frmHelp &help = get<frmHelp>();
    EXPECT_TRUE(help.Visible());
    EXPECT_FALSE(help.isModalOpen());
    EXPECT_EQ(help.Caption(), QStringLiteral("Tavimor Help"));
    EXPECT_EQ(browsers.navigations, QStringList{helpPage()});
    EXPECT_EQ(help.WebBrowser1.LocationURL(), helpPage());
    EXPECT_TRUE(platform.window.topmostCalls.empty());
    EXPECT_TRUE(dialogs.boxes().empty());
    // A window of its own with a close box and no minimise or maximise buttons, filled by the browser.
    const Qt::WindowFlags f = help.widget()->windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(help.WebBrowser1.widget()->geometry(), QRect(QPoint(0, 0), help.widget()->size()));
}

TEST_F(HelpWindow, ASecondClickWhileOpenBringsNoSecondWindowAndNoSecondLoad)
{
    Main &m = started();
    m.Label3_Click();
    get<frmHelp>().Hide(); // behind other windows, say
    m.Label3_Click();
    EXPECT_TRUE(get<frmHelp>().Visible());
    EXPECT_EQ(browsers.made, 1);
    EXPECT_EQ(browsers.navigations.size(), 1);

    // Closed by the user, it unloads; the next click loads it and its page again.
    get<frmHelp>().widget()->close();
    EXPECT_FALSE(isLoaded<frmHelp>());
    m.Label3_Click();
    EXPECT_EQ(browsers.made, 2);
    EXPECT_EQ(browsers.navigations, (QStringList{helpPage(), helpPage()}));
}

TEST_F(HelpWindow, AFailingNavigationIsReportedAndTheWindowStaysOpen)
{
    Main &m = started();
    browsers.failNavigate = rt::Error(rt::err::PathNotFound);
    m.Label3_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const auto &box = dialogs.boxes()[0];
    EXPECT_EQ(box.prompt, QStringLiteral("A problem occured while trying to access the help file. 76 - Path not found"));
    EXPECT_EQ(box.icon(), int(vbCritical));
    EXPECT_EQ(box.buttons(), int(vbOKOnly));
    EXPECT_EQ(box.title, QStringLiteral("Help file problem"));
    ASSERT_TRUE(isLoaded<frmHelp>());
    EXPECT_TRUE(get<frmHelp>().Visible());
}

TEST_F(HelpWindow, ABrowserThatCannotBeMadeIsReportedByTheHelpMark)
{
    Main &m = started();
    browsers.failCreate = rt::Error(rt::err::PathFileAccessError);
    m.Label3_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const auto &box = dialogs.boxes()[0];
    EXPECT_EQ(box.prompt, QStringLiteral("Error loading help file: 75 : Path/File access error"));
    EXPECT_EQ(box.icon(), int(vbCritical));
    EXPECT_EQ(box.buttons(), int(vbOKOnly));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_FALSE(isLoaded<frmHelp>());
    EXPECT_TRUE(browsers.navigations.isEmpty());

    // Once the browser can be made, the help mark works.
    browsers.failCreate.reset();
    m.Label3_Click();
    EXPECT_TRUE(isLoaded<frmHelp>());
    EXPECT_EQ(browsers.navigations, QStringList{helpPage()});
}

} // namespace

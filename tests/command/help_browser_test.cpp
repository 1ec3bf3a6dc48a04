// The rich-text help browser, and the help page that ships in the program folder.
#include "platform/help_browser.h"
#include "runtime/error.h"
#include "shell/Main.h"
#include "shell/frmHelp.h"
#include "support/app_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace forms;

namespace {

// Most tests here drive the browser object directly: they write pages into the fixture's folder,
// call Navigate with a plain path and read the outcome from LocationURL and from the document of
// the QTextBrowser behind it. One test goes through Main and the help window instead.
class TextBrowser : public AppFixture {
protected:
    TextBrowser() : browser(platform::makeTextHelpBrowser()) {}
    // The body runs before the members are destroyed, so browser can still be asked for its view.
    // The view is deleted here, and the browser object is destroyed after it and must not touch
    // the view by then.
    ~TextBrowser() override { delete browser->view(); }
    // The cast gives null for any other kind of widget, and shown() dereferences it unchecked, so
    // the first test asserts that it is not null.
    QTextBrowser *view() const { return qobject_cast<QTextBrowser *>(browser->view()); }
    QString shown() const { return view()->document()->toPlainText(); }
    std::unique_ptr<platform::HelpBrowser> browser;
};

TEST_F(TextBrowser, ShowsALocalPageGivenByItsPath)
{
    writeFile(QStringLiteral("help/index.htm"),
              "<html><head><title>Help here</title></head><body><p>Caf\xc3\xa9 page</p></body></html>");
    ASSERT_NE(view(), nullptr);
    // A path goes in and a file URL comes out of LocationURL. The page declares no character set,
    // so its bytes C3 A9 must be read as UTF-8 to appear as one letter.
    browser->Navigate(path(QStringLiteral("help/index.htm")));
    EXPECT_EQ(browser->LocationURL(), QUrl::fromLocalFile(path(QStringLiteral("help/index.htm"))).toString());
    EXPECT_TRUE(shown().contains(QString::fromUtf8("Caf\u00e9 page"))) << shown().toStdString();
    EXPECT_EQ(view()->documentTitle(), QStringLiteral("Help here"));
}

TEST_F(TextBrowser, AMissingPageIsShownAsTheBrowsersOwnPageAndIsNoFailure)
{
    const QString missing = path(QStringLiteral("help/index.htm"));
    // A missing file counts as a completed navigation: the browser shows a page of its own that
    // names the path, and LocationURL still moves to the requested address.
    EXPECT_NO_THROW(browser->Navigate(missing));
    EXPECT_TRUE(shown().contains(QStringLiteral("This page cannot be shown"))) << shown().toStdString();
    EXPECT_TRUE(shown().contains(missing));
    EXPECT_EQ(browser->LocationURL(), QUrl::fromLocalFile(missing).toString());
}

TEST_F(TextBrowser, AnAddressThatIsNoLocalPageFailsTheNavigation)
{
    for (const char *address : {"", "   ", "http://example.org/help.htm", "ftp://host/x"}) {
        SCOPED_TRACE(address);
        // EXPECT_THROW could not look at the error's number, hence the explicit try. ADD_FAILURE
        // covers the case where Navigate returns normally for one of these addresses.
        try {
            browser->Navigate(QString::fromLatin1(address));
            ADD_FAILURE() << "no failure";
        } catch (const rt::Error &e) {
            EXPECT_EQ(e.number(), rt::err::InvalidProcedureCall);
        }
    }
}

TEST_F(TextBrowser, APathWithUrlCharactersIsStillAPath)
{
    // Read as a URL, this path would end at the # and the rest would become a fragment, so the
    // page would not be found. It loads only if the string is treated as a file path.
    QDir(folder()).mkpath(QStringLiteral("a#b?c"));
    writeFile(QStringLiteral("a#b?c/page.htm"), "<p>odd folder</p>");
    browser->Navigate(path(QStringLiteral("a#b?c/page.htm")));
    EXPECT_TRUE(shown().contains(QStringLiteral("odd folder"))) << shown().toStdString();
}

TEST_F(TextBrowser, LinksStayInThePagesOrGoToTheUrlOpener)
{
    writeFile(QStringLiteral("help/index.htm"), "<p><a href=\"other.htm\">next</a></p><p><a name=\"end\"></a>End</p>");
    writeFile(QStringLiteral("help/other.htm"), "<p>The other page</p>");
    browser->Navigate(path(QStringLiteral("help/index.htm")));
    const QString index = QUrl::fromLocalFile(path(QStringLiteral("help/index.htm"))).toString();

    // Emitting the signal takes the place of a mouse click on the link. A jump within the page
    // must neither reach the URL opener nor add the fragment to LocationURL.
    emit view()->anchorClicked(QUrl(QStringLiteral("#end")));
    EXPECT_EQ(browser->LocationURL(), index);
    EXPECT_TRUE(platform.urls.opened.isEmpty());

    emit view()->anchorClicked(QUrl(QStringLiteral("http://example.org/")));
    EXPECT_EQ(platform.urls.opened, QStringList{QStringLiteral("http://example.org/")});
    EXPECT_EQ(browser->LocationURL(), index);

    // This link comes last because it changes the current page, while the checks before it compare
    // with the index. The relative name is resolved against the folder of the page being shown.
    emit view()->anchorClicked(QUrl(QStringLiteral("other.htm")));
    EXPECT_EQ(browser->LocationURL(), QUrl::fromLocalFile(path(QStringLiteral("help/other.htm"))).toString());
    EXPECT_TRUE(shown().contains(QStringLiteral("The other page"))) << shown().toStdString();
}

// The help window with the real browser: the page of the program folder, and no message of its
// own for a missing page.
TEST_F(TextBrowser, TheHelpWindowShowsThePageOfTheProgramFolder)
{
    writeAlarmOff();
    writeFile(QStringLiteral("help/index.htm"), "<html><body><p>Program help</p></body></html>");
    Main &m = loadMain();
    m.Label3_Click();
    ASSERT_TRUE(isLoaded<frmHelp>());
    auto *view = qobject_cast<QTextBrowser *>(get<frmHelp>().WebBrowser1.widget());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->document()->toPlainText().contains(QStringLiteral("Program help")));
    EXPECT_TRUE(dialogs.boxes().empty());

    // Without the unload, the next click would only bring the open window forward with the page it
    // already holds, and the deleted file would never be asked for.
    unload<frmHelp>();
    removeFile(QStringLiteral("help/index.htm"));
    m.Label3_Click();
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(get<frmHelp>().Visible());
}

// ---- The shipped help page -------------------------------------------------------------------

class ShippedHelpPage : public ::testing::Test {
protected:
    // An unreadable file gives an empty string, which the test turns into a clear message. The
    // folder macro must be a string literal, since it is joined with the file name at compile
    // time.
    static QString page()
    {
        QFile f(QStringLiteral(TAVIMOR_PROGRAM_DIR "/help/index.htm"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(ShippedHelpPage, ExplainsEveryPageAndItsAnchorsAllExist)
{
    const QString html = page();
    ASSERT_FALSE(html.isEmpty()) << "no help/index.htm in the program folder";
    QTextBrowser view;
    view.setHtml(html);
    // The names are searched in the rendered text, so a word that occurs only inside a tag or
    // attribute does not count as explained.
    const QString text = view.document()->toPlainText();
    for (const char *name : {"Notes", "Memo", "Progs", "Favs", "Media", "Playlist", "Alarm", "Hide", "C O M M A N D", "Net Search", "GO",
                             "On top?"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << name;

    QStringList targets;
    // The pattern works on the raw markup and expects name as the first attribute after the tag.
    // An anchor with another attribute in front would not be collected, and links to it would be
    // reported as broken.
    const QRegularExpression name(QStringLiteral("<a\\s+name=\"([^\"]+)\""));
    for (auto it = name.globalMatch(html); it.hasNext();) targets << it.next().captured(1);
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    int links = 0;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        ++links;
        EXPECT_TRUE(targets.contains(target)) << "broken link #" << target.toStdString();
    }
    // Without this, a page that had lost all its inner links would pass, because the loop above
    // would check nothing.
    EXPECT_GT(links, 0);
    // Only pages beside it: the help reaches nothing outside the program folder.
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("(href|src)=\"(https?|ftp):"), QRegularExpression::CaseInsensitiveOption)));
}

} // namespace

/*
 * Fills a fixed-size window with one browser control and sends it to the local help page when the
 * form loads. The public WebBrowser constructor makes the platform browser and hands it to the
 * private one, which can then use it for the base class as well as the member.
 */
#include "shell/frmHelp.h"

#include "forms/dialogs.h"
#include "runtime/appfolder.h"
#include "runtime/error.h"

#include <QImage>

using namespace forms;

WebBrowser::WebBrowser(Container &parent, const QString &name) : WebBrowser(parent, name, platform::newHelpBrowser()) {}

// The base is built before browser_, so browser->view() is read while the parameter still owns the
// browser; the move afterwards changes the owner, not the object.
WebBrowser::WebBrowser(Container &parent, const QString &name, std::unique_ptr<platform::HelpBrowser> browser)
    : Control(parent, name, browser->view()), browser_(std::move(browser))
{
}

void WebBrowser::Navigate(const QString &address) { browser_->Navigate(address); }
QString WebBrowser::LocationURL() const { return browser_->LocationURL(); }

frmHelp::frmHelp() : Form(QStringLiteral("frmHelp")), WebBrowser1(*this, QStringLiteral("WebBrowser1"))
{
    setCaption(QStringLiteral("Tavimor Help"));
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(true);
    setStartUpPosition(vbStartUpWindowsDefault);
    setIcon(QImage(QStringLiteral(":/images/icon.png")));
    setSize(7845, 5820);
    WebBrowser1.Move(0, 0, 7845, 5820);
}

void frmHelp::Form_Load()
{
    // Covers building the path and navigating. An rt::Error from making the browser leaves the
    // frmHelp constructor instead, before this runs.
    try {
        WebBrowser1.Navigate(GetAppFolder() + QStringLiteral("help") + rt::pathSeparator() + QStringLiteral("index.htm"));
    } catch (const rt::Error &e) {
        MsgBox(QStringLiteral("A problem occured while trying to access the help file. ") + QString::number(e.number()) +
                   QStringLiteral(" - ") + e.description(),
               vbCritical, QStringLiteral("Help file problem"));
    }
}

// The program folder, with exactly one trailing separator.
QString frmHelp::GetAppFolder() const
{
    return rt::appFolder();
}

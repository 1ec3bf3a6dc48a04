#pragma once
// The light browser that shows the help pages: local HTML files beside the program and the local
// pages they link to. No web engine: what it shows is what a rich-text view can render.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

class HelpBrowser {
public:
    virtual ~HelpBrowser() = default;

    // The view that shows the pages. The control that places it owns it (and deletes it); the
    // browser object must not outlive it in use.
    virtual QWidget *view() = 0;

    // Shows the page at the address: a local path or a file: URL, with an optional #anchor.
    // A page that is missing or cannot be read is no failure: the browser shows its own page
    // saying so. Throws rt::Error when the address itself cannot be taken (empty, or not a local
    // address).
    virtual void Navigate(const QString &address) = 0;

    // The address shown now, as a URL; empty before the first navigation.
    virtual QString LocationURL() const = 0;
};

using HelpBrowserFactory = std::function<std::unique_ptr<HelpBrowser>()>;

// A new help browser from the factory in use (platform::services().helpBrowsers), or the rich-text
// browser below when none is set. A factory may throw rt::Error when the browser cannot be made.
std::unique_ptr<HelpBrowser> newHelpBrowser();

// The Qt rich-text browser (QTextBrowser). It reaches nothing outside the program: links to other
// schemes than file: go to the URL opener of the platform services when one is set.
std::unique_ptr<HelpBrowser> makeTextHelpBrowser();

} // namespace platform

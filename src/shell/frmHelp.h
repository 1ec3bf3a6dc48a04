#pragma once
// The help window: the help page of the program folder in a light browser.
#include "forms/control.h"
#include "forms/form.h"
#include "platform/help_browser.h"

#include <memory>

// The browser control of the help window. Creating it fails with an rt::Error when the platform
// cannot make a browser.
class WebBrowser : public forms::Control {
public:
    WebBrowser(forms::Container &parent, const QString &name);
    // Shows the page at the address; throws rt::Error when the address cannot be taken.
    void Navigate(const QString &address);
    QString LocationURL() const;

private:
    WebBrowser(forms::Container &parent, const QString &name, std::unique_ptr<platform::HelpBrowser> browser);
    std::unique_ptr<platform::HelpBrowser> browser_;
};

class frmHelp : public forms::Form {
public:
    frmHelp();

    WebBrowser WebBrowser1;

    void Form_Load() override;

private:
    QString GetAppFolder() const;
};

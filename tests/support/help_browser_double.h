#pragma once
// A help browser that shows nothing: it records the addresses it is sent to, and its creation or
// its navigation can be made to fail.
#include "platform/help_browser.h"
#include "runtime/error.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace doubles {

// Installs itself as the help-browser factory of the platform services while it lives.
class HelpBrowsers {
public:
    HelpBrowsers();
    ~HelpBrowsers();
    HelpBrowsers(const HelpBrowsers &) = delete;
    HelpBrowsers &operator=(const HelpBrowsers &) = delete;

    int made = 0;              // browsers made
    QStringList navigations;   // every address navigated to, by any of them, in order
    std::optional<rt::Error> failCreate;   // thrown when a browser is to be made
    std::optional<rt::Error> failNavigate; // thrown by every navigation (after recording it)
};

class HelpBrowser : public platform::HelpBrowser {
public:
    explicit HelpBrowser(HelpBrowsers &owner);
    QWidget *view() override { return view_; }
    void Navigate(const QString &address) override;
    QString LocationURL() const override { return location_; }

private:
    HelpBrowsers &owner_;
    QPointer<QWidget> view_;
    QString location_;
};

} // namespace doubles

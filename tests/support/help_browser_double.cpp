/*
 * Installs a factory whose browsers report back to the HelpBrowsers object that made them, which
 * therefore has to outlive them.
 */
#include "support/help_browser_double.h"

#include "platform/services.h"

namespace doubles {

HelpBrowsers::HelpBrowsers()
{
    platform::services().helpBrowsers = [this]() -> std::unique_ptr<platform::HelpBrowser> {
        if (failCreate) throw *failCreate;
        ++made;
        return std::make_unique<HelpBrowser>(*this);
    };
}

HelpBrowsers::~HelpBrowsers()
{
    platform::services().helpBrowsers = {};
}

HelpBrowser::HelpBrowser(HelpBrowsers &owner) : owner_(owner), view_(new QWidget)
{
    view_->setObjectName(QStringLiteral("HelpBrowserDouble"));
}

void HelpBrowser::Navigate(const QString &address)
{
    owner_.navigations << address;
    // A failed navigation is recorded, yet LocationURL() keeps the address of the last successful
    // one.
    if (owner_.failNavigate) throw *owner_.failNavigate;
    location_ = address;
}

} // namespace doubles

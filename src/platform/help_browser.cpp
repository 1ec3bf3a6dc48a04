#include "platform/help_browser.h"

#include "platform/services.h"
#include "runtime/error.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace platform {

namespace {

// What the browser shows for a page that is missing or cannot be read.
QString unavailablePage(const QUrl &url)
{
    const QString where = url.isLocalFile() ? url.toLocalFile() : url.toString();
    return QStringLiteral("<html><body bgcolor=\"#000000\" text=\"#c0c0c0\">"
                          "<h3><font color=\"#ff8000\">This page cannot be shown</font></h3>"
                          "<p>The file was not found or cannot be read:</p><p>") +
           where.toHtmlEscaped() + QStringLiteral("</p></body></html>");
}

// An address as a URL: a file: URL as it is, any other text as a local path (a path may hold
// characters such as '#' or '?' that a URL would take apart).
QUrl toUrl(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty()) throw rt::Error(rt::err::InvalidProcedureCall);
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile()) throw rt::Error(rt::err::InvalidProcedureCall);
        return url;
    }
    const QUrl probe(text);
    // "http:", "ftp:" and the like; a one-letter scheme would be a drive letter.
    if (probe.isValid() && probe.scheme().size() > 1) throw rt::Error(rt::err::InvalidProcedureCall);
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

class TextHelpBrowser : public HelpBrowser {
public:
    TextHelpBrowser() : view_(new QTextBrowser)
    {
        view_->setObjectName(QStringLiteral("HelpBrowserView"));
        view_->setOpenLinks(false);
        view_->setOpenExternalLinks(false);
        QPointer<QTextBrowser> view = view_;
        // Links are followed here: within the pages, or handed to the URL opener for other schemes.
        QObject::connect(view_, &QTextBrowser::anchorClicked, view_, [this, view](const QUrl &link) {
            if (!view) return;
            const QUrl target = location_.resolved(link);
            if (target.isLocalFile()) {
                if (target.adjusted(QUrl::RemoveFragment) == location_.adjusted(QUrl::RemoveFragment) && target.hasFragment())
                    view->scrollToAnchor(target.fragment());
                else
                    show(target);
                return;
            }
            if (UrlOpener *urls = services().urls) urls->open(target.toString());
        });
    }

    ~TextHelpBrowser() override
    {
        if (view_) QObject::disconnect(view_, &QTextBrowser::anchorClicked, nullptr, nullptr);
    }

    QWidget *view() override { return view_; }

    void Navigate(const QString &address) override
    {
        if (!view_) throw rt::Error(rt::err::InvalidProcedureCall);
        show(toUrl(address));
    }

    QString LocationURL() const override { return location_.isEmpty() ? QString() : location_.toString(); }

private:
    void show(const QUrl &url)
    {
        location_ = url;
        const QFileInfo file(url.toLocalFile());
        if (!file.isFile() || !file.isReadable()) {
            view_->setHtml(unavailablePage(url));
            return;
        }
        view_->setSource(url);
    }

    QPointer<QTextBrowser> view_;
    QUrl location_;
};

} // namespace

std::unique_ptr<HelpBrowser> makeTextHelpBrowser()
{
    return std::make_unique<TextHelpBrowser>();
}

std::unique_ptr<HelpBrowser> newHelpBrowser()
{
    if (!services().helpBrowsers) return makeTextHelpBrowser();
    std::unique_ptr<HelpBrowser> browser = services().helpBrowsers();
    if (!browser || !browser->view()) throw rt::Error(rt::err::InvalidProcedureCall);
    return browser;
}

} // namespace platform

// Main window: the command page's system-tool launchers and the web search.
#include "shell/Main.h"

#include "forms/dialogs.h"
#include "forms/units.h"
#include "platform/services.h"
#include "platform/system_tools.h"
#include "runtime/error.h"

#include <QByteArray>

using namespace forms;

namespace {

// The two search providers; each takes the query in the keys that GoSearch_Click writes.
const QString kSearchHost0 = QStringLiteral("search.yahoo.com");
const QString kSearchHost1 = QStringLiteral("astalavista.box.sk");

// Starts this system's stand-in for a system tool (see platform/system_tools.cpp); none installed
// is error 53, as a missing file.
void launch(platform::SystemTool tool, int windowStyle)
{
    try {
        platform::startSystemTool(tool, windowStyle);
    } catch (const rt::Error &e) {
        MsgBox(rt::failureText(QStringLiteral("Error : "), e), vbCritical, QStringLiteral("Error"));
    }
}

// A byte that goes into the request as it is; every other byte is written as %XX.
bool keptAsIs(unsigned char c)
{
    return c == 42 || c == 43 || (c >= 45 && c <= 57) || (c >= 64 && c <= 90) || c == 95 || (c >= 97 && c <= 122);
}

// The search text as it travels in the request: each byte of the text in the system's code page
// (UTF-8 here) is kept or escaped on its own, so a character of several bytes gives several %XX.
// Nothing the user types can add a key, a path or a fragment to the request.
QString escapeSearchText(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toLocal8Bit();
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += QLatin1Char(char(c));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0x0F]);
        }
    }
    return out;
}

} // namespace

void Main::wireCommandEvents()
{
    comREG.Click = [this] { comREG_Click(); };
    comDOS.Click = [this] { comDOS_Click(); };
    comIP.Click = [this] { comIP_Click(); };
    comVolume.Click = [this] { comVolume_Click(); };
    comControl.Click = [this] { comControl_Click(); };
    comExplore.Click = [this] { comExplore_Click(); };
    comDosEdit.Click = [this] { comDosEdit_Click(); };
    comCALC.Click = [this] { comCALC_Click(); };
    comCD.Click = [this] { comCD_Click(); };
    netSearch.Change = [this] { netSearch_Change(); };
    searchtype0.Click = [this] { searchtype_Click(0); };
    searchtype1.Click = [this] { searchtype_Click(1); };
    Gosearch.Click = [this] { GoSearch_Click(); };

    // The launchers and "GO" are label buttons (a disabled "GO" gets no mouse moves); the rest of
    // the search box only resets them.
    for (Label *l : {&comREG, &comDOS, &comIP, &comVolume, &comControl, &comExplore, &comDosEdit, &comCALC, &comCD, &Gosearch})
        l->MouseMove = [this, l](const MouseArgs &) { light(*l); };
    for (Control *c : std::initializer_list<Control *>{&Label5, &netSearch, &searchtype0, &searchtype1})
        c->MouseMove = [this](const MouseArgs &) { ResetMenuColours(); };
}

// ---- Launchers --------------------------------------------------------------------------------

using platform::SystemTool;
void Main::comREG_Click() { launch(SystemTool::Registry, platform::vbMaximizedFocus); }
void Main::comDOS_Click() { launch(SystemTool::DosPrompt, platform::vbMaximizedFocus); }
void Main::comIP_Click() { launch(SystemTool::IpAddress, platform::vbNormalFocus); }
void Main::comVolume_Click() { launch(SystemTool::Volume, platform::vbNormalFocus); }
void Main::comControl_Click() { launch(SystemTool::ControlPanel, platform::vbNormalFocus); }
void Main::comExplore_Click() { launch(SystemTool::Explorer, platform::vbMaximizedFocus); }
void Main::comDosEdit_Click() { launch(SystemTool::DosEditor, platform::vbMaximizedFocus); }
void Main::comCALC_Click() { launch(SystemTool::Calculator, platform::vbNormalFocus); }
void Main::comCD_Click() { launch(SystemTool::CdPlayer, platform::vbNormalFocus); }

// ---- Web search -------------------------------------------------------------------------------

void Main::netSearch_Change()
{
    const QString text = netSearch.Text();
    Gosearch.setEnabled(!text.isEmpty());
    Escaped.setCaption(escapeSearchText(text));
}

void Main::searchtype_Click(int index)
{
    if (index == CurrentSearchType) return;
    searchtype(CurrentSearchType).setFontBold(false);
    searchtype(index).setFontBold(true);
    CurrentSearchType = qint16(index);
}

void Main::GoSearch_Click()
{
    QString request;
    if (CurrentSearchType == 0)
        request = QStringLiteral("http://") + kSearchHost0 + QStringLiteral("/bin/search?p=") + Escaped.Caption();
    else if (CurrentSearchType == 1)
        request = QStringLiteral("http://") + kSearchHost1 + QStringLiteral("/cgi-bin/robot?srch=") + Escaped.Caption() +
                  QStringLiteral("&submit=+search+&project=robot&gfx=robot");
    else
        return;
    // Whether the browser came up is not looked at: a search that cannot be opened fails silently.
    platform::urls().open(request);
}

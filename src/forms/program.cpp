/*
 * Provides the program-wide calls on top of Qt's application object: event pumping, screen
 * measures in twips and an end that a handler can replace. Either way of ending leaves a flag set
 * until resetEndRequested clears it.
 */
#include "forms/program.h"

#include "forms/units.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace forms {

// ---- Program-wide ---------------------------------------------------------------------------

void DoEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int SystemScrollBarWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int Screen::Width()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a primary screen, a width of 1024 pixels is converted instead.
    return toTwips(s ? s->geometry().width() : 1024);
}

int Screen::Height()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return toTwips(s ? s->geometry().height() : 768);
}

namespace {
std::function<void()> &endHandler()
{
    static std::function<void()> h;
    return h;
}
bool ended = false;
} // namespace

void End()
{
    // Set before the handler runs, so endRequested is already true inside it.
    ended = true;
    if (endHandler()) {
        endHandler()();
        return;
    }
    // Every window closes with the program; the event loops all stop.
    for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
    // This only tells the event loops to leave: End returns, and its caller's remaining code still
    // runs.
    QCoreApplication::exit(0);
}

void setEndHandler(std::function<void()> h) { endHandler() = std::move(h); }
bool endRequested() { return ended; }
void resetEndRequested() { ended = false; }

} // namespace forms

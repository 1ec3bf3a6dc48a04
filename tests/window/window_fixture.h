#pragma once
// The main window started with all its data files in place (so that no panel reports a missing
// file), and platform doubles that also write what happens into one shared log, so that a test can
// check the order of steps across the window, the icon and the forms.
#include "forms/form.h"
#include "platform/services.h"
#include "runtime/error.h"
#include "shell/Main.h"
#include "support/app_fixture.h"

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <optional>

namespace windowtest {

class Log {
public:
    void add(const QString &entry) { entries << entry; }
    QStringList entries;
};

// Notes every window that hides, by name.
class HideRecorder : public QObject {
public:
    explicit HideRecorder(Log &log) : log_(log) {}
    void watch(forms::Form &f) { f.widget()->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Hide) log_.add(QStringLiteral("hide ") + o->objectName());
        return false;
    }

private:
    Log &log_;
};

class RecordingWindow : public doubles::Window {
public:
    explicit RecordingWindow(Log &log) : log_(log) {}
    bool setTopmost(QWidget *w, bool on) override
    {
        log_.add(QStringLiteral("topmost %1 %2").arg(w ? w->objectName() : QString(), on ? QStringLiteral("on") : QStringLiteral("off")));
        if (onTopmost) onTopmost(w, on);
        if (failTopmost) throw rt::Error(rt::err::InvalidProcedureCall);
        return doubles::Window::setTopmost(w, on);
    }
    void dragMove(QWidget *w) override
    {
        log_.add(QStringLiteral("drag"));
        if (onDrag) onDrag();
        doubles::Window::dragMove(w);
    }
    std::function<void(QWidget *, bool)> onTopmost;
    std::function<void()> onDrag;
    bool failTopmost = false;

private:
    Log &log_;
};

class RecordingTray : public doubles::Tray {
public:
    explicit RecordingTray(Log &log) : log_(log) {}
    bool add(const QImage &i, const QString &t, std::function<void(int)> cb) override
    {
        log_.add(QStringLiteral("icon added"));
        if (onAdd) onAdd();
        doubles::Tray::add(i, t, std::move(cb));
        return addResult;
    }
    bool remove() override
    {
        log_.add(shown ? QStringLiteral("icon removed") : QStringLiteral("icon removal, none shown"));
        return doubles::Tray::remove();
    }
    std::function<void()> onAdd;
    bool addResult = true;

private:
    Log &log_;
};

class WindowTest : public StartedApp {
protected:
    WindowTest()
    {
        platform::services().window = &window;
        platform::services().tray = &tray;
    }
    ~WindowTest() override
    {
        // The forms go before these doubles do: the base unloads them, with the base's doubles.
        forms::Registry::instance().unloadAll();
        platform::services().window = &platform.window;
        platform::services().tray = &platform.tray;
    }

    // The slot panels' files: five program slots named a with the path b, five folder slots d.
    void writeSlotFiles()
    {
        writeFile(QStringLiteral("Programs.dat"), QByteArray("a\r\nb\r\n").repeated(5));
        writeFile(QStringLiteral("Directory.dat"), QByteArray("d\r\n").repeated(5));
    }
    void writeDataFiles()
    {
        writeAlarmOff();
        writeSlotFiles();
    }

    // The main window loaded and shown, on the command page, with nothing recorded yet.
    Main &started()
    {
        writeSlotFiles();
        Main &m = StartedApp::started();
        log.entries.clear();
        window.topmostCalls.clear();
        return m;
    }

    void clearRecords()
    {
        log.entries.clear();
        window.topmostCalls.clear();
        platform.sound.played.clear();
        dialogs.clear();
    }

    Log log;
    RecordingWindow window{log};
    RecordingTray tray{log};
};

} // namespace windowtest

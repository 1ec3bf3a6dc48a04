#pragma once
// Test doubles of the platform services. They record what the program asked of the platform
// and never reach the real system: no program is started, no browser opened, no power-off.
#include "platform/services.h"
#include "runtime/error.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace doubles {

class Window : public platform::WindowServices {
public:
    struct TopmostCall {
        QString window; // object name of the window
        bool topmost;
    };
    bool setTopmost(QWidget *window, bool topmost) override;
    bool isTopmost(QWidget *window) const override;
    void setWindowRegion(QWidget *window, const QRegion &region) override;
    void dragMove(QWidget *window) override;

    std::vector<TopmostCall> topmostCalls;
    QRegion lastRegion;
    int regionCalls = 0;
    int dragCalls = 0;
    // Where a drag leaves the window (pixels, top-left); no value leaves it in place.
    std::optional<QPoint> dropAt;
    // Topmost state per window name.
    std::map<QString, bool> topmost;
};

class Tray : public platform::TrayIcon {
public:
    bool add(const QImage &icon, const QString &tip, std::function<void(int)> callback) override;
    bool remove() override;
    bool isShown() const override { return shown; }
    void send(int message) const
    {
        if (callback) callback(message);
    }
    bool shown = false;
    int adds = 0, removes = 0;
    QString tip;
    QImage icon;
    std::function<void(int)> callback;
};

class Sound : public platform::SoundPlayer {
public:
    void playSync(const QString &path) override;
    QStringList played;       // full paths, in order
    QStringList playedNames() const; // file names only
    std::function<void(const QString &)> onPlay;
};

class Starter : public platform::ProgramStarter {
public:
    struct Call {
        QString path;
        QStringList arguments;
        int style;
    };
    qint64 start(const QString &path, const QStringList &arguments, int windowStyle) override;
    std::vector<Call> calls;
    // Paths that exist for this double; any other path fails with 53.
    QStringList existing;
    bool allExist = false;
};

class Urls : public platform::UrlOpener {
public:
    bool open(const QString &url) override
    {
        opened << url;
        return result;
    }
    QStringList opened;
    bool result = true;
};

class Folders : public platform::FolderOpener {
public:
    void open(const QString &folder) override
    {
        opened << folder;
        if (failWith) throw *failWith;
    }
    QStringList opened;
    std::optional<rt::Error> failWith;
};

class ShutDown : public platform::ShutDown {
public:
    bool request() override;
    int requests = 0;
    std::optional<rt::Error> failWith;
    bool result = true;
};

class FileDialogs : public platform::FileDialogs {
public:
    struct Call {
        bool save;
        QString title, filter, fileName;
    };
    std::optional<QString> showOpen(const QString &title, const QString &filter, const QString &fileName) override;
    std::optional<QString> showSave(const QString &title, const QString &filter, const QString &fileName) override;
    // Queued answers: a path, or no value for a cancel. With none queued the dialog is cancelled.
    void answer(std::optional<QString> a) { answers.push_back(std::move(a)); }
    std::deque<std::optional<QString>> answers;
    std::vector<Call> calls;
    // Runs while a dialog is up (after its call is recorded), before it is answered.
    std::function<void(const Call &)> onShow;

private:
    std::optional<QString> nextAnswer();
};

// A media player that plays nothing: tests move its time and end its files.
class MediaPlayer : public platform::MediaPlayer {
public:
    MediaPlayer();
    ~MediaPlayer() override;
    void setSourcePath(const QString &path) override;
    QString SourcePath() const override { return source; }
    void OpenSource(const QString &path) override { setSourcePath(path); }
    void setStartOnOpen(bool on) override { startOnOpen = on; }
    void StartPlayback() override;
    void PausePlayback() override;
    void StopPlayback() override;
    double PlayPosition() const override { return position; }
    void setPlayPosition(double s) override
    {
        if (failPosition) throw *failPosition;
        position = s;
    }
    double MediaLength() const override { return length; }
    int PlayerState() const override
    {
        if (failState) throw *failState;
        return state;
    }
    void NextEntry() override { ++nextCalls; }
    void PreviousEntry() override { ++previousCalls; }
    int VolumeLevel() const override { return volume; }
    void setVolumeLevel(int level) override { volume = level; }
    bool SoundMuted() const override { return muted; }
    void setSoundMuted(bool m) override { muted = m; }
    QWidget *surface() override { return surface_; }

    // Plays the loaded file to its end: state 0 and EndOfStream.
    void finish();

    QString source;
    QStringList sources; // every path set, in order
    bool startOnOpen = false;
    double position = 0;
    double length = 0;
    double lengthOfNext = 10;
    int state = 0;
    int volume = -1000;
    bool muted = false;
    int nextCalls = 0, previousCalls = 0;
    QString failOn; // a source path that fails to open (throws 75)
    // Calls counted, and failures on demand: each set error is thrown by its member.
    int startCalls = 0, pauseCalls = 0, stopCalls = 0;
    std::optional<rt::Error> failStart, failPause, failStop, failPosition, failState;
    static MediaPlayer *last; // the player made last

private:
    QPointer<QWidget> surface_;
};

// Every double, installed into the platform services while it lives.
struct Platform {
    Platform();
    ~Platform();
    Window window;
    Tray tray;
    Sound sound;
    Starter starter;
    Urls urls;
    Folders folders;
    ShutDown shutDown;
    FileDialogs fileDialogs;
};

} // namespace doubles

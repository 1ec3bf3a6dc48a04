#pragma once
// The media-player control: plays one media file (or steps through a list file) and shows its
// video on a surface that the media panel places. A call that fails throws rt::Error with the
// platform's number and description.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

enum PlayerStates { mpStopped = 0, mpPaused = 1, mpPlaying = 2 };

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // Opens the file at the path; with StartOnOpen it plays from the start, also when the same
    // path is set again. OpenSource does the same. A missing file throws 53, one that cannot be
    // played (not recognised, not decodable) the platform's error; the control then holds
    // nothing playable. An empty path stops and empties the control.
    virtual void setSourcePath(const QString &path) = 0;
    virtual QString SourcePath() const = 0;
    virtual void OpenSource(const QString &path) = 0;
    virtual void setStartOnOpen(bool on) = 0;

    // Plays the loaded file; resumes a paused one where it stopped; after the file's end plays it
    // again from the start. Throws when nothing playable is loaded.
    virtual void StartPlayback() = 0;
    virtual void PausePlayback() = 0; // state 1
    virtual void StopPlayback() = 0;  // state 0

    virtual double PlayPosition() const = 0; // seconds
    virtual void setPlayPosition(double seconds) = 0;
    virtual double MediaLength() const = 0; // seconds
    virtual int PlayerState() const = 0;    // 0 stopped, 1 paused, 2 playing

    // Step through a loaded list file (".m3u", ".asx").
    virtual void NextEntry() = 0;
    virtual void PreviousEntry() = 0;

    // From -5000 (quietest) to 0 (loudest).
    virtual int VolumeLevel() const = 0;
    virtual void setVolumeLevel(int level) = 0;
    virtual bool SoundMuted() const = 0;
    virtual void setSoundMuted(bool muted) = 0;

    // The video surface; the panel places and shows or hides it. Sound goes on when hidden.
    virtual QWidget *surface() = 0;

    // Raised each time the loaded file has played to its end (its argument is not used).
    std::function<void(int)> EndOfStream;
};

using MediaPlayerFactory = std::function<std::unique_ptr<MediaPlayer>()>;

// The real player on GStreamer.
std::unique_ptr<MediaPlayer> makeGstMediaPlayer();

} // namespace platform

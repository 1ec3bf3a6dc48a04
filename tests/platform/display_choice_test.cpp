// The window-system plug-in the program asks Qt for: xcb in a Wayland session with XWayland's X
// display, unless the user chose one; otherwise Qt's own choice.
#include "platform/display_choice.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// The table test hands ready-made session environments to forcedQtPlatform and compares its
// answer, while the second test sets real environment variables and builds argument lists to check
// what currentSessionEnvironment gathers from them. Only the second changes the process's
// environment, through ScopedEnv objects that put the earlier values back when they go out of
// scope.
struct ChoiceRow {
    const char *name;
    platform::SessionEnvironment env;
    const char *forced;
};

TEST(DisplayChoice, AWaylandSessionWithAnXDisplayRunsOnXcbUnlessTheUserChose)
{
    // The inner braces fill SessionEnvironment by position: plug-in variable, Wayland display,
    // session type, X display, then the command-line flag. One sign of Wayland is enough: an empty
    // display name with type "wayland" and ":1" still expects "xcb".
    const ChoiceRow rows[] = {
        {"nothing set", {}, ""},
        {"an X11 session", {"", "", "x11", ":0"}, ""},
        {"Wayland named by its display", {"", "wayland-0", "", ":0"}, "xcb"},
        {"Wayland named by the session type", {"", "", "wayland", ":1"}, "xcb"},
        {"both", {"", "wayland-0", "wayland", ":0"}, "xcb"},
        {"a Wayland display in a session called x11", {"", "wayland-1", "x11", ":0"}, "xcb"},
        {"Wayland without an X display", {"", "wayland-0", "wayland", ""}, ""},
        {"the user's wayland", {"wayland", "wayland-0", "wayland", ":0"}, ""},
        {"the user's offscreen", {"offscreen", "wayland-0", "", ":0"}, ""},
        {"the user's xcb", {"xcb", "wayland-0", "", ":0"}, ""},
        {"an empty QT_QPA_PLATFORM is no choice", {"", "wayland-0", "", ":0"}, "xcb"},
        {"the user's -platform", {"", "wayland-0", "wayland", ":0", true}, ""},
        {"a text session with a display", {"", "", "tty", ":0"}, ""},
    };
    for (const ChoiceRow &row : rows) {
        SCOPED_TRACE(row.name);
        // An empty and a null QByteArray compare equal, so "" matches either form of no choice.
        EXPECT_EQ(platform::forcedQtPlatform(row.env), QByteArray(row.forced));
    }
}

// Environment variables set or unset for one test.
class ScopedEnv {
public:
    // Members initialise in declaration order and before the body, so had_ and old_ hold the state
    // from before the change.
    ScopedEnv(const char *name, std::optional<QByteArray> value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        // qgetenv gives an empty array for an unset variable too, so had_ is needed to tell unset
        // from empty.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

TEST(DisplayChoice, TheEnvironmentAndQtsPlatformOptionAreRead)
{
    const ScopedEnv qpa("QT_QPA_PLATFORM", std::nullopt), wl("WAYLAND_DISPLAY", QByteArray("wayland-7")),
        type("XDG_SESSION_TYPE", QByteArray("wayland")), display("DISPLAY", QByteArray(":5"));
    char program[] = "tavimor", single[] = "-platform", dbl[] = "--platform", name[] = "wayland", other[] = "-style";
    // Position matters: "-platform" at index 0 expects false, and "wayland" after "-style" does
    // not count as a platform choice.
    const struct {
        std::vector<char *> argv;
        bool option;
    } rows[] = {
        {{program}, false},
        {{program, single, name}, true},
        {{program, dbl, name}, true},
        {{program, other, name}, false},
        {{single}, false}, // the program's own name
    };
    for (const auto &row : rows) {
        std::vector<char *> argv = row.argv;
        const platform::SessionEnvironment env = platform::currentSessionEnvironment(int(argv.size()), argv.data());
        EXPECT_EQ(env.qtPlatform, QByteArray());
        EXPECT_EQ(env.waylandDisplay, QByteArray("wayland-7"));
        EXPECT_EQ(env.sessionType, QByteArray("wayland"));
        EXPECT_EQ(env.x11Display, QByteArray(":5"));
        EXPECT_EQ(env.platformArgument, row.option);
    }
}

} // namespace

// This system's stand-ins for the system tools: the first installed candidate on PATH, started
// through the program starter with its fixed arguments; the folder opener for folders.
#include "platform/system_tools.h"
#include "runtime/error.h"
#include "support/doubles.h"
#include "support/fake_programs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using platform::SystemTool;
using platform::ToolCandidate;

namespace {

ToolCandidate candidate(const char *program, QStringList arguments = {}, QStringList needs = {})
{
    return {QString::fromLatin1(program), std::move(arguments), std::move(needs)};
}

// ---- The lookup --------------------------------------------------------------------------------

struct LookupRow {
    const char *name;
    // Files per folder of the search path, in its order: "folder/program", "!" before a file
    // that is not executable, "/" after a name that is a folder.
    QStringList files;
    // Folders joined into the search path, in this order. A file may sit in a folder left out
    // here, which is how a row shows that the folder is not looked in.
    QStringList searchFolders;
    // "folder/program" that wins, or empty for none.
    const char *winner;
};

TEST(SystemToolLookup, TheFirstCandidateThatIsInstalledWins)
{
    const std::vector<ToolCandidate> candidates = {candidate("first"), candidate("second"), candidate("third")};
    // Each row installs its files and expects one winner from the same three candidates. With
    // b/first and a/third on the path a, b, going candidate by candidate finds first in b before
    // third is tried; going folder by folder would stop at a/third. Folder order decides between
    // two files of one name, as in the row with second in both a and b.
    const LookupRow rows[] = {
        {"all installed: the first", {"a/first", "a/second", "a/third"}, {"a"}, "a/first"},
        {"the first missing: the second", {"a/second", "a/third"}, {"a"}, "a/second"},
        {"only the last", {"a/third"}, {"a"}, "a/third"},
        {"candidate order beats folder order", {"a/third", "b/first"}, {"a", "b"}, "b/first"},
        {"the same name twice: the earlier folder", {"b/second", "a/second"}, {"a", "b"}, "a/second"},
        {"a file without execute permission is skipped", {"!a/first", "a/second"}, {"a"}, "a/second"},
        {"a folder of the name is skipped", {"a/first/", "a/second"}, {"a"}, "a/second"},
        {"a folder not on the search path is not looked in", {"b/first", "a/second"}, {"a"}, "a/second"},
        {"none installed", {"a/other"}, {"a"}, ""},
        {"empty search path", {"a/first"}, {}, ""},
    };
    for (const LookupRow &row : rows) {
        SCOPED_TRACE(row.name);
        FakePrograms fakes;
        for (QString f : row.files) {
            const bool executable = !f.startsWith(QLatin1Char('!'));
            if (!executable) f.remove(0, 1);
            // The name is the second part between slashes, so a closing slash drops out of it:
            // "a/first/" gives a and first. The check for that slash has to look at f itself,
            // where it is still present.
            const QString folder = f.section(QLatin1Char('/'), 0, 0), program = f.section(QLatin1Char('/'), 1, 1);
            if (f.endsWith(QLatin1Char('/')))
                QDir().mkpath(fakes.folder(folder) + QLatin1Char('/') + program);
            else
                fakes.add(folder, program, executable);
        }
        const auto found = platform::firstInstalled(candidates, fakes.searchPath(row.searchFolders));
        if (!*row.winner) {
            // The streamed text is evaluated only when the expectation fails, which is when found
            // holds a value, so the dereference does not touch an empty optional.
            EXPECT_FALSE(found.has_value()) << found->program.toStdString();
            continue;
        }
        ASSERT_TRUE(found.has_value());
        const QString winner = QString::fromLatin1(row.winner);
        // The full path is compared, not the name alone: "b/second" must come out in the path of
        // b, which a hit on a/second would not match.
        EXPECT_EQ(found->program, fakes.folder(winner.section(QLatin1Char('/'), 0, 0)) + QLatin1Char('/') + winner.section(QLatin1Char('/'), 1));
    }
}

// A terminal running a command stands in only where that command is installed too.
TEST(SystemToolLookup, ACandidateCountsOnlyWithEverythingItNeeds)
{
    // The command appears twice because the lists do different work: the arguments are what the
    // terminal is given, the needs are what the lookup must also find on the search path.
    const std::vector<ToolCandidate> candidates = {candidate("term", {QStringLiteral("-e"), QStringLiteral("tui")}, {QStringLiteral("tui")}),
                                                   candidate("gui")};
    FakePrograms fakes;
    fakes.add(QStringLiteral("a"), QStringLiteral("term"));
    fakes.add(QStringLiteral("a"), QStringLiteral("gui"));
    // term is installed and comes first, but tui is not there yet, so the lookup has to pass over
    // it and go on to gui.
    auto found = platform::firstInstalled(candidates, fakes.searchPath({QStringLiteral("a")}));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->program, fakes.folder(QStringLiteral("a")) + QStringLiteral("/gui"));
    EXPECT_TRUE(found->arguments.isEmpty());

    // The command in another folder of the search path counts.
    fakes.add(QStringLiteral("b"), QStringLiteral("tui"));
    found = platform::firstInstalled(candidates, fakes.searchPath({QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_TRUE(found.has_value());
    // Adding tui and its folder turns the result round, although gui is still installed. The
    // program and what it needs may lie in different folders: term in a, tui in b.
    EXPECT_EQ(found->program, fakes.folder(QStringLiteral("a")) + QStringLiteral("/term"));
    EXPECT_EQ(found->arguments, (QStringList{QStringLiteral("-e"), QStringLiteral("tui")}));
}

// ---- Starting a tool ---------------------------------------------------------------------------

class SystemTools : public ::testing::Test {
protected:
    SystemTools() { platform.starter.allExist = true; }
    // Shares its name with the namespace. platform.starter means this member, while
    // platform::startTool still reaches the namespace, because the lookup of a name before ::
    // passes over objects.
    doubles::Platform platform;
    FakePrograms fakes;
    QString bin() const { return fakes.folder(QStringLiteral("bin")); }
    QString fake(const char *program) const { return bin() + QLatin1Char('/') + QString::fromLatin1(program); }
};

// No shell comes between: the program found is the one started, and each fixed argument reaches
// the starter as one argument, blanks, semicolons and quotes untouched.
TEST_F(SystemTools, TheFoundProgramIsStartedWithItsArgumentsWholeAndTheWindowStyle)
{
    fakes.add(QStringLiteral("bin"), QStringLiteral("tool"));
    // startTool takes no search path, so the folder reaches it through this object, which has to
    // live until the last start of the test.
    const ScopedPath path(bin());
    // The third argument is an empty string. The lists are compared whole further down, so it must
    // arrive as an argument of its own and not be dropped.
    const QStringList arguments = {QStringLiteral("two words; rm -rf ~"), QStringLiteral("\"quoted\" $HOME"), QString()};
    const platform::ToolEntry entry{SystemTool::Calculator, {candidate("missing"), {QStringLiteral("tool"), arguments, {}}}};
    for (int style : {platform::vbNormalFocus, platform::vbMaximizedFocus}) {
        SCOPED_TRACE(style);
        platform.starter.calls.clear();
        platform::startTool(entry, style);
        ASSERT_EQ(platform.starter.calls.size(), 1u);
        EXPECT_EQ(platform.starter.calls[0].path, fake("tool"));
        EXPECT_EQ(platform.starter.calls[0].arguments, arguments);
        EXPECT_EQ(platform.starter.calls[0].style, style);
    }
    EXPECT_TRUE(platform.folders.opened.isEmpty());
}

// The program's own table, for every tool but Explorer: nothing installed is error 53 with nothing
// started; what the starter throws reaches the caller.
TEST_F(SystemTools, AToolWithNoCandidateInstalledIsFileNotFound)
{
    fakes.add(QStringLiteral("bin"), QStringLiteral("unrelated"));
    const ScopedPath path(bin());
    for (const platform::ToolEntry &e : platform::systemToolTable()) {
        // Such an entry opens a folder instead of starting a program, so with nothing installed it
        // would give no error.
        if (e.opensHomeFolder) continue;
        SCOPED_TRACE(int(e.tool));
        try {
            platform::startSystemTool(e.tool, platform::vbNormalFocus);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error &err) {
            EXPECT_EQ(err.number(), rt::err::FileNotFound);
            EXPECT_EQ(err.description(), QStringLiteral("File not found"));
        }
    }
    EXPECT_TRUE(platform.starter.calls.empty());

    // From here the lookup succeeds, since xcalc is one of the calculator's candidates, and the
    // failure comes from the starter.
    fakes.add(QStringLiteral("bin"), QStringLiteral("xcalc"));
    platform.starter.allExist = false; // the double then fails every start with 53
    try {
        platform::startSystemTool(SystemTool::Calculator, platform::vbNormalFocus);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error &err) {
        EXPECT_EQ(err.number(), rt::err::FileNotFound);
    }
    // Both failures carry the number 53; the recorded call is what tells this one, where the
    // starter was reached, from the one above.
    ASSERT_EQ(platform.starter.calls.size(), 1u);
    EXPECT_EQ(platform.starter.calls[0].path, fake("xcalc"));
}

struct TableRow {
    SystemTool tool;
    QStringList installed;
    const char *program; // started, from the fake folder
    QStringList arguments;
};

// Where the program's table takes the user: a desktop's own tool before a generic one, the fixed
// arguments that pick a settings page or a medium, and a terminal only with its command.
TEST_F(SystemTools, TheTablePrefersTheDesktopsToolsAndPassesTheirFixedArguments)
{
    // Several rows name the generic tool first, so that the table's order must decide. For the IP
    // address, the terminal, nmtui and nm-connection-editor together give nm-connection-editor;
    // without it the terminal is started with -e nmtui. The editor and the prompt see the same two
    // programs, yet the prompt starts the terminal with no arguments.
    const TableRow rows[] = {
        {SystemTool::Calculator, {"xcalc", "gnome-calculator"}, "gnome-calculator", {}},
        {SystemTool::Calculator, {"xcalc", "kcalc"}, "kcalc", {}},
        {SystemTool::Calculator, {"xcalc"}, "xcalc", {}},
        {SystemTool::Volume, {"pavucontrol", "gnome-control-center"}, "pavucontrol", {}},
        {SystemTool::Volume, {"gnome-control-center"}, "gnome-control-center", {"sound"}},
        {SystemTool::Volume, {"systemsettings"}, "systemsettings", {"kcm_pulseaudio"}},
        {SystemTool::IpAddress, {"x-terminal-emulator", "nmtui", "nm-connection-editor"}, "nm-connection-editor", {}},
        {SystemTool::IpAddress, {"x-terminal-emulator", "nmtui"}, "x-terminal-emulator", {"-e", "nmtui"}},
        {SystemTool::IpAddress, {"gnome-control-center"}, "gnome-control-center", {"network"}},
        {SystemTool::DosEditor, {"x-terminal-emulator", "editor"}, "x-terminal-emulator", {"-e", "editor"}},
        {SystemTool::DosPrompt, {"x-terminal-emulator", "editor"}, "x-terminal-emulator", {}},
        {SystemTool::ControlPanel, {"xfce4-settings-manager"}, "xfce4-settings-manager", {}},
        {SystemTool::ControlPanel, {"lxqt-config"}, "lxqt-config", {}},
        {SystemTool::Registry, {"dconf-editor"}, "dconf-editor", {}},
        {SystemTool::CdPlayer, {"vlc"}, "vlc", {"cdda://"}},
    };
    for (const TableRow &row : rows) {
        SCOPED_TRACE(row.program);
        // New programs for each row, or a better candidate left from an earlier row would win. The
        // path object is declared after them and so is destroyed before them.
        FakePrograms only;
        only.addAll(QStringLiteral("bin"), row.installed);
        const ScopedPath path(only.folder(QStringLiteral("bin")));
        platform.starter.calls.clear();
        platform::startSystemTool(row.tool, platform::vbNormalFocus);
        ASSERT_EQ(platform.starter.calls.size(), 1u);
        EXPECT_EQ(platform.starter.calls[0].path, only.folder(QStringLiteral("bin")) + QLatin1Char('/') + QString::fromLatin1(row.program));
        EXPECT_EQ(platform.starter.calls[0].arguments, row.arguments);
    }
    // A terminal alone is no editor.
    FakePrograms terminal;
    terminal.add(QStringLiteral("bin"), QStringLiteral("x-terminal-emulator"));
    const ScopedPath path(terminal.folder(QStringLiteral("bin")));
    EXPECT_THROW(platform::startSystemTool(SystemTool::DosEditor, platform::vbMaximizedFocus), rt::Error);
}

// ---- Folders -----------------------------------------------------------------------------------

class Folders : public SystemTools {
protected:
    Folders() : oldCurrent_(QDir::currentPath()) {}
    // The body runs before the members are destroyed, so the process has left the temporary folder
    // by the time QTemporaryDir removes it.
    ~Folders() override { QDir::setCurrent(oldCurrent_); }
    QTemporaryDir tree;
    QString oldCurrent_;
};

TEST_F(Folders, AFolderOpensWholeAndAnEmptyOneIsTheHomeFolder)
{
    const QString odd = tree.filePath(QStringLiteral("My Files; rm -rf ~ \"x\""));
    ASSERT_TRUE(QDir().mkpath(odd));
    ASSERT_TRUE(QDir().mkpath(tree.filePath(QStringLiteral("rel dir"))));
    // The relative row is resolved against the current folder, and the opener must be handed the
    // absolute path: "rel dir" becomes the tree's path followed by /rel dir.
    QDir::setCurrent(tree.path());
    const struct {
        QString folder, opened;
    } rows[] = {
        {odd, odd},
        {QString(), QDir::homePath()},
        {QStringLiteral("rel dir"), tree.filePath(QStringLiteral("rel dir"))},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.folder.toStdString());
        platform.folders.opened.clear();
        platform::openFolder(row.folder);
        EXPECT_EQ(platform.folders.opened, QStringList{row.opened});
    }
    // Explorer's launcher: the home folder, nothing started.
    platform.folders.opened.clear();
    platform::startSystemTool(SystemTool::Explorer, platform::vbMaximizedFocus);
    EXPECT_EQ(platform.folders.opened, QStringList{QDir::homePath()});
    EXPECT_TRUE(platform.starter.calls.empty());
}

TEST_F(Folders, NoFolderIsPathNotFoundAndTheOpenersFailureReachesTheCaller)
{
    // This path exists but is a file, so a check for mere existence would let it through.
    const QString file = fakes.add(QStringLiteral("bin"), QStringLiteral("plain"), false);
    // Makes the relative DIR1 point into the empty temporary folder, whatever folder the tests
    // were started from.
    QDir::setCurrent(tree.path());
    for (const QString &folder : {QStringLiteral("DIR1"), tree.filePath(QStringLiteral("gone")), file}) {
        SCOPED_TRACE(folder.toStdString());
        try {
            platform::openFolder(folder);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error &e) {
            EXPECT_EQ(e.number(), rt::err::PathNotFound);
            EXPECT_EQ(e.description(), QStringLiteral("Path not found"));
        }
    }
    EXPECT_TRUE(platform.folders.opened.isEmpty());

    // FileNotFound is used because openFolder's own error is PathNotFound: the number then shows
    // whose error arrived. The folder opened below does exist, so the opener is reached.
    platform.folders.failWith = rt::Error(rt::err::FileNotFound);
    try {
        platform::openFolder(tree.path());
        ADD_FAILURE() << "no error";
    } catch (const rt::Error &e) {
        EXPECT_EQ(e.number(), rt::err::FileNotFound);
    }
}

} // namespace

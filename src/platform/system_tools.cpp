#include "platform/system_tools.h"

#include "platform/services.h"
#include "runtime/error.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

ToolCandidate run(const char *program, QStringList arguments = {}) { return {QString::fromLatin1(program), std::move(arguments), {}}; }

// A text-mode program in the user's terminal. Debian's x-terminal-emulator alternative is set by
// every terminal of the common desktops (gnome-terminal, konsole, xfce4-terminal, mate-terminal,
// qterminal, xterm), and each of them takes -e with the command to run.
ToolCandidate inTerminal(const char *command)
{
    return {QStringLiteral("x-terminal-emulator"), {QStringLiteral("-e"), QString::fromLatin1(command)}, {QString::fromLatin1(command)}};
}

} // namespace

// The stand-ins, in the order they are tried. A tool of one of Debian's common desktops (GNOME, KDE
// Plasma, Xfce, MATE, LXQt) or a desktop-neutral one; where a desktop has none of its own, the
// generic one serves. The launchers' window style (normal or maximised) cannot be handed to these
// programs: on X11 a started program maps and sizes its own window, and none of the common
// arguments asks for a maximised one.
const std::vector<ToolEntry> &systemToolTable()
{
    static const std::vector<ToolEntry> table = {
        // The settings database of the desktop.
        {SystemTool::Registry, {run("dconf-editor")}},
        {SystemTool::DosPrompt, {run("x-terminal-emulator")}},
        // The network connections with their addresses.
        {SystemTool::IpAddress,
         {run("nm-connection-editor"), run("gnome-control-center", {QStringLiteral("network")}),
          run("systemsettings", {QStringLiteral("kcm_networkmanagement")}), inTerminal("nmtui")}},
        {SystemTool::Volume,
         {run("pavucontrol"), run("pavucontrol-qt"), run("mate-volume-control"), run("gnome-control-center", {QStringLiteral("sound")}),
          run("systemsettings", {QStringLiteral("kcm_pulseaudio")})}},
        {SystemTool::ControlPanel,
         {run("gnome-control-center"), run("systemsettings"), run("xfce4-settings-manager"), run("mate-control-center"),
          run("lxqt-config")}},
        {SystemTool::Explorer, {}, true},
        // Debian's editor alternative (nano, vim, ...) in a terminal.
        {SystemTool::DosEditor, {inTerminal("editor")}},
        {SystemTool::Calculator,
         {run("gnome-calculator"), run("kcalc"), run("galculator"), run("mate-calc"), run("qalculate-gtk"), run("xcalc")}},
        // No desktop ships a CD player of its own any more: GNOME's CD tool, or a media player on
        // the audio CD.
        {SystemTool::CdPlayer, {run("sound-juicer"), run("vlc", {QStringLiteral("cdda://")})}},
    };
    return table;
}

const ToolEntry &systemTool(SystemTool tool)
{
    const auto &table = systemToolTable();
    const auto it = std::find_if(table.begin(), table.end(), [tool](const ToolEntry &e) { return e.tool == tool; });
    if (it == table.end()) throw std::logic_error("system tool missing from the table");
    return *it;
}

namespace {

// The executable file `name` in the first folder of the search path that holds one; empty if none.
QString findExecutable(const QString &name, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QFileInfo fi(QDir(folder), name);
        if (fi.isFile() && fi.isExecutable()) return fi.absoluteFilePath();
    }
    return {};
}

} // namespace

std::optional<ToolCommand> firstInstalled(const std::vector<ToolCandidate> &candidates, const QString &searchPath)
{
    const QStringList folders = searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const ToolCandidate &c : candidates) {
        const QString program = findExecutable(c.program, folders);
        if (program.isEmpty()) continue;
        const bool complete = std::all_of(c.needs.begin(), c.needs.end(), [&](const QString &n) { return !findExecutable(n, folders).isEmpty(); });
        if (complete) return ToolCommand{program, c.arguments};
    }
    return std::nullopt;
}

void startSystemTool(SystemTool tool, int windowStyle) { startTool(systemTool(tool), windowStyle); }

void startTool(const ToolEntry &entry, int windowStyle)
{
    if (entry.opensHomeFolder) {
        openFolder(QString());
        return;
    }
    const auto command = firstInstalled(entry.candidates, qEnvironmentVariable("PATH"));
    if (!command) throw rt::Error(rt::err::FileNotFound);
    starter().start(command->program, command->arguments, windowStyle);
}

void openFolder(const QString &folder)
{
    const QFileInfo fi(folder.isEmpty() ? QDir::homePath() : folder);
    if (!fi.isDir()) throw rt::Error(rt::err::PathNotFound);
    folders().open(fi.absoluteFilePath());
}

} // namespace platform

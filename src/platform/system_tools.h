#pragma once
// The system tools that the command page's launchers start and the folder slots' file manager, as
// this system has them. Each tool the program was written against stands for a short list of
// candidate programs with fixed arguments: the first one installed is started through the program
// starter (no shell, no argument taken from the user). The table lives in system_tools.cpp.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

enum class SystemTool { Registry, DosPrompt, IpAddress, Volume, ControlPanel, Explorer, DosEditor, Calculator, CdPlayer };

struct ToolCandidate {
    QString program;       // a program name, looked up in the folders of PATH
    QStringList arguments; // fixed
    QStringList needs;     // other programs it runs (a terminal's command): they must be found too
};

struct ToolEntry {
    SystemTool tool;
    std::vector<ToolCandidate> candidates;
    // Explorer: the user's home folder opens in the desktop's folder opener (openFolder) instead.
    bool opensHomeFolder = false;
};

// The program's table, one entry per tool.
const std::vector<ToolEntry> &systemToolTable();
const ToolEntry &systemTool(SystemTool tool);

struct ToolCommand {
    QString program; // absolute path of the executable found
    QStringList arguments;
};

// The first candidate that the folders of `searchPath` (PATH's form, folders joined by ':') hold
// as executable files, together with everything it needs. No value when there is none.
std::optional<ToolCommand> firstInstalled(const std::vector<ToolCandidate> &candidates, const QString &searchPath);

// Starts the entry's first installed candidate (found on the process's PATH) through the program
// starter with the window style, or opens the home folder for Explorer. Throws rt::Error 53 (File
// not found) when no candidate is installed, and whatever the starter or the folder opener throws.
void startTool(const ToolEntry &entry, int windowStyle);
// The same for the tool's entry of the program's table.
void startSystemTool(SystemTool tool, int windowStyle);

// Opens the folder in the user's file manager through the folder opener. An empty folder opens the
// user's home folder; a relative one is taken from the current folder. Throws rt::Error 76 (Path
// not found) when it is no folder, and whatever the folder opener throws.
void openFolder(const QString &folder);

} // namespace platform

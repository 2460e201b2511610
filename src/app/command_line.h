// The program's own command-line options, read before the toolkit starts so
// that --help and --version need no display. Everything else on the command
// line is left to Qt (-platform, -style, ...).
#pragma once

#include <filesystem>
#include <string>

namespace vestara::app {

struct CommandLine {
  bool help = false;     ///< --help, -h: print the usage and end
  bool version = false;  ///< --version: print the version and end
  bool desktop = false;  ///< --desktop: work in the user's data folder
};

/// Picks out this program's options; anything else is ignored here.
CommandLine readCommandLine(int argc, const char* const* argv);

/// The text --help prints.
std::string usageText();

/// Where the program keeps its files when started from the desktop's menu:
/// `$XDG_DATA_HOME/vestara`, or `~/.local/share/vestara` when XDG_DATA_HOME is
/// unset, empty or not absolute. Empty when no home folder is known.
std::filesystem::path desktopDataFolder();

/// Makes desktopDataFolder() the current directory, creating it (readable by
/// its owner only) on first use. The folder holds the records file: one
/// that others may read, enter or write is made 0700, and `note` (when
/// given) then says so in one line. On failure `reason` says why in one line.
bool enterDesktopDataFolder(std::string& reason, std::string* note = nullptr);

}  // namespace vestara::app

/*
 * Reads the program's own flags from argv and prepares the folder that --desktop works in.
 * readCommandLine only sets flags and ignores every other argument. desktopDataFolder finds the
 * folder from XDG_DATA_HOME, then HOME, then the password database. enterDesktopDataFolder creates
 * that folder, limits it to its owner and makes it the current directory, and puts any failure in
 * reason.
 */
#include "app/command_line.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace vestara::app {

CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine options;
  // Scanning stops at "--", so "vestara -- --help" sets no flag; repeated or unknown arguments do
  // nothing.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") options.help = true;
    if (arg == "--version") options.version = true;
    if (arg == "--desktop") options.desktop = true;
  }
  return options;
}

std::string usageText() {
  return "Usage: vestara [--desktop] [Qt options]\n"
         "       vestara --help | --version\n"
         "\n"
         "Computes municipal employees' personnel decrees. The base data are kept in\n"
         "info.ini in the current directory.\n"
         "\n"
         "Options:\n"
         "  --desktop   use $XDG_DATA_HOME/vestara (default ~/.local/share/vestara) as the\n"
         "              current directory, creating it; the menu entry starts this way\n"
         "  -h, --help  print this text and exit\n"
         "  --version   print the version and exit\n"
         "\n"
         "Exit status: 0 when the main window is closed, 1 when the data folder of\n"
         "--desktop cannot be made or entered.\n";
}

std::filesystem::path desktopDataFolder() {
  // Relative values are invalid in the XDG base-directory scheme and ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // An empty or relative XDG_DATA_HOME fails the '/' test and falls through to HOME.
  if (dataHome != nullptr && dataHome[0] == '/') return std::filesystem::path(dataHome) / "vestara";
  const char* home = std::getenv("HOME");
  // When HOME is unset or relative, the home comes from the password entry of the real user id.
  if (home == nullptr || home[0] != '/') {
    const passwd* entry = ::getpwuid(::getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  // An empty path tells enterDesktopDataFolder that no home folder is known.
  if (home == nullptr || home[0] != '/') return {};
  return std::filesystem::path(home) / ".local" / "share" / "vestara";
}

bool enterDesktopDataFolder(std::string& reason, std::string* note) {
  const std::filesystem::path folder = desktopDataFolder();
  if (folder.empty()) {
    reason = "no home folder is known (HOME is not set)";
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  // create_directory returns true only when this call made the folder, so only a new folder gets
  // owner_all here; an existing one is checked below.
  if (!error && std::filesystem::create_directory(folder, error)) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  }
  if (!error) {
    // The records file lives here: the folder is the owner's alone.
    struct stat info {};
    // Any group or other bit triggers the change: mode 0755 keeps only its 07700 bits and becomes
    // 0700.
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 077) != 0) {
      if (::chmod(folder.c_str(), info.st_mode & 07700) != 0) {
        error = std::error_code(errno, std::generic_category());
      } else if (note != nullptr) {
        char was[8];
        // The 07777 mask keeps at most four octal digits, which fit in was together with the
        // terminating NUL.
        std::snprintf(was, sizeof was, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        *note = folder.string() + ": others could reach the records there (mode " + was + "); made 0700";
      }
    }
  }
  // The folder is entered only if every earlier step succeeded; error carries the first failure
  // into reason.
  if (!error) std::filesystem::current_path(folder, error);
  if (error) {
    reason = folder.string() + ": " + error.message();
    return false;
  }
  return true;
}

}  // namespace vestara::app

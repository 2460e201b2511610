// Files and programs for the tests that work on disk: a temporary folder
// removed with everything in it, whole files read and written as bytes, a
// shell command's exit status or its output, and a results line split into
// its cells.
// Plain C++ and POSIX, no test framework: a GoogleTest fixture derives from
// ::testing::Test and from TempFolder.
#pragma once

#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vestara::tests {

/// The file's bytes as they are; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Makes or replaces the file with exactly these bytes.
inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

/// Runs the command with /bin/sh: what it writes on standard output (empty
/// when the shell could not start).
inline std::string commandOutput(const std::string& command) {
  std::string out;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
  if (!pipe) return out;
  char buf[4096];
  while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
  return out;
}

/// Runs the command with /bin/sh: its exit status, or -1 when it did not
/// exit (killed by a signal, or the shell could not start).
inline int shellStatus(const std::string& command) {
  const int raw = std::system(command.c_str());
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// One line of results CSV: fields split at commas, "" inside quotes is one
/// quote. Enough for the results: quoted fields hold no line breaks there.
inline std::vector<std::string> splitCsvLine(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') cell += '"', ++i;
      else if (c == '"') quoted = false;
      else cell += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  out.push_back(cell);
  return out;
}

/// A new folder under the system's temporary one, named from `prefix`
/// ("vestara-batch" gives /tmp/vestara-batch-XXXXXX); removed, with all in
/// it, when the object goes. Paths given to its read, write and shell are
/// taken inside the folder when relative; an absolute path stays as it is.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) : dir(make(prefix)) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string read(const std::filesystem::path& p) const { return readFile(dir / p); }
  void write(const std::filesystem::path& p, const std::string& bytes) const { writeFile(dir / p, bytes); }
  /// The command run in the folder; its exit status as shellStatus gives it.
  int shell(const std::string& command) const { return shellStatus("cd '" + dir.string() + "' && " + command); }

  const std::filesystem::path dir;

 private:
  static std::filesystem::path make(const std::string& prefix) {
    const std::filesystem::path base = std::filesystem::absolute(std::filesystem::temp_directory_path());
    std::string tmpl = (base / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder " + tmpl + ": " + std::strerror(errno));
    }
    return tmpl;
  }
};

}  // namespace vestara::tests

// Writing a file so that a crash, a full disk or a kill in the middle never
// leaves it half written: every file the program writes goes through here.
//
// The bytes go to a new temporary file beside the target (created
// exclusively and without following links, mode 0600 whatever the umask:
// the files written hold employees' names and salaries), are
// synced to disk and then renamed over the target, and the folder is synced
// so that the rename itself lasts. A target is never truncated in place.
//
// - A link at the target's name stays a link: its target is replaced, or
//   created when the link dangles.
// - A target the user may not write is refused with the system's reason,
//   even though the rename would only need the folder's permission.
// - A replaced file keeps its permission bits (and, where the system allows,
//   its owner); a new one is 0600, or, for a file that holds no one's data
//   (info.ini), what a plain create gives.
// - An existing target that is not a regular file (a character device such
//   as a terminal, a FIFO, a socket) cannot be replaced without destroying
//   it: it is written in place instead.
// - A run that must not show its files before it has stored its decrees
//   finishes each writer (the bytes on disk under the temporary name) and
//   commits them all once it has stored them.
// - The temporary files that exist at any moment are listed, so that a
//   program ended by a signal can remove them before it exits.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "files/result.h"

namespace vestara::files {

/// The write(2) a save calls; replaceable to simulate a failing disk.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);

struct SafeFileOptions {
  /// An existing target that is not a regular file is written in place;
  /// false: it is refused ("Not a regular file").
  bool writeOtherFilesInPlace = true;
  /// Null: the system's write(2).
  WriteFunction write = nullptr;
  /// A new file is readable by its owner only (0600, whatever the umask);
  /// false: 0666 less the umask, as a plain create.
  bool privateFile = true;
  /// The random part of a temporary file's name; null: random bytes.
  /// Replaceable so a test can plant something at the name first.
  std::string (*tempSuffix)() = nullptr;
  /// The new file readable and writable by its owner only (0600), whatever
  /// the umask or the replaced file's bits: for files of employees' data.
  bool ownerOnly = false;
  /// False: a link at the target's name is never followed, and anything
  /// there but a regular file is refused; the rename replaces only the name
  /// itself (for files written into a folder others may write into).
  bool followLinks = true;
};

/// Makes the folder `path` and those above it that are missing, each made
/// 0700 whatever the umask (a folder that holds employees' files); folders
/// already there are left as they are. Fails with the system's reason, or
/// when `path` is there and no folder.
Status makePrivateFolders(const std::filesystem::path& path);

/// Why a writer that does not follow links refused its target: the target's
/// name is a link, or something other than a regular file.
inline constexpr const char* kIsALink = "it is a link, which is never followed here";
inline constexpr const char* kNotARegularFile = "Not a regular file";

/// Replaces the file at `path` with `bytes` so that a reader sees the old file
/// or the new one, whole. An existing target that is not a regular file
/// (device, FIFO, socket) is written in place instead. A failure carries the
/// reason (the system's); the previous file is then left as it was.
Status writeFileSafely(const std::filesystem::path& path, std::string_view bytes);
Status writeFileSafely(const std::filesystem::path& path, std::string_view bytes,
                       const SafeFileOptions& options);

/// The same, streamed: open, write in pieces, commit. Destroying a writer that
/// was not committed removes its temporary file and leaves the target as it
/// was (a target written in place keeps what was written).
class SafeFileWriter {
 public:
  explicit SafeFileWriter(SafeFileOptions options = {});
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  /// Starts writing the file at `path`: checks the target and creates the
  /// temporary file (or opens a device, FIFO or socket for writing).
  Status open(const std::filesystem::path& path);
  /// Appends all of `bytes`, however few the system takes at a time.
  Status write(std::string_view bytes);
  /// Makes what was written whole on disk under the temporary name (a target
  /// written in place is closed), without replacing the target yet; a later
  /// `commit` only renames. A failure discards the temporary file.
  Status finish();
  /// Makes what was written the file at the path (finishing it first when
  /// `finish` was not called). The writer is closed afterwards, whether it
  /// succeeded or not.
  Status commit();

  /// The descriptor being written (-1 when closed), for a caller that writes
  /// through a stream of its own before the commit.
  int fd() const { return fd_; }
  /// True when the target is written in place rather than replaced.
  bool inPlace() const { return inPlace_; }
  /// The file the commit replaces or creates (links resolved).
  const std::filesystem::path& target() const { return target_; }

 private:
  void discard();

  SafeFileOptions options_;
  int fd_ = -1;
  bool inPlace_ = false;
  std::filesystem::path target_;  // links resolved: the name the rename replaces
  std::filesystem::path temp_;    // empty when none exists
  bool finished_ = false;         // written, synced and closed; not yet renamed
};

/// Which file a name leads to: its device and inode when it exists (links
/// followed), else its folder's device and inode and its own name (a link
/// that leads nowhere is followed to the name it would create). Two names
/// with one identity are one file, written or not.
struct FileIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  std::string name;     // empty when the file exists
  bool device = false;  // a character device (a terminal): written, never replaced
  bool operator==(const FileIdentity& o) const { return dev == o.dev && ino == o.ino && name == o.name; }
};

/// Nothing when neither the name nor its folder can be looked at.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

/// Whether the two names lead to the same file (one not made yet included).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

/// The temporary files and folders that exist at this moment, for a program
/// ended by a signal. The writers list theirs themselves; another temporary
/// file or folder (a workbook's building folder) is listed by its maker.
/// Thread-safe.
void holdTemporaryPath(const std::filesystem::path& path);
void releaseTemporaryPath(const std::filesystem::path& path);

/// While one exists, no temporary file is made, renamed or removed, and
/// `removeTemporaryPathsAndExit` waits: a run renaming its outputs into place
/// renames them all before a signal ends it.
class TemporaryPathsFrozen {
 public:
  TemporaryPathsFrozen();
  ~TemporaryPathsFrozen();
  TemporaryPathsFrozen(const TemporaryPathsFrozen&) = delete;
  TemporaryPathsFrozen& operator=(const TemporaryPathsFrozen&) = delete;
};

/// Removes every listed temporary file and folder and ends the process with
/// `status` at once (no destructors, no buffered output). For a thread that
/// received a signal; never from a signal handler itself.
[[noreturn]] void removeTemporaryPathsAndExit(int status);

}  // namespace vestara::files

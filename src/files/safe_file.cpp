#include "files/safe_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace vestara::files {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;
// Tries at a temporary name before giving up: each clash means a file of
// that random name was already there.
constexpr int kNameAttempts = 100;
// Of the target's name, this much goes into the temporary name; the rest of
// the 255 bytes a name may hold is for the dot, the random part and ".tmp".
constexpr std::size_t kKeptNameBytes = 200;

std::string systemReason(int error) { return std::strerror(error); }

const char* const kChanged = "The file changed while it was being saved";

std::string randomSuffix() {
  std::random_device device;
  const std::uint64_t bits = (std::uint64_t{device()} << 32) ^ device();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(12, '0');
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = kHex[(bits >> (4 * i)) & 0xF];
  return out;
}

// The leading part of a file name, never cutting a UTF-8 character in two.
std::string leadingBytes(std::string name, std::size_t most) {
  if (name.size() <= most) return name;
  std::size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  name.resize(cut);
  return name;
}

fs::path folderOf(const fs::path& file) {
  const fs::path dir = file.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

// A link's target, read as the link holds it; relative ones are taken from
// the link's folder.
std::optional<fs::path> readLink(const fs::path& link, int& error) {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size());
    if (n < 0) {
      error = errno;
      return std::nullopt;
    }
    if (static_cast<std::size_t>(n) < buf.size()) {
      buf.resize(static_cast<std::size_t>(n));
      break;
    }
    buf.resize(buf.size() * 2);
  }
  const fs::path target(buf);
  return target.is_absolute() ? target : link.parent_path() / target;
}

void syncFolder(const fs::path& dir) {
  // Makes the rename itself durable. A file system that cannot sync a folder
  // has nothing more to do.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// The temporary paths that exist now. Made once and never destroyed: a
// thread ending the process reads it while others may still run.
struct TemporaryPaths {
  std::recursive_mutex mutex;
  std::set<std::string> paths;
};

TemporaryPaths& temporaryPaths() {
  static TemporaryPaths* const paths = new TemporaryPaths;
  return *paths;
}

}  // namespace

void holdTemporaryPath(const fs::path& path) {
  TemporaryPaths& t = temporaryPaths();
  const std::lock_guard lock(t.mutex);
  t.paths.insert(path.string());
}

void releaseTemporaryPath(const fs::path& path) {
  TemporaryPaths& t = temporaryPaths();
  const std::lock_guard lock(t.mutex);
  t.paths.erase(path.string());
}

TemporaryPathsFrozen::TemporaryPathsFrozen() { temporaryPaths().mutex.lock(); }
TemporaryPathsFrozen::~TemporaryPathsFrozen() { temporaryPaths().mutex.unlock(); }

void removeTemporaryPathsAndExit(int status) {
  TemporaryPaths& t = temporaryPaths();
  // Held until the end: no writer makes, renames or removes a file meanwhile.
  t.mutex.lock();
  for (const std::string& p : t.paths) {
    std::error_code ec;
    fs::remove_all(p, ec);
  }
  ::_exit(status);
}

SafeFileWriter::SafeFileWriter(SafeFileOptions options) : options_(options) {
  if (options_.write == nullptr) options_.write = &::write;
  if (options_.tempSuffix == nullptr) options_.tempSuffix = &randomSuffix;
}

SafeFileWriter::~SafeFileWriter() { discard(); }

void SafeFileWriter::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) {
    TemporaryPaths& t = temporaryPaths();
    const std::lock_guard lock(t.mutex);
    ::unlink(temp_.c_str());
    t.paths.erase(temp_.string());
  }
  temp_.clear();
  inPlace_ = false;
  finished_ = false;
}

Status SafeFileWriter::open(const fs::path& path) {
  discard();
  struct stat st {};
  fs::path target = path;
  bool exists = false;
  if (!options_.followLinks) {
    // The name itself, never what a link there leads to.
    if (::lstat(path.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) return fail(kIsALink);
      if (S_ISDIR(st.st_mode)) return fail(systemReason(EISDIR));
      if (!S_ISREG(st.st_mode)) return fail(kNotARegularFile);
      if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        return fail(systemReason(errno));
      }
      exists = true;
    } else if (errno != ENOENT) {
      return fail(systemReason(errno));
    }
  } else if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(systemReason(EISDIR));
    if (!S_ISREG(st.st_mode)) {
      // Replacing a device or a FIFO would destroy it (the system's
      // /dev/null, for one): its reader gets the bytes instead. The open
      // follows links as they stand, /dev/stdout's included.
      if (!options_.writeOtherFilesInPlace) return fail(kNotARegularFile);
      const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) return fail(systemReason(errno));
      struct stat opened {};
      if (::fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode)) {
        ::close(fd);
        return fail(kChanged);
      }
      fd_ = fd;
      inPlace_ = true;
      target_ = path;
      return Status::success();
    }
    // A regular file, perhaps behind links: the file they lead to is replaced.
    std::error_code ec;
    target = fs::canonical(path, ec);
    if (ec) return fail(ec.message());
    struct stat real {};
    if (::lstat(target.c_str(), &real) != 0) return fail(systemReason(errno));
    if (!S_ISREG(real.st_mode) || real.st_dev != st.st_dev || real.st_ino != st.st_ino) {
      return fail(kChanged);
    }
    // The rename needs only the folder's permission; a file the user could
    // not overwrite must stay refused.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return fail(systemReason(errno));
    exists = true;
  } else if (errno == ENOENT) {
    // Nothing there, or a link that leads nowhere: the link keeps pointing
    // where it pointed, and its target is created.
    for (int hops = 0;; ++hops) {
      struct stat entry {};
      if (::lstat(target.c_str(), &entry) != 0) {
        if (errno == ENOENT) break;
        return fail(systemReason(errno));
      }
      if (!S_ISLNK(entry.st_mode)) return fail(kChanged);  // appeared meanwhile
      if (hops == kMaxLinks) return fail(systemReason(ELOOP));
      int error = 0;
      const auto next = readLink(target, error);
      if (!next) return fail(systemReason(error));
      target = *next;
    }
  } else {
    return fail(systemReason(errno));
  }

  const fs::path dir = folderOf(target);
  const std::string base = "." + leadingBytes(target.filename().string(), kKeptNameBytes) + ".";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path temp = dir / (base + options_.tempSuffix() + ".tmp");
    // O_EXCL with O_NOFOLLOW: a link planted at the name is never written
    // through; the name is simply taken and another is tried. Made and
    // listed at once, so that a signal finds every temporary file.
    TemporaryPaths& t = temporaryPaths();
    std::unique_lock lock(t.mutex);
    const int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW,
                          options_.privateFile ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail(systemReason(errno));
    }
    t.paths.insert(temp.string());
    lock.unlock();
    fd_ = fd;
    temp_ = temp;
    target_ = target;
    if (!exists && options_.privateFile && ::fchmod(fd, 0600) != 0) {
      const int error = errno;
      discard();
      return fail(systemReason(error));
    }
    if (exists) {
      // The replaced file's owner where the system lets us (as root), and
      // its permission bits (not set-user-ID and the like: they belonged to
      // the old contents).
      if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Not permitted: the new file is ours, as a plain create makes it.
      }
      if (::fchmod(fd, st.st_mode & 0777) != 0) {
        const int error = errno;
        discard();
        return fail(systemReason(error));
      }
    }
    if (options_.ownerOnly && ::fchmod(fd, 0600) != 0) {
      const int error = errno;
      discard();
      return fail(systemReason(error));
    }
    return Status::success();
  }
  return fail(systemReason(EEXIST));
}

Status SafeFileWriter::write(std::string_view bytes) {
  if (fd_ < 0) return fail(systemReason(EBADF));
  while (!bytes.empty()) {
    const ssize_t n = options_.write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(systemReason(errno));
    }
    if (n == 0) return fail(systemReason(ENOSPC));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Status::success();
}

Status SafeFileWriter::finish() {
  if (finished_) return Status::success();
  if (fd_ < 0) return fail(systemReason(EBADF));
  const int fd = fd_;
  fd_ = -1;
  if (inPlace_) {
    if (::close(fd) != 0) {
      const int error = errno;
      discard();
      return fail(systemReason(error));
    }
    finished_ = true;
    return Status::success();
  }
  int error = 0;
  if (::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    discard();
    return fail(systemReason(error));
  }
  finished_ = true;
  return Status::success();
}

Status SafeFileWriter::commit() {
  if (Status finished = finish(); !finished) return finished;
  finished_ = false;
  if (inPlace_) {
    inPlace_ = false;
    return Status::success();
  }
  {
    TemporaryPaths& t = temporaryPaths();
    const std::lock_guard lock(t.mutex);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      const int error = errno;
      discard();
      return fail(systemReason(error));
    }
    t.paths.erase(temp_.string());
  }
  temp_.clear();
  syncFolder(folderOf(target_));
  return Status::success();
}

Status makePrivateFolders(const fs::path& path) {
  if (path.empty()) return fail(systemReason(ENOENT));
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return fail(systemReason(ENOTDIR));
    return Status::success();
  }
  if (errno != ENOENT) return fail(systemReason(errno));
  const fs::path parent = path.parent_path();
  if (!parent.empty() && parent != path) {
    if (Status made = makePrivateFolders(parent); !made) return made;
  }
  if (::mkdir(path.c_str(), 0700) != 0) {
    if (errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Status::success();
    return fail(systemReason(errno));
  }
  // The umask may have taken bits away; it never adds any.
  if (::chmod(path.c_str(), 0700) != 0) return fail(systemReason(errno));
  return Status::success();
}

std::optional<FileIdentity> fileIdentity(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return FileIdentity{st.st_dev, st.st_ino, {}, S_ISCHR(st.st_mode)};
  if (errno != ENOENT) return std::nullopt;
  // Not there, or a link that leads nowhere: the name that writing would
  // create, in the folder that holds it.
  fs::path name = path;
  for (int hops = 0;; ++hops) {
    struct stat entry {};
    if (::lstat(name.c_str(), &entry) != 0) break;
    if (!S_ISLNK(entry.st_mode) || hops == kMaxLinks) return std::nullopt;
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink(name.c_str(), buf.data(), buf.size());
    if (n < 0 || static_cast<std::size_t>(n) == buf.size()) return std::nullopt;
    buf.resize(static_cast<std::size_t>(n));
    const fs::path next(buf);
    name = next.is_absolute() ? next : name.parent_path() / next;
  }
  const std::string file = name.filename().string();
  if (file.empty() || file == "." || file == "..") return std::nullopt;
  const fs::path folder = name.parent_path().empty() ? fs::path(".") : name.parent_path();
  if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino, file, false};
}

bool sameFile(const fs::path& a, const fs::path& b) {
  const auto first = fileIdentity(a);
  const auto second = fileIdentity(b);
  return first && second && *first == *second;
}

Status writeFileSafely(const fs::path& path, std::string_view bytes, const SafeFileOptions& options) {
  SafeFileWriter writer(options);
  if (Status opened = writer.open(path); !opened) return opened;
  if (Status written = writer.write(bytes); !written) return written;
  return writer.commit();
}

Status writeFileSafely(const fs::path& path, std::string_view bytes) {
  return writeFileSafely(path, bytes, SafeFileOptions{});
}

}  // namespace vestara::files

/*
 * Checks a run's output names against its inputs and its other outputs by file identity, and holds
 * outputs back until the run may replace its targets. `Staging::open` gives each output a stream:
 * a regular file, or a name not made yet, goes through a `SafeFileWriter` under a temporary name,
 * while standard output, FIFOs and devices are either handed out as they are or, when deferring,
 * buffered in a `tmpfile`. `prepare` must come before `publish`: it finishes every writer and
 * every part, and `publish` then commits them with signal removal held off and copies the buffered
 * streams out last.
 */
#include "outputs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "roster/roster.h"

namespace vestara::batch {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& p) { return roster::quotedForMessage(p.string()); }

std::string systemReason(int error) { return std::strerror(error); }

// Writes all of `bytes` to `fd`, however few the system takes at a time.
bool writeAll(int fd, const char* bytes, std::size_t size) {
  // A write that takes nothing while bytes remain is reported as ENOSPC, so the caller always has
  // a reason; EINTR simply retries.
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void addRecordsFile(std::vector<NamedFile>& files, const fs::path& db) {
  files.push_back({"the records file", db});
  // The companion names append a suffix to the whole name, e.g. "a.db" gives "a.db-journal" and
  // "a.db-wal".
  files.push_back({"the records file's journal", db.string() + "-journal"});
  files.push_back({"the records file's write-ahead log", db.string() + "-wal"});
}

void KnownFiles::add(const NamedFile& file) {
  // Names that cannot be identified, and devices, are never recorded, and `find` refuses them the
  // same way, so a terminal named twice is not a clash.
  if (auto id = identify(file.path); id && !id->device) files.emplace_back(*id, file);
}

const NamedFile* KnownFiles::find(const fs::path& path) const {
  const auto id = identify(path);
  if (!id || id->device) return nullptr;
  for (const auto& [known, file] : files) {
    if (known == *id) return &file;
  }
  return nullptr;
}

std::optional<std::string> findClash(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
  KnownFiles known;
  for (const NamedFile& in : inputs) known.add(in);
  // Each output is checked against the inputs and the earlier outputs, then added; if outputs X
  // and Y name one file, the message names Y's role first and X's second.
  for (const NamedFile& out : outputs) {
    if (const NamedFile* same = known.find(out.path)) {
      return out.role + " " + quoted(out.path) + " is the same file as " + same->role + " " + quoted(same->path) +
             "; nothing was written";
    }
    known.add(out);
  }
  return std::nullopt;
}

struct Staging::Entry {
  std::optional<fs::path> path;  // none: standard output
  std::unique_ptr<files::SafeFileWriter> writer;
  std::FILE* stream = nullptr;
  bool later = false;  // kept in an unnamed temporary file until `publish`

  ~Entry() {
    if (stream != nullptr) std::fclose(stream);
  }
  std::string name() const { return path ? quoted(*path) : std::string("standard output"); }
};

Staging::Staging(std::FILE* stdOut, bool deferOthers) : stdOut_(stdOut), deferOthers_(deferOthers) {}
Staging::~Staging() = default;

Result<std::FILE*> Staging::open(const std::optional<fs::path>& path) {
  auto entry = std::make_unique<Entry>();
  entry->path = path;
  struct stat st {};
  // A missing name fails `stat` and so counts as a file to write under a temporary name, as does a
  // directory; only standard output and existing non-regular, non-directory files are "other".
  const bool other = !path || (::stat(path->c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode));
  // Without deferral, standard output is returned directly and no entry is kept, so `prepare` and
  // `publish` never touch it.
  if (other && !path && !deferOthers_) return stdOut_;
  if (other && deferOthers_) {
    // Unnamed and private: nothing is left of it however the run ends.
    entry->stream = std::tmpfile();
    if (entry->stream == nullptr) return fail("cannot make a temporary file for " + entry->name() + ": " +
                                              systemReason(errno));
    entry->later = true;
  } else {
    entry->writer = std::make_unique<files::SafeFileWriter>();
    if (const vestara::Status opened = entry->writer->open(*path); !opened) {
      return fail("cannot create " + entry->name() + ": " + opened.reason());
    }
    // The stream owns a duplicate descriptor, so closing it in `prepare` leaves the writer's own
    // descriptor for `finish` and `commit`.
    const int fd = ::dup(entry->writer->fd());
    entry->stream = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (entry->stream == nullptr) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      return fail("cannot create " + entry->name() + ": " + systemReason(error));
    }
  }
  std::FILE* stream = entry->stream;
  entries_.push_back(std::move(entry));
  return stream;
}

void Staging::addPart(std::function<std::optional<std::string>()> prepare,
                      std::function<std::optional<std::string>()> publish) {
  parts_.emplace_back(std::move(prepare), std::move(publish));
}

std::optional<std::string> Staging::prepare() {
  for (const auto& e : entries_) {
    if (e->later) {
      // Buffered entries are only flushed here; they stay open for `publish` to read back.
      if (std::fflush(e->stream) != 0 || std::ferror(e->stream)) {
        return "cannot write " + e->name() + ": " + systemReason(errno);
      }
      continue;
    }
    // Clearing the stream first keeps the `Entry` destructor from closing it a second time.
    std::FILE* stream = std::exchange(e->stream, nullptr);
    if (stream != nullptr && std::fclose(stream) != 0) return "cannot write " + e->name() + ": " + systemReason(errno);
    if (const vestara::Status finished = e->writer->finish(); !finished) {
      return "cannot write " + e->name() + ": " + finished.reason();
    }
  }
  for (const auto& [prepare, publish] : parts_) {
    if (auto failure = prepare()) return failure;
  }
  return std::nullopt;
}

std::optional<std::string> Staging::publish(bool stored) {
  const std::string but = stored ? "the decrees were stored, but " : "";
  std::optional<std::string> failure;
  {
    // A signal now waits until every output is in place.
    const files::TemporaryPathsFrozen frozen;
    for (const auto& e : entries_) {
      if (e->later) continue;
      // Every output is still committed after a failure; only the first reason is kept.
      if (const vestara::Status committed = e->writer->commit(); !committed && !failure) {
        failure = but + "cannot write " + e->name() + ": " + committed.reason();
      }
    }
    for (const auto& [prepare, publish] : parts_) {
      if (auto f = publish(); f && !failure) failure = but + *f;
    }
  }
  // What waits for a reader (a FIFO, a pipe) goes last, when nothing is held.
  for (const auto& e : entries_) {
    if (!e->later) continue;
    // Reads the buffered output again from its start.
    std::rewind(e->stream);
    int fd = -1;
    if (e->path) {
      fd = ::open(e->path->c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } else {
      std::fflush(stdOut_);
      // Standard output's descriptor is borrowed, so only a descriptor opened here is closed
      // below.
      fd = ::fileno(stdOut_);
    }
    bool ok = fd >= 0;
    char buf[1 << 16];
    while (ok) {
      const std::size_t n = std::fread(buf, 1, sizeof buf, e->stream);
      if (n == 0) {
        if (std::ferror(e->stream)) ok = false;
        break;
      }
      ok = writeAll(fd, buf, n);
    }
    // errno is saved before `close` can overwrite the reason of a failed read or write.
    const int error = errno;
    if (e->path && fd >= 0 && ::close(fd) != 0 && ok) ok = false;
    if (!ok && !failure) failure = but + "cannot write " + e->name() + ": " + systemReason(error);
  }
  return failure;
}

}  // namespace vestara::batch

/*
 * Takes a copy of an open records file with SQLite's online backup. backupRecords refuses a target
 * that names the file or one of its companion files, then makes an owner-only temporary file
 * beside the target. copyInto fills that file page by page; it is then synced and renamed over the
 * target. Handle closes any connection a failing step leaves open, and a failure removes the
 * temporary and its journal, so the target keeps what it had.
 */
#include "store/backup.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vestara::store {

namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& p) { return "«" + p.string() + "»"; }

std::string systemReason(int error) { return std::generic_category().message(error); }

// The same file under another name (a link, "./", "..") counts as the file.
bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // equivalent matches links by file identity, but it sets an error and gives false when either
  // path does not exist yet, as a new target usually doesn't, so the names are compared too.
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec) && !ec;
}

class Handle {
 public:
  ~Handle() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
  }
  sqlite3** out() { return &db_; }
  sqlite3* get() const { return db_; }
  // sqlite3_open_v2 leaves the handle null only when it could not allocate one, hence the fallback
  // text.
  std::string message() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"; }
  bool close() {
    // The plain close fails while a statement or backup is unfinished; the handle is then kept for
    // the destructor's close_v2.
    const int rc = sqlite3_close(db_);
    if (rc == SQLITE_OK) db_ = nullptr;
    return rc == SQLITE_OK;
  }

 private:
  sqlite3* db_ = nullptr;
};

Status syncFile(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return fail(systemReason(errno));
  const bool ok = ::fsync(fd) == 0;
  // errno is taken before close, which may change it, so the reason given is fsync's.
  const int error = errno;
  ::close(fd);
  if (!ok) return fail(systemReason(error));
  return {};
}

// The copy into `temp`, a new empty file.
Status copyInto(const fs::path& from, const fs::path& temp) {
  Handle source;
  if (sqlite3_open_v2(from.c_str(), source.out(), SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    return fail("پرونده کارکنان " + quoted(from) + " باز نشد: " + source.message());
  }
  sqlite3_busy_timeout(source.get(), 5000);
  Handle copy;
  // Opened without CREATE: the empty file that mkstemp made must already be there.
  if (sqlite3_open_v2(temp.c_str(), copy.out(), SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    return fail("رونوشت ساخته نشد: " + copy.message());
  }
  sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
  if (backup == nullptr) return fail("رونوشت ساخته نشد: " + copy.message());
  // A step at a time, so a writer of the file is kept waiting only briefly;
  // a commit between steps starts the copy again from its first page.
  int rc;
  do {
    // 256 pages per step. Busy or locked waits 20 ms and tries again; the loop ends on SQLITE_DONE
    // or on any other code, which is then reported.
    rc = sqlite3_backup_step(backup, 256);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return fail("رونوشت ساخته نشد: " + std::string(sqlite3_errstr(rc)));
  // The copy stands alone: no write-ahead log beside it.
  if (sqlite3_exec(copy.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail("رونوشت ساخته نشد: " + copy.message());
  }
  if (!copy.close()) return fail("رونوشت بسته نشد: " + copy.message());
  return {};
}

}  // namespace

Status backupRecords(const fs::path& from, const fs::path& to) {
  if (to.empty() || to.filename().empty()) return fail("نام پرونده رونوشت داده نشده است.");
  // The empty suffix tests the file itself; for "a.db" the others test "a.db-wal", "a.db-shm" and
  // "a.db-journal".
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path own = from;
    own += suffix;
    if (sameFile(own, to)) {
      return fail("رونوشت نمی‌تواند روی خودِ پرونده کارکنان " + quoted(from) + " نوشته شود؛ نام دیگری برگزینید.");
    }
  }
  std::error_code ec;
  if (fs::exists(to, ec) && !fs::is_regular_file(to, ec)) return fail(quoted(to) + " پرونده معمولی نیست.");
  // The temporary goes in the target's own directory so the rename stays within one file system; a
  // bare name uses the current directory.
  const fs::path dir = to.has_parent_path() ? to.parent_path() : fs::path(".");
  // mkstemp replaces the six X's, so "out.db" gets a hidden sibling such as ".out.db.a1B2c3".
  std::string pattern = (dir / ("." + to.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());  // made 0600
  if (fd < 0) return fail("رونوشت در " + quoted(dir) + " ساخته نشد: " + systemReason(errno));
  ::close(fd);
  const fs::path temp = pattern;
  Status done = copyInto(from, temp);
  // The copy reaches the disk before the rename, so the target name is not moved onto unwritten
  // data.
  if (done) done = syncFile(temp, O_RDONLY);
  if (done && std::rename(temp.c_str(), to.c_str()) != 0) done = fail("رونوشت نوشته نشد: " + systemReason(errno));
  if (!done) {
    fs::remove(temp, ec);
    fs::path journal = temp;
    journal += "-journal";
    fs::remove(journal, ec);
    return done;
  }
  (void)syncFile(dir, O_RDONLY | O_DIRECTORY);  // the rename lasts
  return {};
}

}  // namespace vestara::store

#include "files/base_data.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/text.h"

namespace vestara::files {
namespace {

// A base-data file holds seven short numbers; anything this large is not
// one, and reading it whole would only stall the window.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

std::string systemReason(int error) { return std::strerror(error); }

std::string failure(const char* what, const std::filesystem::path& path, const std::string& reason) {
  return std::string(what) + " \"" + path.string() + "\". " + reason;
}

}  // namespace

DecodedFile decodeBaseData(std::string_view bytes) {
  DecodedFile out;
  std::string converted;
  std::string_view text = bytes;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    out.encoding = Encoding::Utf8Bom;
    text.remove_prefix(3);
  } else if (bytes.substr(0, 2) == "\xFF\xFE") {
    out.encoding = Encoding::Utf16LE;
    converted = utf16ToUtf8(bytes.substr(2), Endian::Little);
    text = converted;
  } else if (bytes.substr(0, 2) == "\xFE\xFF") {
    out.encoding = Encoding::Utf16BE;
    converted = utf16ToUtf8(bytes.substr(2), Endian::Big);
    text = converted;
  }

  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    out.lines.emplace_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) out.lines.emplace_back(text.substr(start));
  return out;
}

std::string encodeBaseData(const BaseDataLines& lines, Encoding encoding) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  std::string out;
  switch (encoding) {
    case Encoding::Plain: return text;
    case Encoding::Utf8Bom: out = "\xEF\xBB\xBF"; out.append(text); break;
    case Encoding::Utf16LE: out = "\xFF\xFE"; out.append(utf8ToUtf16(text, Endian::Little)); break;
    case Encoding::Utf16BE: out = "\xFE\xFF"; out.append(utf8ToUtf16(text, Endian::Big)); break;
  }
  return out;
}

std::filesystem::path baseDataPath() {
  std::error_code ec;
  auto dir = std::filesystem::current_path(ec);
  // A current directory that no longer exists: the relative name then fails
  // with the system's own reason when it is opened.
  if (ec) return "info.ini";
  return dir / "info.ini";
}

LoadResult loadBaseDataFile(const std::filesystem::path& path) {
  LoadResult result;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return result;  // Missing
    result.status = LoadResult::Status::Failed;
    result.error = failure("Cannot open file", path, systemReason(errno));
    return result;
  }
  if (S_ISDIR(st.st_mode)) return result;  // a folder is no file: Missing

  result.status = LoadResult::Status::Failed;
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.error = failure("Cannot open file", path, systemReason(errno));
    return result;
  }
  std::string bytes;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.error = failure("Cannot open file", path, "Not a regular file");
  } else if (st.st_size > kMaxFileSize) {
    result.error = failure("Cannot open file", path, "File too large");
  } else {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = failure("Cannot read file", path, systemReason(errno));
        break;
      }
      if (n == 0) break;
      bytes.append(buf, static_cast<std::size_t>(n));
      if (static_cast<off_t>(bytes.size()) > kMaxFileSize) {
        result.error = failure("Cannot open file", path, "File too large");
        break;
      }
    }
  }
  ::close(fd);
  if (!result.error.empty()) return result;

  result.file = decodeBaseData(bytes);
  result.status = result.file.lines.size() == 7 ? LoadResult::Status::Loaded
                                                 : LoadResult::Status::WrongLineCount;
  return result;
}

Status saveBaseDataFile(const std::filesystem::path& path, const BaseDataLines& lines, Encoding encoding,
                        WriteFunction write) {
  // A link named info.ini keeps pointing where it pointed: its target is
  // replaced. Anything but a regular file there is refused, as the load
  // refuses it.
  SafeFileOptions options;
  options.writeOtherFilesInPlace = false;
  options.write = write;
  options.privateFile = false;  // base data, no one's salary: as a plain create makes it
  if (Status written = writeFileSafely(path, encodeBaseData(lines, encoding), options); !written) {
    return fail(failure("Cannot create file", path, written.reason()));
  }
  return Status::success();
}

LoadResult BaseDataStore::load(const std::filesystem::path& path) {
  LoadResult result = loadBaseDataFile(path);
  lines_.clear();
  if (result.status == LoadResult::Status::Loaded ||
      result.status == LoadResult::Status::WrongLineCount) {
    lines_ = result.file.lines;
    encoding_ = result.file.encoding;
  }
  return result;
}

Status BaseDataStore::save(const std::filesystem::path& path, const BaseDataLines& lines,
                          WriteFunction write) {
  lines_.assign(lines.begin(), lines.end());
  return saveBaseDataFile(path, lines, encoding_, write);
}

}  // namespace vestara::files

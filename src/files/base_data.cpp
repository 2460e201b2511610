#include "files/base_data.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vestara::files {
namespace {

// A base-data file holds seven short numbers; anything this large is not
// one, and reading it whole would only stall the window.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  const std::size_t units = bytes.size() / 2;
  for (std::size_t u = 0; u < units; ++u) {
    const char16_t w = unit(2 * u);
    if (w >= 0xD800 && w <= 0xDBFF && u + 1 < units) {
      const char16_t w2 = unit(2 * (u + 1));
      if (w2 >= 0xDC00 && w2 <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((char32_t{w} - 0xD800) << 10) + (char32_t{w2} - 0xDC00));
        ++u;
        continue;
      }
    }
    appendUtf8(out, (w >= 0xD800 && w <= 0xDFFF) ? kReplacement : char32_t{w});
  }
  if (bytes.size() % 2 != 0) appendUtf8(out, kReplacement);  // a dangling half unit
  return out;
}

// Decodes one UTF-8 sequence at `i`; an invalid one yields U+FFFD for one byte.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto byte = [&](std::size_t k) { return char32_t{static_cast<unsigned char>(s[i + k])} & 0x3F; };
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
    const char32_t cp = (char32_t{b0} & 0x1F) << 6 | byte(1);
    i += 2;
    return cp;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
    const char32_t cp = (char32_t{b0} & 0x0F) << 12 | byte(1) << 6 | byte(2);
    if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
      i += 3;
      return cp;
    }
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    const char32_t cp = (char32_t{b0} & 0x07) << 18 | byte(1) << 12 | byte(2) << 6 | byte(3);
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      i += 4;
      return cp;
    }
  }
  ++i;
  return kReplacement;
}

std::string utf8ToUtf16(std::string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  auto put = [&](char16_t w) {
    const char hi = static_cast<char>(w >> 8);
    const char lo = static_cast<char>(w & 0xFF);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  };
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = nextCodePoint(text, i);
    if (cp >= 0x10000) {
      put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      put(static_cast<char16_t>(cp));
    }
  }
  return out;
}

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
    converted = utf16ToUtf8(bytes.substr(2), false);
    text = converted;
  } else if (bytes.substr(0, 2) == "\xFE\xFF") {
    out.encoding = Encoding::Utf16BE;
    converted = utf16ToUtf8(bytes.substr(2), true);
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
    case Encoding::Utf16LE: out = "\xFF\xFE"; out.append(utf8ToUtf16(text, false)); break;
    case Encoding::Utf16BE: out = "\xFE\xFF"; out.append(utf8ToUtf16(text, true)); break;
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

std::optional<std::string> saveBaseDataFile(const std::filesystem::path& path, const BaseDataLines& lines,
                                            Encoding encoding, WriteFunction write) {
  // A link named info.ini keeps pointing where it pointed: its target is
  // replaced. Anything but a regular file there is refused, as the load
  // refuses it.
  SafeFileOptions options;
  options.writeOtherFilesInPlace = false;
  options.write = write;
  if (auto reason = writeFileSafely(path, encodeBaseData(lines, encoding), options)) {
    return failure("Cannot create file", path, *reason);
  }
  return std::nullopt;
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

std::optional<std::string> BaseDataStore::save(const std::filesystem::path& path,
                                               const BaseDataLines& lines, WriteFunction write) {
  lines_.assign(lines.begin(), lines.end());
  return saveBaseDataFile(path, lines, encoding_, write);
}

}  // namespace vestara::files

#include "files/decode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "files/text.h"

namespace vestara::files {
namespace {

constexpr std::size_t kChunk = 1 << 16;
// A stream that cannot be read twice (a pipe) is held in memory up to this
// much while it is judged; a longer one goes to a temporary file.
constexpr std::size_t kJudgedOfAPipe = 1 << 20;

iconv_t handle(void* p) { return static_cast<iconv_t>(p); }

// Where a piece of the stream is read to. A thread's decoders share one,
// made once: a short roster's bytes are copied out of it rather than read
// into a fresh piece-sized buffer that would be cleared first.
char* readBuffer() {
  thread_local const std::unique_ptr<char[]> buf(new char[kChunk]);
  return buf.get();
}

bool isUtf8Name(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return name == "UTF-8" || name == "UTF8";
}

// Letters and marks of the Arabic script as Persian text holds them: the
// Arabic blocks and their presentation forms, and the joiners and direction
// marks typed between Persian words.
bool arabicScript(char32_t cp) {
  return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x0870 && cp <= 0x08FF) ||
         (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF) || (cp >= 0x200C && cp <= 0x200F);
}

std::string hexByte(unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("0x") + kHex[c >> 4] + kHex[c & 0xF];
}

// An unnamed file in the temporary folder, gone once closed.
std::FILE* unnamedTemporaryFile(int& error) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = (dir / "vestara-roster-XXXXXX").string();
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "w+b");
  if (f == nullptr) {
    error = errno;
    ::close(fd);
  }
  return f;
}

// Opening a converter looks its tables up and sets them up, which costs
// more than decoding a short roster. A thread keeps the converters its
// decoders are done with, by name, and gives each to one decoder at a time,
// reset to its initial state.
class Converters {
 public:
  ~Converters() {
    for (auto& [name, cd] : idle_) iconv_close(cd);
  }
  iconv_t take(const std::string& name) {
    if (const auto it = idle_.find(name); it != idle_.end()) {
      const iconv_t cd = it->second;
      idle_.erase(it);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      return cd;
    }
    return iconv_open("UTF-8", name.c_str());
  }
  void giveBack(const std::string& name, iconv_t cd) {
    if (idle_.size() >= kKept) {
      iconv_close(cd);
      return;
    }
    idle_.emplace(name, cd);
  }

 private:
  static constexpr std::size_t kKept = 4;
  std::multimap<std::string, iconv_t> idle_;
};

Converters& converters() {
  thread_local Converters c;
  return c;
}

}  // namespace

std::string strayByteReason(const StrayByte& stray, bool persian) {
  const std::string line = std::to_string(stray.line);
  const std::string offset = std::to_string(stray.offset);
  if (persian) {
    return "خط " + line + "، بایت " + offset + " پرونده (" + hexByte(stray.byte) +
           ") در متنی که جای دیگرش UTF-8 است UTF-8 نیست؛ چیزی خوانده نشد. فهرست را دوباره با UTF-8 ذخیره کنید.";
  }
  return "line " + line + ", byte " + offset + " of the file (" + hexByte(stray.byte) +
         ") is not UTF-8 in text that is UTF-8 elsewhere; nothing was read (save the roster as UTF-8 again, or "
         "name its encoding with --encoding)";
}

// What the bytes of a stream say about its encoding, gathered a piece at a
// time.
struct TextDecoder::Census {
  bool valid = true;
  std::uint64_t high = 0;    // bytes above 127
  std::uint64_t arabic = 0;  // of them, those of Arabic-script characters
  std::uint64_t line = 1;
  std::uint64_t seen = 0;    // bytes judged before `tail`
  std::optional<StrayByte> first;
  std::string tail;          // a character cut by the end of a piece

  void feed(std::string_view piece, bool last) {
    std::string joined;
    std::string_view s = piece;
    if (!tail.empty()) {
      joined = tail + std::string(piece);
      tail.clear();
      s = joined;
    }
    std::size_t i = 0;
    while (i < s.size()) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c < 0x80) {
        if (c == '\n') ++line;
        ++i;
        continue;
      }
      const std::size_t len = utf8Length(s, i);
      if (len == 0) {
        if (!last && s.size() - i < 4) {
          tail.assign(s.substr(i));
          break;
        }
        if (!first) first = StrayByte{line, seen + i + 1, c};
        valid = false;
        ++high;
        ++i;
        continue;
      }
      char32_t cp = 0;
      if (len == 2) cp = (char32_t(c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
      else if (len == 3) {
        cp = (char32_t(c & 0x0F) << 12) | (char32_t(static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
             (static_cast<unsigned char>(s[i + 2]) & 0x3F);
      }
      high += len;
      if (arabicScript(cp)) arabic += len;
      i += len;
    }
    seen += i;
  }

  /// Nine in ten bytes above 127 or more are Arabic-script UTF-8: UTF-8 text
  /// with stray bytes, not text in a code page.
  bool strayBytesInUtf8() const { return !valid && arabic * 10 >= high * 9; }
};

TextDecoder::TextDecoder(std::FILE* in, std::string encoding) : in_(in), encoding_(std::move(encoding)) {}

TextDecoder::~TextDecoder() {
  if (iconv_ != nullptr) converters().giveBack(encoding_, handle(iconv_));
  if (spool_ != nullptr) std::fclose(spool_);
}

bool TextDecoder::readRaw() {
  if (eof_) return false;
  char* buf = readBuffer();
  const std::size_t n = std::fread(buf, 1, kChunk, in_);
  raw_.append(buf, n);
  if (n == 0) {
    eof_ = true;
    if (std::ferror(in_)) error_ = "the roster could not be read";
    return false;
  }
  return true;
}

// A regular file is read to its end once to judge it, then from where it was.
bool TextDecoder::censusOfWholeFile(Census& census) {
  struct stat st {};
  const int fd = ::fileno(in_);
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const off_t start = ::ftello(in_);
  if (start < 0) return false;
  char* buf = readBuffer();
  for (;;) {
    const std::size_t n = std::fread(buf, 1, kChunk, in_);
    if (n == 0) break;
    census.feed(std::string_view(buf, n), false);
  }
  census.feed({}, true);
  if (std::ferror(in_)) {
    error_ = "the roster could not be read";
    return true;
  }
  std::clearerr(in_);
  if (::fseeko(in_, start, SEEK_SET) != 0) {
    error_ = "the roster could not be read";
  }
  return true;
}

// A stream that cannot be read twice (a pipe): what was read ahead and the
// rest go to an unnamed temporary file, judged on the way, and the text is
// then read from there.
bool TextDecoder::spoolPipe(Census& census) {
  int failure = 0;
  spool_ = unnamedTemporaryFile(failure);
  if (spool_ == nullptr) {
    error_ = std::string("cannot hold the roster while it is judged: ") + std::strerror(failure);
    return false;
  }
  const auto keep = [&](std::string_view bytes) {
    census.feed(bytes, false);
    return std::fwrite(bytes.data(), 1, bytes.size(), spool_) == bytes.size();
  };
  bool ok = keep(raw_);
  raw_.clear();
  char* buf = readBuffer();
  while (ok) {
    const std::size_t n = std::fread(buf, 1, kChunk, in_);
    if (n == 0) break;
    ok = keep(std::string_view(buf, n));
  }
  census.feed({}, true);
  if (std::ferror(in_)) {
    error_ = "the roster could not be read";
    return false;
  }
  if (!ok || std::fflush(spool_) != 0 || ::fseeko(spool_, 0, SEEK_SET) != 0) {
    error_ = std::string("cannot hold the roster while it is judged: ") + std::strerror(errno);
    return false;
  }
  in_ = spool_;
  eof_ = false;
  return true;
}

bool TextDecoder::start() {
  started_ = true;
  if (!encoding_.empty()) {
    if (isUtf8Name(encoding_)) return true;
    const iconv_t cd = converters().take(encoding_);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
      error_ = "unknown encoding \"" + encoding_ + "\"";
      return false;
    }
    iconv_ = cd;
    return true;
  }

  Census census;
  if (!censusOfWholeFile(census)) {
    while (raw_.size() < kJudgedOfAPipe && readRaw()) {
    }
    if (!error_.empty()) return false;
    if (eof_) {
      census.feed(raw_, true);
    } else if (!spoolPipe(census)) {
      return false;
    }
  }
  if (!error_.empty()) return false;
  while (raw_.size() < 3 && readRaw()) {
  }
  if (!error_.empty()) return false;
  const std::string_view head(raw_);
  std::string name;
  if (head.starts_with("\xFF\xFE")) {
    name = "UTF-16LE";
    raw_.erase(0, 2);
    consumed_ = 2;
  } else if (head.starts_with("\xFE\xFF")) {
    name = "UTF-16BE";
    raw_.erase(0, 2);
    consumed_ = 2;
  } else {
    // A byte-order mark says UTF-8 as surely as the bytes would.
    const bool marked = head.starts_with("\xEF\xBB\xBF");
    if (!census.valid && (marked || census.strayBytesInUtf8())) {
      stray_ = census.first;
      error_ = strayByteReason(*stray_, false);
      return false;
    }
    name = census.valid ? "UTF-8" : "WINDOWS-1256";
  }
  encoding_ = name;
  if (name == "UTF-8") return true;
  const iconv_t cd = converters().take(name);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    error_ = "this system cannot read " + name;
    return false;
  }
  iconv_ = cd;
  return true;
}

bool TextDecoder::next(std::string& out) {
  if (!error_.empty()) return false;
  if (!started_ && !start()) return false;
  if (raw_.empty() && !readRaw()) {
    return false;
  }
  const std::size_t had = out.size();
  if (iconv_ == nullptr) {
    out += raw_;
    consumed_ += raw_.size();
    raw_.clear();
    return true;
  }
  for (;;) {
    char* inPtr = raw_.data();
    std::size_t inLeft = raw_.size();
    const std::size_t at = out.size();
    out.resize(at + inLeft * 4 + 16);
    char* outPtr = out.data() + at;
    std::size_t outLeft = out.size() - at;
    const std::size_t r = iconv(handle(iconv_), &inPtr, &inLeft, &outPtr, &outLeft);
    const int failure = r == static_cast<std::size_t>(-1) ? errno : 0;
    out.resize(out.size() - outLeft);
    const std::size_t used = raw_.size() - inLeft;
    consumed_ += used;
    raw_.erase(0, used);
    if (failure == EILSEQ) {
      error_ = "byte " + std::to_string(consumed_ + 1) + " is not " + encoding_ + " text";
      return out.size() > had;  // the text before it first
    }
    if (failure == EINVAL) {
      // A character cut by the end of what was read: read on.
      if (readRaw()) continue;
      if (!error_.empty()) return false;
      error_ = "the file ends inside a " + encoding_ + " character";
      return false;
    }
    if (failure != 0 && failure != E2BIG) {
      error_ = std::strerror(failure);
      return false;
    }
    if (failure == E2BIG) continue;
    return true;
  }
}

}  // namespace vestara::files

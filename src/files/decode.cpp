#include "files/decode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <sys/stat.h>

#include "files/text.h"

namespace vestara::files {
namespace {

constexpr std::size_t kChunk = 1 << 16;
// A stream that cannot be read twice (a pipe) is judged by its first bytes.
constexpr std::size_t kJudgedOfAPipe = 1 << 20;

iconv_t handle(void* p) { return static_cast<iconv_t>(p); }

bool isUtf8Name(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return name == "UTF-8" || name == "UTF8";
}

// Whether `s` is valid UTF-8 where it ends: an incomplete character at its
// end is left in `tail` for the next piece unless `last`.
bool validPiece(std::string_view s, std::string& tail, bool last) {
  const std::size_t valid = validUtf8Prefix(s);
  if (valid == s.size()) {
    tail.clear();
    return true;
  }
  if (!last && s.size() - valid < 4) {
    tail.assign(s.substr(valid));
    return true;
  }
  return false;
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

TextDecoder::TextDecoder(std::FILE* in, std::string encoding) : in_(in), encoding_(std::move(encoding)) {}

TextDecoder::~TextDecoder() {
  if (iconv_ != nullptr) converters().giveBack(encoding_, handle(iconv_));
}

bool TextDecoder::readRaw() {
  if (eof_) return false;
  const std::size_t had = raw_.size();
  raw_.resize(had + kChunk);
  const std::size_t n = std::fread(raw_.data() + had, 1, kChunk, in_);
  raw_.resize(had + n);
  if (n == 0) {
    eof_ = true;
    if (std::ferror(in_)) error_ = "the roster could not be read";
    return false;
  }
  return true;
}

// A regular file is read to its end once to judge it, then from where it was.
bool TextDecoder::detectFromWholeFile(bool& valid) {
  struct stat st {};
  if (::fstat(::fileno(in_), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const off_t start = ::ftello(in_);
  if (start < 0) return false;
  std::string buf(kChunk, '\0');
  std::string tail;
  valid = true;
  for (;;) {
    const std::size_t n = std::fread(buf.data(), 1, buf.size(), in_);
    if (n == 0) break;
    const std::string piece = tail + std::string(buf.data(), n);
    if (!validPiece(piece, tail, false)) {
      valid = false;
      break;
    }
  }
  if (valid && !tail.empty()) valid = false;
  std::clearerr(in_);
  return ::fseeko(in_, start, SEEK_SET) == 0;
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

  bool valid = true;
  const bool judged = detectFromWholeFile(valid);
  while (raw_.size() < 3 && readRaw()) {
  }
  if (!error_.empty()) return false;
  const std::string_view head(raw_);
  std::string name;
  if (head.starts_with("\xEF\xBB\xBF")) {
    name = "UTF-8";
  } else if (head.starts_with("\xFF\xFE")) {
    name = "UTF-16LE";
    raw_.erase(0, 2);
    consumed_ = 2;
  } else if (head.starts_with("\xFE\xFF")) {
    name = "UTF-16BE";
    raw_.erase(0, 2);
    consumed_ = 2;
  } else {
    if (!judged) {
      while (raw_.size() < kJudgedOfAPipe && readRaw()) {
      }
      if (!error_.empty()) return false;
      std::string tail;
      valid = validPiece(raw_, tail, eof_);
    }
    name = valid ? "UTF-8" : "WINDOWS-1256";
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

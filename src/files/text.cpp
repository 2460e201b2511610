#include "files/text.h"

#include <algorithm>
#include <iterator>
#include <utf8.h>

namespace vestara::files {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The number of bytes the lead byte `c` announces; 0 for a byte that leads
// nothing (a continuation byte, or one no UTF-8 text holds). Whether the
// bytes that follow make a well-formed character is utfcpp's to judge.
std::size_t announcedLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;
}

// The code point of the well-formed character at `i`.
char32_t decodeAt(std::string_view s, std::size_t i) {
  auto it = s.begin() + static_cast<std::ptrdiff_t>(i);
  return utf8::unchecked::next(it);
}

bool isBlank(char32_t cp) { return cp <= 0x20 || cp == 0xA0 || cp == 0x202F; }

constexpr char32_t kZwnj = 0x200C;

bool isDirectionMark(char32_t cp) { return cp == 0x200E || cp == 0x200F || cp == 0x061C; }

// The folded form of a character that is neither a blank nor a mark; 0 when
// it stays as it is.
char32_t folded(char32_t cp) {
  if (cp >= 0x06F0 && cp <= 0x06F9) return U'0' + (cp - 0x06F0);
  if (cp >= 0x0660 && cp <= 0x0669) return U'0' + (cp - 0x0660);
  switch (cp) {
    case 0x066B: return U'.';
    case 0x064A:
    case 0x0649: return 0x06CC;
    case 0x0643: return 0x06A9;
    default: return 0;
  }
}

}  // namespace

std::size_t utf8Length(std::string_view s, std::size_t i) {
  const std::size_t len = announcedLength(static_cast<unsigned char>(s[i]));
  if (len == 0 || len > s.size() - i) return 0;
  const auto first = s.begin() + static_cast<std::ptrdiff_t>(i);
  return utf8::is_valid(first, first + static_cast<std::ptrdiff_t>(len)) ? len : 0;
}

bool validUtf8(std::string_view s) { return utf8::is_valid(s.begin(), s.end()); }

std::size_t validUtf8Prefix(std::string_view s) {
  return static_cast<std::size_t>(utf8::find_invalid(s.begin(), s.end()) - s.begin());
}

bool isTextCharacter(char32_t cp) {
  if (cp < 0x20) return cp == '\t';
  if (cp >= 0xFDD0 && cp <= 0xFDEF) return false;
  return (cp & 0xFFFE) != 0xFFFE;
}

bool holdsOnlyTextCharacters(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t') return false;
      ++i;
      continue;
    }
    const std::size_t len = utf8Length(text, i);
    if (len >= 3 && !isTextCharacter(decodeAt(text, i))) return false;
    i += std::max<std::size_t>(len, 1);
  }
  return true;
}

std::u32string codePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = utf8Length(s, i);
    out.push_back(len == 0 ? kReplacement : decodeAt(s, i));
    i += std::max<std::size_t>(len, 1);
  }
  return out;
}

std::string utf16ToUtf8(std::string_view bytes, Endian endian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t u = 0; u < units.size(); ++u) {
    const auto a = static_cast<unsigned char>(bytes[2 * u]);
    const auto b = static_cast<unsigned char>(bytes[2 * u + 1]);
    units[u] = static_cast<char16_t>(endian == Endian::Big ? (a << 8 | b) : (b << 8 | a));
  }
  // utfcpp refuses a lone surrogate outright; such a unit reads as U+FFFD so
  // the rest of the text still converts.
  auto high = [](char16_t w) { return w >= 0xD800 && w <= 0xDBFF; };
  auto low = [](char16_t w) { return w >= 0xDC00 && w <= 0xDFFF; };
  for (std::size_t u = 0; u < units.size(); ++u) {
    if (high(units[u]) && u + 1 < units.size() && low(units[u + 1])) {
      ++u;
    } else if (high(units[u]) || low(units[u])) {
      units[u] = static_cast<char16_t>(kReplacement);
    }
  }
  std::string out;
  out.reserve(bytes.size());
  utf8::utf16to8(units.begin(), units.end(), std::back_inserter(out));
  if (bytes.size() % 2 != 0) utf8::append(kReplacement, std::back_inserter(out));
  return out;
}

std::string utf8ToUtf16(std::string_view text, Endian endian) {
  std::string valid;
  valid.reserve(text.size());
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
  std::u16string units;
  units.reserve(valid.size());
  utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
  std::string out;
  out.reserve(units.size() * 2);
  for (const char16_t w : units) {
    const char hi = static_cast<char>(w >> 8);
    const char lo = static_cast<char>(w & 0xFF);
    out.push_back(endian == Endian::Big ? hi : lo);
    out.push_back(endian == Endian::Big ? lo : hi);
  }
  return out;
}

namespace {

// `foldPersian` (`fold`), or only its handling of blanks and ZWNJ.
std::string rewrite(std::string_view text, Blanks blanks, bool fold) {
  std::string out;
  out.reserve(text.size());
  bool pendingBlank = false;  // Collapse: a run of blanks waits for the next character
  auto put = [&](std::string_view bytes) {
    if (pendingBlank) out += ' ';
    pendingBlank = false;
    out.append(bytes);
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = utf8Length(text, i);
    if (len == 0) {  // not UTF-8: kept byte for byte
      put(text.substr(i, 1));
      ++i;
      continue;
    }
    const std::string_view bytes = text.substr(i, len);
    const char32_t cp = decodeAt(text, i);
    i += len;
    if (fold && isDirectionMark(cp)) continue;
    if (cp == kZwnj || isBlank(cp)) {
      if (blanks == Blanks::Collapse) pendingBlank = !out.empty();
      else if (blanks == Blanks::Keep && cp != kZwnj) out.append(bytes);
      continue;
    }
    const char32_t to = fold ? folded(cp) : 0;
    if (to == 0) {
      put(bytes);
      continue;
    }
    char buf[4];
    char* end = utf8::unchecked::append(to, buf);
    put(std::string_view(buf, static_cast<std::size_t>(end - buf)));
  }
  return out;
}

}  // namespace

std::string foldPersian(std::string_view text, Blanks blanks) { return rewrite(text, blanks, true); }

std::string collapseBlanks(std::string_view text) { return rewrite(text, Blanks::Collapse, false); }

}  // namespace vestara::files

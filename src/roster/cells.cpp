#include "roster/cells.h"

#include <algorithm>

#include "calc/convert.h"
#include "calc/window_rules.h"
#include "files/text.h"
#include "roster/columns.h"

namespace vestara::roster {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `s` is digits in groups of three with "," or "٬" (U+066C, two
// bytes in UTF-8) between the groups and at least one such separator, then
// an optional "." and digits: ^[0-9]{1,3}([,٬][0-9]{3})+(\.[0-9]*)?$
bool isGroupedNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && i < 3 && isDigit(s[i])) ++i;
  if (i == 0) return false;
  std::size_t groups = 0;
  for (;;) {
    std::size_t sep = 0;
    if (i < s.size() && s[i] == ',') sep = 1;
    else if (s.substr(i).starts_with("\xD9\xAC")) sep = 2;
    if (sep == 0) break;
    i += sep;
    for (int k = 0; k < 3; ++k, ++i) {
      if (i >= s.size() || !isDigit(s[i])) return false;
    }
    ++groups;
  }
  if (groups == 0) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i;
  }
  return i == s.size();
}

std::string asciiLower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

}  // namespace

std::string numberCell(std::string_view cell) {
  // Most cells are plain ASCII without a separator: nothing to change.
  if (std::none_of(cell.begin(), cell.end(), [](char c) { return c == ',' || static_cast<unsigned char>(c) >= 0x80; })) {
    return std::string(cell);
  }
  // Blanks stay: the window's conversion judges the spaces around a number.
  std::string out = files::foldPersian(cell, files::Blanks::Keep);
  // Only a cell with a group separator can be a grouped number; the others
  // skip the pattern.
  if (out.find(',') == std::string::npos && out.find("\xD9\xAC") == std::string::npos) return out;
  const std::string_view core = calc::trimmed(out);
  if (!isGroupedNumber(core)) return out;
  const std::size_t before = static_cast<std::size_t>(core.data() - out.data());
  std::string joined = out.substr(0, before);
  for (std::size_t i = 0; i < core.size(); ++i) {
    if (core[i] == ',') continue;
    if (core[i] == '\xD9' && i + 1 < core.size() && core[i + 1] == '\xAC') {
      ++i;
      continue;
    }
    joined += core[i];
  }
  joined += out.substr(before + core.size());
  return joined;
}

bool yesNoCell(std::string_view cell, std::optional<bool>& ticked) {
  ticked.reset();
  if (cell == "1" || cell == "0") {
    ticked = cell == "1";
    return true;
  }
  const std::string word = asciiLower(foldText(cell));
  if (word.empty()) return true;
  if (word == "1" || word == "true" || word == "بله") ticked = true;
  else if (word == "0" || word == "false" || word == "خیر") ticked = false;
  return ticked.has_value();
}

std::optional<int> fundCell(std::string_view cell) {
  const std::string name = foldText(cell);
  if (name == "0") return 0;
  if (name == "1") return 1;
  for (std::size_t i = 0; i < calc::kInsuranceFunds.size(); ++i) {
    if (!name.empty() && name == foldText(calc::kInsuranceFunds[i])) return static_cast<int>(i);
  }
  return std::nullopt;
}

bool isBlankCell(std::string_view cell) { return calc::trimmed(cell).empty(); }

bool startsLikeFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

bool isPlainNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const std::size_t digits = i;
  while (i < text.size() &&
         (isDigit(text[i]) || (i > digits && text[i] == ',' && i + 1 < text.size() && isDigit(text[i + 1])))) {
    ++i;
  }
  if (i == digits) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
  }
  return i == text.size();
}

bool needsFormulaGuard(std::string_view text) {
  // "'=x" too, so that it reads back as itself rather than as "=x".
  const std::size_t quotes = std::min(text.find_first_not_of('\''), text.size());
  return startsLikeFormula(text.substr(quotes));
}

std::string_view withoutFormulaGuard(std::string_view cell) {
  if (cell.size() >= 2 && cell.front() == '\'' && needsFormulaGuard(cell.substr(1))) cell.remove_prefix(1);
  return cell;
}

}  // namespace vestara::roster

/*
 * Turns the English reasons that lower layers give into Persian for the clerk. persianReason
 * tries, in order, the engine's quoted conversion errors, an exact table of system reasons, then
 * known prefixes. Prefixed forms recurse on their tail, so a nested reason is translated piece by
 * piece. What is left is wrapped in a Persian sentence when it looks like English, or returned
 * unchanged.
 */
#include "ui/common/persian_reason.h"

#include <array>
#include <utility>

#include "files/safe_file.h"
#include "files/text.h"

namespace vestara::ui::common {

namespace {

QString u8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool startsWith(std::string_view s, std::string_view prefix, std::string_view& rest) {
  if (!s.starts_with(prefix)) return false;
  rest = s.substr(prefix.size());
  return true;
}

// The system's reasons (strerror) the safe writer and SQLite pass on.
QString systemReason(std::string_view reason) {
  // Whole-string, case-sensitive match; a reason with any extra text falls through to the empty
  // result.
  static const std::array<std::pair<std::string_view, const char*>, 11> kReasons = {{
      {"Permission denied", "اجازه نوشتن در آن‌جا نیست"},
      {"No such file or directory", "چنین پوشه یا پرونده‌ای نیست"},
      {"No space left on device", "جای خالی دیسک تمام شده است"},
      {"Read-only file system", "دیسک فقط خواندنی است"},
      {"Is a directory", "این نام از آنِ یک پوشه است"},
      {"Not a directory", "پوشه‌ای در این نشانی نیست"},
      {"Disk quota exceeded", "سهمیه دیسک تمام شده است"},
      {"database is locked", "پرونده کارکنان در دست برنامه دیگری است؛ کمی بعد دوباره بکوشید"},
      {"out of memory", "حافظه کافی نیست"},
      {files::kIsALink, "به جای پرونده پیوندی هست که دنبال نمی‌شود"},
      {files::kNotARegularFile, "این نام از آنِ پرونده‌ای معمولی نیست"},
  }};
  for (const auto& [english, persian] : kReasons) {
    if (reason == english) return QString::fromUtf8(persian);
  }
  return QString();
}

// Counts a run of three ASCII letters as a word: "abc" does, "ab1cd" does not, since any other
// byte resets the run.
bool hasLatinWord(std::string_view s) {
  int run = 0;
  for (char ch : s) {
    run = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ? run + 1 : 0;
    if (run >= 3) return true;
  }
  return false;
}

// Decodes the UTF-8 and looks for a code point in the Arabic block, which holds the Persian
// letters.
bool hasPersianLetter(std::string_view s) {
  for (char32_t c : files::codePoints(s)) {
    if (c >= 0x0600 && c <= 0x06FF) return true;
  }
  return false;
}

}  // namespace

QString persianReason(std::string_view reason) {
  std::string_view rest;
  // The engine's conversions, as the main window shows them.
  for (const auto& [ending, complaint] : {std::pair<std::string_view, const char*>{"' is not a valid floating point value", "عدد نیست"},
                                          {"' is not a valid integer value", "عدد صحیح نیست"}}) {
    if (reason.starts_with('\'') && reason.ends_with(ending)) {
      // The ending includes the closing quote, so for "'12x' is not a valid integer value" the
      // text is "12x".
      const std::string_view text = reason.substr(1, reason.size() - 1 - ending.size());
      return QStringLiteral("«%1» %2").arg(u8(text), QString::fromUtf8(complaint));
    }
  }
  if (QString known = systemReason(reason); !known.isEmpty()) return known;
  if (startsWith(reason, "cannot write ", rest)) {
    // rfind splits at the last ": ", so a path that itself holds ": " stays whole and only the
    // final reason is translated.
    const std::size_t colon = rest.rfind(": ");
    if (colon != std::string_view::npos) {
      return QStringLiteral("%1 نوشته نشد: %2").arg(u8(rest.substr(0, colon)), persianReason(rest.substr(colon + 2)));
    }
  }
  if (startsWith(reason, "the records file has no year ", rest)) {
    return QStringLiteral("پرونده کارکنان سال %1 را ندارد").arg(u8(rest));
  }
  if (startsWith(reason, "roster: the file is empty", rest)) return QStringLiteral("فهرست خالی است و سطر عنوان ندارد");
  if (startsWith(reason, "the roster has no ", rest)) {
    // Only the first word after the prefix is kept as the column name.
    return QStringLiteral("فهرست ستون %1 ندارد").arg(u8(rest.substr(0, rest.find(' '))));
  }
  if (startsWith(reason, "roster: ", rest)) return QStringLiteral("فهرست: ") + persianReason(rest);
  if (startsWith(reason, "the header: ", rest)) return QStringLiteral("سطر عنوان: ") + persianReason(rest);
  if (startsWith(reason, "record ", rest)) {
    const std::size_t colon = rest.find(": ");
    if (colon != std::string_view::npos) {
      return QStringLiteral("سطر %1 فهرست: %2").arg(u8(rest.substr(0, colon)), persianReason(rest.substr(colon + 2)));
    }
  }
  if (reason == "the text is not valid UTF-8") return QStringLiteral("متن با UTF-8 درست نوشته نشده است");
  if (startsWith(reason, "column ", rest) && rest.ends_with(" appears twice")) {
    // 14 is the length of " appears twice", leaving just the column name.
    return QStringLiteral("ستون %1 دو بار آمده است").arg(u8(rest.substr(0, rest.size() - 14)));
  }
  // Anything else in English (SQLite's and the system's rarer reasons): said
  // in Persian, the detail kept for whoever helps the clerk.
  if (hasLatinWord(reason) && !hasPersianLetter(reason)) {
    return QStringLiteral("کار انجام نشد (پیام سیستم: %1)").arg(u8(reason));
  }
  return u8(reason);
}

}  // namespace vestara::ui::common

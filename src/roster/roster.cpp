#include "roster/roster.h"

#include <csv.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "calc/window_rules.h"
#include "roster/cells.h"
#include "roster/columns.h"
#include "files/decode.h"
#include "files/text.h"

namespace vestara::roster {

using files::TextDecoder;
using files::utf8Length;
using files::validUtf8;
namespace {

using calc::Control;
using calc::ControlKind;

constexpr std::size_t kChunk = 1 << 16;  // bytes given to the parser at a time
// The Arabic semicolon "؛" (U+061B) and the byte that stands for it as the
// parser's separator.
constexpr std::string_view kArabicSemicolon = "\xD8\x9B";
constexpr char kArabicSemicolonByte = '\xFF';

// A record's problem: "cell 3 is longer than 1 MiB".
constexpr std::string_view kLongCell = "cell ";
constexpr std::string_view kLongCellEnd = " is longer than 1 MiB";

struct ParseState {
  std::vector<std::string> record;
  const RecordHandler* onRecord;
  Status status;  // a failure ends the read
  std::size_t line = 1;  // record number, header included
  bool cellCut = false;  // the cell being read passed the limit; its text is being dropped
  std::optional<std::string> problem;  // why the record being read cannot be used
};

void onField(void* data, std::size_t len, void* user) {
  auto& st = *static_cast<ParseState*>(user);
  if (st.cellCut || len > kMaxCellBytes) {
    if (!st.problem) st.problem = std::string(kLongCell) + std::to_string(st.record.size() + 1) + std::string(kLongCellEnd);
    st.cellCut = false;
    st.record.emplace_back();
    return;
  }
  st.record.emplace_back(static_cast<const char*>(data), len);
}

void onRecordEnd(int, void* user) {
  auto& st = *static_cast<ParseState*>(user);
  if (!st.status) {
    st.record.clear();
    return;
  }
  for (const auto& cell : st.record) {
    if (!validUtf8(cell)) {
      st.status = fail("record " + std::to_string(st.line) + ": the text is not valid UTF-8");
      break;
    }
  }
  if (st.status) st.status = (*st.onRecord)(st.record, st.problem);
  st.record.clear();
  st.problem.reset();
  ++st.line;
}

// Every character is part of a cell: the as-typed conversions depend on the
// spaces a clerk left around a number.
int noSpace(unsigned char) { return 0; }

}  // namespace

std::string cellMessage(Control c, std::string_view cell, std::string_view complaint) {
  std::string out = "ستون ";
  out += quotedForMessage(messageHeader(c));
  out += ": ";
  out += quotedForMessage(cell, '\'');
  out += ' ';
  out += complaint;
  return out;
}

namespace {

// `text` with control characters, noncharacters and bytes that are no UTF-8
// escaped (tabs too unless `keepTabs`); at most `longest` bytes of it, never
// half a character.
std::string escaped(std::string_view text, std::size_t longest, bool& cut, bool keepTabs = false) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    // A character is shown whole or not at all: a cut never leaves half of
    // one, so a message stays valid UTF-8.
    const std::size_t len = utf8Length(text, i);
    if (i + std::max<std::size_t>(len, 1) > longest) break;
    if (len > 1) {
      const std::u32string cp = len >= 3 ? files::codePoints(text.substr(i, len)) : std::u32string();
      if (len >= 3 && !files::isTextCharacter(cp[0])) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp[0]));
        out += buf;
      } else {
        out.append(text.substr(i, len));
      }
      i += len;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i++]);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += keepTabs ? "\t" : "\\t";
    else if (len == 0 || c < 0x20 || c == 0x7F) {
      // Control characters and bytes that are no UTF-8 character.
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  cut = i < text.size();
  return out;
}

}  // namespace

std::string quotedForMessage(std::string_view text, char quote) {
  constexpr std::size_t kLongest = 80;  // bytes of `text` shown
  bool cut = false;
  std::string out(1, quote);
  out += escaped(text, kLongest, cut);
  if (cut) out += "...";
  out += quote;
  return out;
}

std::string escapedText(std::string_view text) {
  bool cut = false;
  return escaped(text, text.size(), cut, true);  // a tab may stay in a name
}

char detectSeparator(std::string_view text) {
  // Counted in the header line, outside quotes.
  std::size_t comma = 0, semicolon = 0, tab = 0, arabic = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (c == ',') ++comma;
    else if (c == ';') ++semicolon;
    else if (c == '\t') ++tab;
    else if (c == kArabicSemicolon[0] && i + 1 < text.size() && text[i + 1] == kArabicSemicolon[1]) ++arabic;
  }
  const std::size_t most = std::max({comma, semicolon, tab, arabic});
  if (most == 0 || comma == most) return ',';
  if (semicolon == most) return ';';
  if (tab == most) return '\t';
  return kArabicSemicolonByte;
}

Status readCsv(std::FILE* in, const RecordHandler& onRecord, const ReadOptions& options) {
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return fail("out of memory");
  const std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, [](csv_parser* p) { csv_free(p); });
  csv_set_space_func(&parser, noSpace);

  ParseState st;
  st.onRecord = &onRecord;
  TextDecoder decoder(in, options.encoding);
  auto decodeFailure = [&]() -> Status {
    if (decoder.error().empty()) return Status::success();
    return fail("record " + std::to_string(st.line) + ": " + decoder.error());
  };

  // The separator is judged from the header line.
  std::string text;
  bool more = true;
  while (more && text.find_first_of("\r\n") == std::string::npos && text.size() < kChunk) more = decoder.next(text);
  // UTF-8 text with stray bytes is refused before any record is read.
  if (const auto& stray = decoder.strayByte()) return fail(files::strayByteReason(*stray, options.persianReasons));
  // A decoding failure is reported once the text before it has been read.
  if (std::string_view(text).starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  const char separator = detectSeparator(text);
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  // libcsv takes a one-byte separator: the two bytes of "؛" outside quotes
  // become a byte that UTF-8 text never holds.
  const bool arabic = separator == kArabicSemicolonByte;
  bool quoted = false;
  bool strayByte = false;
  std::string carry;  // the first byte of a "؛" cut by the end of a piece

  for (;;) {
    if (arabic) {
      std::string piece = carry + text;
      carry.clear();
      std::string replaced;
      replaced.reserve(piece.size());
      for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c == '"') quoted = !quoted;
        if (c == kArabicSemicolonByte) strayByte = true;
        if (!quoted && c == kArabicSemicolon[0]) {
          if (i + 1 == piece.size() && more) {
            carry = c;
            break;
          }
          if (i + 1 < piece.size() && piece[i + 1] == kArabicSemicolon[1]) {
            replaced += kArabicSemicolonByte;
            ++i;
            continue;
          }
        }
        replaced += c;
      }
      text.swap(replaced);
      if (strayByte) return fail("record " + std::to_string(st.line) + ": the text is not valid UTF-8");
    }
    for (std::size_t at = 0; at < text.size(); at += kChunk) {
      const std::size_t n = std::min(kChunk, text.size() - at);
      // libcsv grows a cell's buffer by the block size at a time (128 bytes
      // unless told). The block follows the buffer, doubling it, from the
      // size of the text at hand up to 256 KiB: a short roster allocates
      // little, and a cell near the limit takes a few reallocations, not
      // thousands.
      csv_set_blk_size(&parser, std::clamp<std::size_t>(std::max(parser.entry_size, n), 128, 256 * 1024));
      if (csv_parse(&parser, text.data() + at, n, onField, onRecordEnd, &st) != n) {
        return fail("record " + std::to_string(st.line) + ": " + csv_strerror(csv_error(&parser)));
      }
      // libcsv gathers a cell whole, however long it grows. Past the limit the
      // text gathered so far (`entry_pos` bytes of `entry_buf`) is dropped as
      // it comes, so memory stays bounded: only the last bytes stay, those the
      // parser may still take back (a closing quote, trailing spaces).
      if (parser.entry_pos > kMaxCellBytes) {
        const std::size_t keep = parser.spaces + 1;
        std::memmove(parser.entry_buf, parser.entry_buf + parser.entry_pos - keep, keep);
        parser.entry_pos = keep;
        st.cellCut = true;
      }
      if (!st.status) return st.status;
    }
    text.clear();
    if (!more) break;
    more = decoder.next(text);
    if (!more && carry.empty()) break;
  }
  if (Status decoded = decodeFailure(); !decoded) return decoded;
  if (!carry.empty() && csv_parse(&parser, carry.data(), carry.size(), onField, onRecordEnd, &st) != carry.size()) {
    return fail("record " + std::to_string(st.line) + ": " + csv_strerror(csv_error(&parser)));
  }
  if (csv_fini(&parser, onField, onRecordEnd, &st) != 0) {
    return fail("record " + std::to_string(st.line) + ": " + csv_strerror(csv_error(&parser)));
  }
  return st.status;
}

Result<RosterColumns> RosterColumns::fromHeader(const std::vector<std::string>& header) {
  RosterColumns cols;
  for (const auto& name : header) {
    const RosterColumn* column = columnByHeader(name);
    if (column == nullptr) {
      std::string reason = "unknown column " + quotedForMessage(name) + "; nearest:";
      const char* sep = " ";
      for (const std::string& near : nearestHeaders(name, 3)) {
        reason += sep + quotedForMessage(near);
        sep = ", ";
      }
      reason += " (vestara-batch --columns lists them all)";
      return fail(std::move(reason));
    }
    const auto earlier = std::find(cols.columns_.begin(), cols.columns_.end(), column->control);
    if (earlier != cols.columns_.end()) {
      const std::string& first = header[static_cast<std::size_t>(earlier - cols.columns_.begin())];
      return fail(first == name ? "column " + quotedForMessage(name) + " appears twice"
                                : "columns " + quotedForMessage(first) + " and " + quotedForMessage(name) +
                                      " name the same input");
    }
    if (column->control == kPersonnelNoControl) cols.personnelNo_ = cols.columns_.size();
    cols.columns_.push_back(column->control);
  }
  return cols;
}

std::string RosterColumns::personnelNo(const std::vector<std::string>& cells) const {
  if (!personnelNo_ || *personnelNo_ >= cells.size()) return {};
  return std::string(withoutFormulaGuard(cells[*personnelNo_]));
}

Status RosterColumns::apply(const std::vector<std::string>& cells, calc::PlainControls& controls) const {
  if (cells.size() != columns_.size()) {
    return fail("این ردیف " + std::to_string(cells.size()) + " خانه دارد و سطر عنوان " +
                std::to_string(columns_.size()) + " خانه");
  }
  bool adjustmentTicked = false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Control c = columns_[i];
    const std::string_view cell = withoutFormulaGuard(cells[i]);
    const ControlKind kind = c == kPersonnelNoControl ? ControlKind::NameEdit : calc::controlKind(c);
    if ((kind == ControlKind::NameEdit || kind == ControlKind::Result) && !files::holdsOnlyTextCharacters(cell)) {
      return fail(cellMessage(c, cell, "نویسه کنترلی یا نامعتبر دارد"));
    }
    if (c == kPersonnelNoControl) continue;  // the personnel number sets no control
    switch (kind) {
      case ControlKind::BaseDataEdit:
      case ControlKind::InputEdit:
        controls.setText(c, numberCell(cell));
        break;
      case ControlKind::NameEdit:
      case ControlKind::Result:
        controls.setText(c, cell);
        break;
      case ControlKind::CheckBox:
      case ControlKind::Radio: {
        std::optional<bool> ticked;
        if (!yesNoCell(cell, ticked)) return fail(cellMessage(c, cell, "یکی از 1، 0، بله، خیر، true، false نیست"));
        if (!ticked) break;  // the state the window opens with
        controls.setChecked(c, *ticked);
        if (c == Control::CheckBox4 && *ticked) adjustmentTicked = true;
        break;
      }
      case ControlKind::Combo: {
        if (isBlankCell(cell)) {
          controls.select(c, -1);
          break;
        }
        if (c == Control::ComboBox3) {
          const auto fund = fundCell(cell);
          if (!fund) return fail(cellMessage(c, cell, "یکی از 0، 1، سازمان بازنشستگی، تامین اجتماعی نیست"));
          controls.select(c, *fund);
          break;
        }
        const std::string group = numberCell(cell);
        int value = -1;
        if (group.size() <= 2 && std::all_of(group.begin(), group.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) &&
            !(group.size() == 2 && group[0] == '0')) {
          value = std::stoi(group);
        }
        if (value < 1 || value > calc::kGroupCount) return fail(cellMessage(c, cell, "گروهی از 1 تا 20 نیست"));
        controls.select(c, value - 1);
        break;
      }
    }
  }
  // Ticking the adjustment box puts its fixed amount into the read-only edit.
  if (adjustmentTicked) controls.setText(Control::Edit40, calc::kAdjustmentAmount);
  // The percentage of the mode not chosen is held at "0".
  controls.setText(calc::allowanceMode(controls.isChecked(Control::RadioButton2)).heldAtZero, "0");
  return Status::success();
}

}  // namespace vestara::roster

namespace vestara::roster {

std::string RosterColumns::conversionMessage(const calc::Outcome& outcome, const std::vector<std::string>& cells,
                                             const calc::Controls& controls) const {
  const auto it = std::find(columns_.begin(), columns_.end(), outcome.focus);
  const std::string cell = it != columns_.end() && static_cast<std::size_t>(it - columns_.begin()) < cells.size()
                               ? cells[static_cast<std::size_t>(it - columns_.begin())]
                               : controls.text(outcome.focus);
  const bool whole = outcome.message.ends_with("is not a valid integer value");
  return cellMessage(outcome.focus, cell, whole ? "عدد صحیح نیست" : "عدد نیست");
}

std::string RosterColumns::problemMessage(const std::string& problem) const {
  if (problem.starts_with(kLongCell) && problem.ends_with(kLongCellEnd)) {
    const std::string number = problem.substr(kLongCell.size(), problem.size() - kLongCell.size() - kLongCellEnd.size());
    const std::size_t index = std::stoul(number) - 1;
    const std::string_view header =
        index < columns_.size() ? messageHeader(columns_[index]) : std::string_view(number);
    return "ستون " + quotedForMessage(header) + ": خانه بیش از 1 مگابایت است";
  }
  return problem;
}

}  // namespace vestara::roster

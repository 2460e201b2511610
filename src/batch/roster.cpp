#include "roster.h"

#include <csv.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "calc/window_rules.h"

namespace vestara::batch {
namespace {

using calc::Control;
using calc::ControlKind;

// The length of the well-formed UTF-8 character at `i`, or 0 when the bytes
// there are not one (overlong forms and surrogates included).
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  std::size_t len;
  char32_t cp;
  if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
  else return 0;
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
      (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
    return 0;
  }
  return len;
}

bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = utf8Length(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

struct ParseState {
  std::vector<std::string> record;
  const RecordHandler* onRecord;
  std::optional<RosterError> error;
  std::size_t line = 1;  // record number, header included
  bool cellCut = false;  // the cell being read passed the limit; its text is being dropped
  std::optional<std::string> problem;  // why the record being read cannot be used
};

void onField(void* data, std::size_t len, void* user) {
  auto& st = *static_cast<ParseState*>(user);
  if (st.cellCut || len > kMaxCellBytes) {
    if (!st.problem) st.problem = "cell " + std::to_string(st.record.size() + 1) + " is longer than 1 MiB";
    st.cellCut = false;
    st.record.emplace_back();
    return;
  }
  st.record.emplace_back(static_cast<const char*>(data), len);
}

void onRecordEnd(int, void* user) {
  auto& st = *static_cast<ParseState*>(user);
  if (st.error) {
    st.record.clear();
    return;
  }
  for (const auto& cell : st.record) {
    if (!validUtf8(cell)) {
      st.error = RosterError{"record " + std::to_string(st.line) + ": the text is not valid UTF-8"};
      break;
    }
  }
  if (!st.error) st.error = (*st.onRecord)(st.record, st.problem);
  st.record.clear();
  st.problem.reset();
  ++st.line;
}

// Every character is part of a cell: the as-typed conversions depend on the
// spaces a clerk left around a number.
int noSpace(unsigned char) { return 0; }

std::optional<bool> checkCell(std::string_view cell, bool& given) {
  given = !cell.empty();
  if (cell.empty()) return false;
  if (cell == "0") return false;
  if (cell == "1") return true;
  return std::nullopt;
}

}  // namespace

std::string quotedForMessage(std::string_view text) {
  constexpr std::size_t kLongest = 80;  // bytes of `text` shown
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    // A character is shown whole or not at all: a cut never leaves half of
    // one, so a message stays valid UTF-8.
    const std::size_t len = utf8Length(text, i);
    if (i + std::max<std::size_t>(len, 1) > kLongest) break;
    if (len > 1) {
      out.append(text.substr(i, len));
      i += len;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i++]);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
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
  if (i < text.size()) out += "...";
  out += '"';
  return out;
}

std::optional<RosterError> readCsv(std::FILE* in, const RecordHandler& onRecord) {
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return RosterError{"out of memory"};
  const std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, [](csv_parser* p) { csv_free(p); });
  csv_set_space_func(&parser, noSpace);
  // libcsv grows a cell's buffer by this much at a time (128 bytes unless
  // told): a cell near the limit then takes a few reallocations, not
  // thousands.
  csv_set_blk_size(&parser, 256 * 1024);

  ParseState st;
  st.onRecord = &onRecord;
  std::vector<char> buf(1 << 16);
  bool first = true;
  for (;;) {
    std::size_t n = std::fread(buf.data(), 1, buf.size(), in);
    if (n == 0) break;
    const char* data = buf.data();
    if (first) {
      first = false;
      if (n >= 3 && std::string_view(data, 3) == "\xEF\xBB\xBF") data += 3, n -= 3;
    }
    if (csv_parse(&parser, data, n, onField, onRecordEnd, &st) != n) {
      return RosterError{"record " + std::to_string(st.line) + ": " + csv_strerror(csv_error(&parser))};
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
    if (st.error) return st.error;
  }
  if (std::ferror(in)) return RosterError{"the roster could not be read"};
  if (csv_fini(&parser, onField, onRecordEnd, &st) != 0) {
    return RosterError{"record " + std::to_string(st.line) + ": " + csv_strerror(csv_error(&parser))};
  }
  return st.error;
}

std::optional<RosterColumns> RosterColumns::fromHeader(const std::vector<std::string>& header,
                                                       RosterError& error) {
  RosterColumns cols;
  for (const auto& name : header) {
    const auto c = calc::controlByName(name);
    if (!c || !calc::isSettable(*c)) {
      error.reason = "unknown column " + quotedForMessage(name);
      return std::nullopt;
    }
    if (std::find(cols.columns_.begin(), cols.columns_.end(), *c) != cols.columns_.end()) {
      error.reason = "column " + quotedForMessage(name) + " appears twice";
      return std::nullopt;
    }
    cols.columns_.push_back(*c);
  }
  return cols;
}

std::optional<std::string> RosterColumns::apply(const std::vector<std::string>& cells,
                                                calc::PlainControls& controls) const {
  if (cells.size() != columns_.size()) {
    return "the row has " + std::to_string(cells.size()) + " cells, the header has " +
           std::to_string(columns_.size());
  }
  bool adjustmentTicked = false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Control c = columns_[i];
    const std::string& cell = cells[i];
    const std::string_view name = calc::controlName(c);
    switch (calc::controlKind(c)) {
      case ControlKind::BaseDataEdit:
      case ControlKind::InputEdit:
      case ControlKind::NameEdit:
      case ControlKind::Result:
        controls.setText(c, cell);
        break;
      case ControlKind::CheckBox:
      case ControlKind::Radio: {
        bool given = false;
        const auto on = checkCell(cell, given);
        if (!on) return std::string(name) + ": '" + cell + "' is not 0 or 1";
        if (!given) break;  // the state the window opens with
        controls.setChecked(c, *on);
        if (c == Control::CheckBox4 && *on) adjustmentTicked = true;
        break;
      }
      case ControlKind::Combo: {
        if (cell.empty()) {
          controls.select(c, -1);
          break;
        }
        const bool group = c == Control::ComboBox2;
        const int items = group ? calc::kGroupCount : static_cast<int>(calc::kInsuranceFunds.size());
        const int first = group ? 1 : 0;
        int value = -1;
        if (cell.size() <= 2 && std::all_of(cell.begin(), cell.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) &&
            !(cell.size() == 2 && cell[0] == '0')) {
          value = std::stoi(cell);
        }
        if (value < first || value >= first + items) {
          return std::string(name) + ": '" + cell +
                 (group ? "' is not a group from 1 to 20" : "' is not 0 or 1");
        }
        controls.select(c, value - first);
        break;
      }
    }
  }
  // Ticking the adjustment box puts its fixed amount into the read-only edit.
  if (adjustmentTicked) controls.setText(Control::Edit40, calc::kAdjustmentAmount);
  // The percentage of the mode not chosen is held at "0".
  controls.setText(calc::allowanceMode(controls.isChecked(Control::RadioButton2)).heldAtZero, "0");
  return std::nullopt;
}

}  // namespace vestara::batch

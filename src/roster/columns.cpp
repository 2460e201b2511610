#include "roster/columns.h"

#include <algorithm>
#include <array>

#include "files/text.h"

namespace vestara::roster {
namespace {

using calc::Control;
using calc::ControlKind;

// The prefix of the header a box answers to when its edit has its caption.
constexpr std::string_view kBoxPrefix = "گزینه ";

std::string dropColon(std::string text) {
  if (!text.empty() && text.back() == ':') {
    text.pop_back();
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  return text;
}

std::size_t editDistance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The window's own text beside the control, as a header.
std::string captionHeader(const calc::ControlInfo& info) {
  std::string header = dropColon(files::collapseBlanks(info.caption));
  if (header.empty()) return header;
  const bool box = info.kind == ControlKind::CheckBox || info.kind == ControlKind::Radio;
  if (!box) return header;
  // A box whose caption an edit shares: the edit takes the plain caption.
  const std::string folded = foldHeader(header);
  for (const calc::ControlInfo& other : calc::controlTable()) {
    if ((other.kind == ControlKind::InputEdit || other.kind == ControlKind::BaseDataEdit) &&
        foldHeader(other.caption) == folded) {
      return std::string(kBoxPrefix) + header;
    }
  }
  return header;
}

std::string_view holdsText(const calc::ControlInfo& info) { return info.meaning; }

std::string_view acceptsText(const calc::ControlInfo& info) {
  switch (info.kind) {
    case ControlKind::BaseDataEdit:
    case ControlKind::InputEdit:
      // The incentive groups and the children convert as whole numbers.
      if (info.control == Control::Edit12 || info.control == Control::Edit9) return "whole number";
      return "number";
    case ControlKind::NameEdit:
      return "any text";
    case ControlKind::CheckBox:
    case ControlKind::Radio:
      return info.opening == "1" ? "yes/no (empty: yes)" : "yes/no (empty: no)";
    case ControlKind::Combo:
      if (info.control == Control::ComboBox2) return "group: 1 to 20";
      return "fund: 0 or «سازمان بازنشستگی», 1 or «تامین اجتماعی»";
    case ControlKind::Result:
      break;
  }
  return "";
}

std::vector<RosterColumn> buildColumns() {
  std::vector<RosterColumn> columns;
  columns.push_back({kPersonnelNoControl, kPersonnelNoColumn, "شماره پرسنلی",
                     "the employee's personnel number, the records file's key", "any text (with --db: required)"});
  for (const calc::ControlInfo& info : calc::controlTable()) {
    if (!calc::isSettable(info.control)) continue;
    columns.push_back({info.control, calc::controlName(info.control), captionHeader(info), holdsText(info),
                       acceptsText(info)});
  }
  return columns;
}

}  // namespace

std::string foldText(std::string_view text) { return files::foldPersian(text, files::Blanks::Collapse); }

std::string foldHeader(std::string_view text) { return dropColon(foldText(text)); }

const std::vector<RosterColumn>& rosterColumns() {
  static const std::vector<RosterColumn> columns = buildColumns();
  return columns;
}

const RosterColumn* columnByHeader(std::string_view header) {
  const auto& columns = rosterColumns();
  for (const RosterColumn& col : columns) {
    if (col.name == header) return &col;
  }
  const std::string folded = foldHeader(header);
  if (folded.empty()) return nullptr;
  for (const RosterColumn& col : columns) {
    if (!col.header.empty() && foldHeader(col.header) == folded) return &col;
  }
  return nullptr;
}

std::vector<std::string> nearestHeaders(std::string_view header, std::size_t count) {
  const std::string folded = foldHeader(header);
  const std::u32string wanted = files::codePoints(folded);
  struct Candidate {
    bool contains;
    std::size_t distance;
    std::string text;
  };
  std::vector<Candidate> candidates;
  auto consider = [&](std::string_view name) {
    const std::string f = foldHeader(name);
    const bool contains = !folded.empty() && (f.find(folded) != std::string::npos || folded.find(f) != std::string::npos);
    candidates.push_back({contains, editDistance(wanted, files::codePoints(f)), std::string(name)});
  };
  for (const RosterColumn& col : rosterColumns()) {
    consider(col.name);
    if (!col.header.empty()) consider(col.header);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.contains != b.contains) return a.contains;
    return a.distance < b.distance;
  });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < candidates.size() && i < count; ++i) out.push_back(candidates[i].text);
  return out;
}

std::string_view messageHeader(Control c) {
  for (const RosterColumn& col : rosterColumns()) {
    if (col.control == c) return col.header.empty() ? col.name : std::string_view(col.header);
  }
  return calc::controlName(c);
}

std::string columnsTable() {
  std::string out =
      "| Column | Persian header | Holds | Accepts |\n"
      "|---|---|---|---|\n";
  for (const RosterColumn& col : rosterColumns()) {
    out += "| `";
    out += col.name;
    out += "` | ";
    out += col.header.empty() ? std::string("(none: hidden box)") : col.header;
    out += " | ";
    out += col.holds;
    out += " | ";
    out += col.accepts;
    out += " |\n";
  }
  out +=
      "\n"
      "A header is the column's name or its Persian header: ي and ى read as ی, ك as ک, ZWNJ\n"
      "and runs of blanks as one blank; blanks around and a trailing \":\" do not count. Where an\n"
      "edit and the box beside it share a caption, the edit takes the caption and the box\n"
      "answers to «گزینه» and the caption.\n"
      "\n"
      "- number: digits 0-9, ۰-۹ or ٠-٩, \".\" or \"٫\" as the decimal point; a number in\n"
      "  groups of three may separate them by \",\" or \"٬\" (72,000,000); anything else goes to the\n"
      "  window's conversion as it stands. whole number: the same without a decimal point.\n"
      "- yes/no: 1, 0, بله, خیر, true, false (any case); empty: as the window opens.\n"
      "- group: 1 to 20 in any of those digits. fund: 0, 1 or the fund's name as the window lists it.\n"
      "- A row whose cells are all empty is skipped.\n";
  return out;
}

}  // namespace vestara::roster

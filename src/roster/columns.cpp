#include "roster/columns.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

// A fuzzing build traces every comparison a function makes, to steer its
// inputs by them. The edit distance's loop below compares nothing of the
// input, only the sanitizers' checks around its word operations: tracing
// those steers nothing and cost more than the rest of reading a short roster.
#if defined(__clang__)
#define VESTARA_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define VESTARA_UNTRACED
#endif

// The edit distance between `pattern` and `text` by Myers' bit-vector
// algorithm (Hyyrö's form for whole strings): one column of the distance
// table is kept as bits of a word, so a text character costs a few word
// operations. `peq[s]` has bit i set where pattern character i is symbol s;
// `text` is given as symbols, the pattern's length as `m` (1 to 64).
VESTARA_UNTRACED std::size_t bitEditDistance(const std::uint64_t* peq, std::size_t m,
                                              const std::vector<std::uint32_t>& text) {
  const std::size_t top = m - 1;  // the bit of the table's last row
  std::uint64_t pv = ~std::uint64_t{0};
  std::uint64_t mv = 0;
  std::size_t score = m;
  for (const std::uint32_t symbol : text) {
    const std::uint64_t eq = peq[symbol];
    const std::uint64_t xv = eq | mv;
    const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
    std::uint64_t ph = mv | ~(xh | pv);
    std::uint64_t mh = pv & xh;
    // Without comparisons: a fuzzer's build traces every one.
    score += static_cast<std::size_t>((ph >> top) & 1);
    score -= static_cast<std::size_t>((mh >> top) & 1);
    // The table's first row counts the text's characters: D[0][j] = j.
    ph = (ph << 1) | 1;
    mh <<= 1;
    pv = mh | ~(xv | ph);
    mv = ph & xv;
  }
  return score;
}

// The straightforward table, for a pattern longer than a word.
std::size_t tableEditDistance(const std::u32string& a, const std::u32string& b) {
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

// The headers a roster may use, folded once: every column's name and
// Persian header, in the order suggestions are made, with what the edit
// distance needs of each.
struct KnownHeader {
  std::string_view text;  // as suggested
  std::string folded;
  std::u32string points;  // `folded` as code points
  std::vector<std::uint64_t> peq;  // per symbol, the positions in `points` that hold it; empty past 64
};

struct KnownHeaders {
  std::vector<KnownHeader> all;
  std::vector<std::string> foldedHeaders;  // per column: its Persian header folded ("" when none)
  // Every code point of a folded header, sorted; a character's symbol is its
  // place here, and any other character is `alphabet.size()`.
  std::vector<char32_t> alphabet;

  // The symbols of the first code points (Latin and Arabic letters), looked
  // up directly.
  std::vector<std::uint32_t> near;

  std::uint32_t symbol(char32_t c) const {
    if (c < near.size()) return near[c];
    const auto at = std::lower_bound(alphabet.begin(), alphabet.end(), c);
    if (at != alphabet.end() && *at == c) return static_cast<std::uint32_t>(at - alphabet.begin());
    return static_cast<std::uint32_t>(alphabet.size());
  }
};

constexpr std::size_t kWordBits = 64;

KnownHeaders buildKnownHeaders() {
  KnownHeaders known;
  auto add = [&](std::string_view text) {
    KnownHeader k{text, foldHeader(text), {}, {}};
    k.points = files::codePoints(k.folded);
    known.alphabet.insert(known.alphabet.end(), k.points.begin(), k.points.end());
    known.all.push_back(std::move(k));
  };
  for (const RosterColumn& col : rosterColumns()) {
    add(col.name);
    if (!col.header.empty()) add(col.header);
    known.foldedHeaders.push_back(col.header.empty() ? std::string() : foldHeader(col.header));
  }
  std::sort(known.alphabet.begin(), known.alphabet.end());
  known.alphabet.erase(std::unique(known.alphabet.begin(), known.alphabet.end()), known.alphabet.end());
  std::vector<std::uint32_t> near(0x800);
  for (char32_t c = 0; c < near.size(); ++c) near[c] = known.symbol(c);
  known.near = std::move(near);
  for (KnownHeader& k : known.all) {
    if (k.points.size() > kWordBits) continue;
    k.peq.assign(known.alphabet.size() + 1, 0);
    for (std::size_t i = 0; i < k.points.size(); ++i) k.peq[known.symbol(k.points[i])] |= std::uint64_t{1} << i;
  }
  return known;
}

const KnownHeaders& knownHeaders() {
  static const KnownHeaders known = buildKnownHeaders();
  return known;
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
  const std::vector<std::string>& headers = knownHeaders().foldedHeaders;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!headers[i].empty() && headers[i] == folded) return &columns[i];
  }
  return nullptr;
}

std::vector<std::string> nearestHeaders(std::string_view header, std::size_t count) {
  std::vector<std::string> out;
  if (count == 0) return out;
  const KnownHeaders& known = knownHeaders();
  const std::string folded = foldHeader(header);
  const std::u32string wanted = files::codePoints(folded);
  std::vector<std::uint32_t> symbols;
  symbols.reserve(wanted.size());
  for (const char32_t c : wanted) symbols.push_back(known.symbol(c));

  // Headers that contain the one given or that it contains come first, then
  // the nearer; among equals, the earlier in the table. Only the best
  // `count` are kept, best first, so a header that cannot enter them is
  // passed over without its distance.
  struct Ranked {
    bool contains;
    std::size_t distance;
    std::string_view text;
  };
  const auto before = [](const Ranked& a, const Ranked& b) {
    if (a.contains != b.contains) return a.contains;
    return a.distance < b.distance;
  };
  std::vector<Ranked> best;
  best.reserve(count + 1);
  for (const KnownHeader& k : known.all) {
    const bool contains =
        !folded.empty() && (k.folded.find(folded) != std::string::npos || folded.find(k.folded) != std::string::npos);
    const std::size_t lengthGap =
        k.points.size() > wanted.size() ? k.points.size() - wanted.size() : wanted.size() - k.points.size();
    if (best.size() == count) {
      const Ranked& worst = best.back();
      if (worst.contains && !contains) continue;
      // The distance is never below the difference in length.
      if (worst.contains == contains && lengthGap >= worst.distance) continue;
    }
    std::size_t distance = 0;
    if (wanted.empty() || k.points.empty()) distance = lengthGap;
    else if (!k.peq.empty()) distance = bitEditDistance(k.peq.data(), k.points.size(), symbols);
    else distance = tableEditDistance(wanted, k.points);
    const Ranked r{contains, distance, k.text};
    if (best.size() == count) {
      if (!before(r, best.back())) continue;
      best.pop_back();
    }
    best.insert(std::upper_bound(best.begin(), best.end(), r, before), r);
  }
  for (const Ranked& r : best) out.emplace_back(r.text);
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

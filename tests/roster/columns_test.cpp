/*
 * Tests how roster columns are named, suggested and read from cells. columnByHeader must match a
 * control's name exactly, or its caption after foldHeader folds blanks, ZWNJ, a trailing colon and
 * Arabic letter forms. rosterColumns must list the personnel number first and then one column per
 * settable control. nearestHeaders is compared with a plain edit-distance definition over
 * hand-picked and generated near-miss headers. The README must hold columnsTable verbatim, and
 * numberCell, yesNoCell and fundCell turn spreadsheet text into what the conversions read.
 */
#include "roster/cells.h"
#include "roster/columns.h"

#include <gtest/gtest.h>

#include "files/text.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace vestara::roster {
namespace {

using calc::Control;

// "edit26" and "personnelno" finding nothing shows that names match case-sensitively; only
// captions are folded before matching.
TEST(RosterHeaders, NameAControlByItsNameOrItsFoldedCaption) {
  struct Case {
    const char* header;
    std::optional<Control> control;
  } const cases[] = {
      {"Edit26", Control::Edit26},
      {"درصد افزایش سنواتی", Control::Edit26},
      {"درصد افزایش سنواتی :", Control::Edit26},  // the caption exactly as the window shows it
      {"  درصد   افزایش\t سنواتی:", Control::Edit26},
      {"درصد\u200cافزایش سنواتی", Control::Edit26},  // ZWNJ for a blank
      {"درصد افزايش سنواتي", Control::Edit26},       // Arabic yeh, as Windows-1256 gives it
      {"درصد فوق العاده کار با اشعه", Control::Edit48},  // the window writes Arabic kaf
      {"درصد افزایش سنواتی تشویقی حکم قبلی", Control::Edit34},
      {"تفاوت جزء 1 بند الف تبصره 12", Control::Edit2},
      {"گروه مستخدم", Control::ComboBox2},
      {"نوع بیمه:", Control::ComboBox3},
      {"مرد دارای همسر دائم یا زن سرپرست خانوار", Control::CheckBox11},
      {"فوق العاده ویژه در تفاوت تشویقی لحاظ شود", Control::CheckBox6},
      {"نام و نام خانوادگی پرسنل", Control::Edit1},
      // Captions shared by an edit and the box beside it.
      {"فوق العاده تعدیل", Control::Edit40},
      {"گزینه فوق العاده تعدیل", Control::CheckBox4},
      {"درصد فوق العاده مخصوص", Control::Edit10},
      {"گزینه درصد فوق العاده مخصوص", Control::RadioButton2},
      {"درصد فوق العاده خاص", Control::Edit6},
      {"CheckBox1", Control::CheckBox1},
      // The personnel number, by its name or its Persian header.
      {"PersonnelNo", kPersonnelNoControl},
      {"شماره پرسنلی", kPersonnelNoControl},
      {" شماره‌پرسنلي :", kPersonnelNoControl},
      // Not a column.
      {"edit26", std::nullopt},
      {"personnelno", std::nullopt},
      {"جمع کل حکم", std::nullopt},  // a result
      {"E16", std::nullopt},
      {"", std::nullopt},
      {":", std::nullopt},
      {"نام", std::nullopt},
  };
  for (const Case& c : cases) {
    const RosterColumn* col = columnByHeader(c.header);
    // The ASSERT stops at the first presence mismatch, so *c.control below is only reached when
    // the case expects a control.
    ASSERT_EQ(col != nullptr, c.control.has_value()) << c.header;
    if (col != nullptr) {
      EXPECT_EQ(col->control, *c.control) << c.header;
    }
  }
}

TEST(RosterHeaders, EverySettableControlHasOneColumnAndNoTwoHeadersFoldAlike) {
  std::set<std::string> seen;
  std::size_t settable = 0;
  // Only settable controls get a column; the roster holds exactly one column more, for the
  // personnel number.
  for (const calc::ControlInfo& info : calc::controlTable()) settable += calc::isSettable(info.control) ? 1 : 0;
  // The personnel number first, then one column for each control.
  ASSERT_EQ(rosterColumns().size(), settable + 1);
  EXPECT_EQ(rosterColumns().front().control, kPersonnelNoControl);
  EXPECT_EQ(rosterColumns().front().name, kPersonnelNoColumn);
  for (const RosterColumn& col : rosterColumns()) {
    if (col.control != kPersonnelNoControl) {
      EXPECT_EQ(col.name, calc::controlName(col.control));
    }
    // Names and folded headers share one set, so a name equal to another column's folded caption
    // also fails.
    EXPECT_TRUE(seen.insert(std::string(col.name)).second) << col.name;
    // CheckBox1 is expected to have an empty header and skips the lookup checks, since an empty
    // header finds no column.
    if (col.control == Control::CheckBox1) {
      EXPECT_EQ(col.header, "");
      continue;
    }
    ASSERT_FALSE(col.header.empty()) << col.name;
    EXPECT_TRUE(seen.insert(foldHeader(col.header)).second) << col.header;
    // Pointer equality: the lookup must return the entry inside rosterColumns itself.
    EXPECT_EQ(columnByHeader(col.header), &col) << col.header;
  }
}

TEST(RosterHeaders, NearestNamesOfAnUnknownHeader) {
  // Both suggestions are one edit from "Edit99": dropping a 9, or turning the first 9 into 1.
  EXPECT_EQ(nearestHeaders("Edit99", 2), (std::vector<std::string>{"Edit9", "Edit19"}));
  // A part of a caption finds the captions that hold it first.
  EXPECT_EQ(nearestHeaders("نام", 1), (std::vector<std::string>{"نام و نام خانوادگی پرسنل"}));
  // The suggested caption is one trailing letter shorter than the query.
  EXPECT_EQ(nearestHeaders("درصد فوق العاده شغلی", 1), (std::vector<std::string>{"درصد فوق العاده شغل"}));
}

// The suggestions as the plain definition makes them: every header's full
// edit distance table, then a stable sort.
std::vector<std::string> plainNearestHeaders(std::string_view header, std::size_t count) {
  // Levenshtein distance over code points with the full (a+1)×(b+1) table; d[i][j] is the edits
  // between the first i points of a and the first j of b, e.g. "ab" against "b" ends at 1.
  const auto distance = [](const std::u32string& a, const std::u32string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      for (std::size_t j = 1; j <= b.size(); ++j) {
        d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      }
    }
    return d[a.size()][b.size()];
  };
  const std::string folded = foldHeader(header);
  struct Candidate {
    bool contains;
    std::size_t distance;
    std::string text;
  };
  std::vector<Candidate> all;
  for (const RosterColumn& col : rosterColumns()) {
    // Both the name and the caption are candidates, so one column can give two suggestions; empty
    // captions are skipped.
    for (const std::string_view name : {col.name, std::string_view(col.header)}) {
      if (name.empty()) continue;
      const std::string f = foldHeader(name);
      // Containment counts either way round; an empty folded query marks nothing as containing,
      // since every string contains the empty one.
      const bool contains = !folded.empty() && (f.find(folded) != std::string::npos || folded.find(f) != std::string::npos);
      // Distances are taken on code points, not bytes, so a two-byte Persian letter counts as one
      // edit.
      all.push_back({contains, distance(files::codePoints(folded), files::codePoints(f)), std::string(name)});
    }
  }
  // The stable sort keeps column order, and name before caption, among equal keys; nearestHeaders
  // must reproduce that order exactly.
  std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
    if (a.contains != b.contains) return a.contains;
    return a.distance < b.distance;
  });
  std::vector<std::string> out;
  // A count of 0 gives an empty list; a count above the number of candidates gives them all.
  for (std::size_t i = 0; i < all.size() && i < count; ++i) out.push_back(all[i].text);
  return out;
}

TEST(RosterHeaders, NearestHeadersAsThePlainDefinitionGivesThem) {
  // Hand-picked edge cases: empty and punctuation-only text, case and spacing variants, Persian
  // digits, Arabic letter forms, a lone direction mark, a non-ASCII Latin letter and very long
  // repeats.
  std::vector<std::string> headers = {
      "", " ", ":", "E", "Edit", "edit26", "EDIT 26", "Edit266", "Edt26", "CheckBox", "Box12", "Combo", "PersonnelNo2",
      "x", "Radio", "ComboBox22", "Tarmim", "نام", "درصد", "درصد فوق", "فوق العاده", "گزینه", "گزینه فوق العاده",
      "شماره", "شماره پرسنلي", "شماره‌پرسنلی", "بيمه", "نوع", "حق اولاد", "۱۲", "سنوات ۱۲", "درصد افزايش",
      "ك", "ی", "‏", "ð", "Edit26Edit26Edit26Edit26Edit26Edit26Edit26Edit26Edit26Edit26Edit26",
      "زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد زیاد",
  };
  // Each header a letter short, a letter longer, with a letter changed, and
  // run into the next one.
  const auto& columns = rosterColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    for (const std::string_view h : {columns[i].name, std::string_view(columns[i].header)}) {
      const std::u32string points = files::codePoints(h);
      if (points.empty()) continue;
      // Encodes code points back to UTF-8 in one, two or three bytes, which covers every point
      // below 0x10000.
      const auto utf8 = [](const std::u32string& p) {
        std::string out;
        for (const char32_t c : p) {
          if (c < 0x80) {
            out += static_cast<char>(c);
          } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
          }
        }
        return out;
      };
      // For a one-point header mid is 0, so shorter becomes empty and is still tested.
      const std::size_t mid = points.size() / 2;
      std::u32string shorter = points, longer = points, changed = points;
      shorter.erase(mid, 1);
      longer.insert(mid, 1, U'ژ');  // ژ
      // The point at mid becomes '1', or س when it already is '1', so changed always differs from
      // the header.
      changed[mid] = changed[mid] == U'1' ? U'س' : U'1';
      headers.push_back(utf8(shorter));
      headers.push_back(utf8(longer));
      headers.push_back(utf8(changed));
      // Appends the next column's caption, wrapping to the first after the last; an empty caption
      // such as CheckBox1's leaves h unchanged.
      headers.push_back(std::string(h) + std::string(columns[(i + 1) % columns.size()].header));
    }
  }
  for (const std::string& header : headers) {
    // Counts 0, 1, 3 and 8 cover the empty result, the top pick and lists long enough to cross
    // ties.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
      EXPECT_EQ(nearestHeaders(header, count), plainNearestHeaders(header, count)) << header << " (" << count << ")";
    }
  }
}

TEST(RosterHeaders, TheReadmeShowsTheColumnsTable) {
  // An unreadable file leaves the stream empty, which the ASSERT below reports.
  std::ifstream in(VESTARA_README);
  std::stringstream readme;
  readme << in.rdbuf();
  ASSERT_FALSE(readme.str().empty());
  // The table must appear as an exact substring, so any change to the columns means regenerating
  // the README table.
  EXPECT_NE(readme.str().find(columnsTable()), std::string::npos)
      << "README.md's column table differs from vestara-batch --columns:\n"
      << columnsTable();
}

}  // namespace
}  // namespace vestara::roster

namespace vestara::roster {
namespace {

// Persian and Arabic-Indic digits become ASCII and the Arabic thousands and decimal signs become
// ',' and '.'; commas are dropped only when every group after the first has three digits.
TEST(RosterCells, NumbersAsSpreadsheetsWriteThem) {
  struct Case {
    std::string cell;
    std::string text;  // what the conversion reads
  } const cases[] = {
      {"72000000", "72000000"},
      {"72,000,000", "72000000"},
      {" 72,000,000 ", " 72000000 "},  // blanks around are kept for the as-typed conversions
      {"۷۲٬۰۰۰٬۰۰۰", "72000000"},
      {"٧٢,٠٠٠,٠٠٠٫٥", "72000000.5"},
      {"1,234.", "1234."},
      {"12,345,678.90", "12345678.90"},
      {"1٬000,000", "1000000"},
      {"۱۲٫۵", "12.5"},
      {"۷", "7"},
      // Pasted from a right-to-left text: the marks and ZWNJ go, blanks stay.
      {"\u200F۱۲\u200C۵ ", "125 "},
      {"\u200E72,000,000\u200F", "72000000"},
      // Not groups of three: to the conversion as they stand (and fail there).
      {"12,42", "12,42"},
      {"1,2345", "1,2345"},
      {"1,00", "1,00"},
      {"1,000,", "1,000,"},
      {"1234,567", "1234,567"},
      {",123", ",123"},
      {"-1,000", "-1,000"},
      {"1,000.5.5", "1,000.5.5"},
      {"1.2.3", "1.2.3"},
      {"12/5", "12/5"},
      {"abc", "abc"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(numberCell(c.cell), c.text) << c.cell;
}

// yesNoCell returns whether the word is recognised and sets ticked only for a yes or a no; an
// empty cell is valid and leaves ticked unset.
TEST(RosterCells, YesNoWordsAndFundNames) {
  struct Case {
    const char* cell;
    bool valid;
    std::optional<bool> ticked;
  } const words[] = {
      {"1", true, true},     {"0", true, false},      {"true", true, true},   {"TRUE", true, true},
      {"False", true, false}, {"بله", true, true},    {"خیر", true, false},   {"خير", true, false},
      {"", true, std::nullopt}, {"yes", false, std::nullopt}, {"2", false, std::nullopt},
      {"۱", true, true},     {"٠", true, false},      {" \u200Fبله ", true, true},
  };
  for (const auto& w : words) {
    std::optional<bool> ticked;
    EXPECT_EQ(yesNoCell(w.cell, ticked), w.valid) << w.cell;
    EXPECT_EQ(ticked, w.ticked) << w.cell;
  }
  // A fund is given as its digit or its full name, with the Arabic yeh form accepted; a partial
  // name, another digit or an empty cell gives nullopt.
  EXPECT_EQ(fundCell("0"), 0);
  EXPECT_EQ(fundCell("1"), 1);
  EXPECT_EQ(fundCell("۱"), 1);
  EXPECT_EQ(fundCell("سازمان بازنشستگی"), 0);
  EXPECT_EQ(fundCell("سازمان بازنشستگي"), 0);  // Arabic yeh, as Windows-1256 writes it
  EXPECT_EQ(fundCell("تامین اجتماعی"), 1);
  EXPECT_EQ(fundCell("تامین"), std::nullopt);
  EXPECT_EQ(fundCell("2"), std::nullopt);
  EXPECT_EQ(fundCell(""), std::nullopt);
}

}  // namespace
}  // namespace vestara::roster

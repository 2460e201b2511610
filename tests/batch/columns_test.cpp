/*
 * Checks how roster spreadsheet headers map to calculator controls. columnByHeader accepts a
 * control's exact name or a caption that folds to the same form. The folding ignores spacing, a
 * trailing colon, ZWNJ and the Arabic letter variants. rosterColumns must cover each settable
 * control once, with no two headers folding alike. nearestHeaders must suggest close names for an
 * unknown header. The README must contain columnsTable verbatim.
 */
#include "batch/columns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace vestara::batch {
namespace {

using calc::Control;

// Control names match case-sensitively, so "edit26" misses, while captions match after folding;
// the "Not a column" cases cover results, blanks, a bare colon and partial captions.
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
      // Not a column.
      {"edit26", std::nullopt},
      {"جمع کل حکم", std::nullopt},  // a result
      {"E16", std::nullopt},
      {"", std::nullopt},
      {":", std::nullopt},
      {"نام", std::nullopt},
  };
  for (const Case& c : cases) {
    const RosterColumn* col = columnByHeader(c.header);
    // Stopping here on a mismatch keeps *c.control from being read when no control is expected.
    ASSERT_EQ(col != nullptr, c.control.has_value()) << c.header;
    if (col != nullptr) {
      EXPECT_EQ(calc::controlName(col->control), calc::controlName(*c.control)) << c.header;
    }
  }
}

TEST(RosterHeaders, EverySettableControlHasOneColumnAndNoTwoHeadersFoldAlike) {
  std::set<std::string> seen;
  std::size_t settable = 0;
  // The column count must equal the number of settable controls in controlTable.
  for (const calc::ControlInfo& info : calc::controlTable()) settable += calc::isSettable(info.control) ? 1 : 0;
  EXPECT_EQ(rosterColumns().size(), settable);
  for (const RosterColumn& col : rosterColumns()) {
    // Control names and folded headers share one set, so a caption folding to any control's name
    // also fails.
    EXPECT_TRUE(seen.insert(std::string(calc::controlName(col.control))).second);
    // CheckBox1 has no caption and is reachable only by its name.
    if (col.control == Control::CheckBox1) {
      EXPECT_EQ(col.header, "");
      continue;
    }
    ASSERT_FALSE(col.header.empty()) << calc::controlName(col.control);
    EXPECT_TRUE(seen.insert(foldHeader(col.header)).second) << col.header;
    // Pointer equality proves lookup returns this very column, not another with an equal fold.
    EXPECT_EQ(columnByHeader(col.header), &col) << col.header;
  }
}

TEST(RosterHeaders, NearestNamesOfAnUnknownHeader) {
  // Both suggestions are near spellings of the unknown name, listed in the asserted order.
  EXPECT_EQ(nearestHeaders("Edit99", 2), (std::vector<std::string>{"Edit9", "Edit19"}));
  // A part of a caption finds the captions that hold it first.
  EXPECT_EQ(nearestHeaders("نام", 1), (std::vector<std::string>{"نام و نام خانوادگی پرسنل"}));
  EXPECT_EQ(nearestHeaders("درصد فوق العاده شغلی", 1), (std::vector<std::string>{"درصد فوق العاده شغل"}));
}

TEST(RosterHeaders, TheReadmeShowsTheColumnsTable) {
  std::ifstream in(VESTARA_README);
  std::stringstream readme;
  readme << in.rdbuf();
  // An unopened file reads as empty, so this catches a wrong README path before the search.
  ASSERT_FALSE(readme.str().empty());
  EXPECT_NE(readme.str().find(columnsTable()), std::string::npos)
      << "README.md's column table differs from vestara-batch --columns:\n"
      << columnsTable();
}

}  // namespace
}  // namespace vestara::batch

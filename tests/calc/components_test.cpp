// The component table is the one list of the components: the worked lines,
// the panel's writing and the documentation's tables follow it.
#include "calc/components.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "calc/results.h"
#include "calc/text_forms.h"
#include "calc/trace.h"

namespace vestara::calc {
namespace {

std::string fileText(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string modeWords(InMode mode) {
  switch (mode) {
    case InMode::Either: return {};
    case InMode::Khas: return "خاص";
    case InMode::Makhsus: return "مخصوص";
  }
  return {};
}

// README.md's table of the output's component columns.
std::string readmeTable() {
  std::string out =
      "| Column | Persian name | Group | Result box |\n"
      "|---|---|---|---|\n";
  for (const Component& c : kComponents) {
    std::string box = "—";
    if (c.box) {
      box = "`" + std::string(controlName(*c.box)) + "`";
      if (c.mode != InMode::Either) box += " («" + modeWords(c.mode) + "» mode)";
    }
    out += "| `" + std::string(c.name) + "` | " + std::string(c.words) + " | " + std::string(groupWords(c.group)) +
           " | " + box + " |\n";
  }
  return out;
}

// The manual page's list of them: the column, then its Persian name and the box.
std::string manTable() {
  std::string out;
  for (const Component& c : kComponents) {
    out += ".TP\n.B " + std::string(c.name) + "\n" + std::string(c.words);
    if (c.box) {
      out += " (" + std::string(controlName(*c.box));
      if (c.mode != InMode::Either) out += ", " + modeWords(c.mode);
      out += ")";
    }
    out += "\n";
  }
  return out;
}

TEST(Components, TheReadmeAndTheManualListTheTable) {
  const std::string readme = fileText(VESTARA_README);
  ASSERT_FALSE(readme.empty());
  EXPECT_NE(readme.find(readmeTable()), std::string::npos)
      << "README.md's component table differs from calc/components.h:\n" << readmeTable();
  const std::string man = fileText(VESTARA_MANPAGE);
  ASSERT_FALSE(man.empty());
  EXPECT_NE(man.find(manTable()), std::string::npos)
      << "vestara-batch.1's component list differs from calc/components.h:\n" << manTable();
}

// The worked lines name every component by the table's words, and list the
// parts in the table's order under the table's groups.
TEST(Components, TheWorkedLinesUseTheTablesNamesAndOrder) {
  for (const Component& c : kComponents) {
    const TracedField* f = tracedField(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->words, c.words) << c.name;
    EXPECT_EQ(f->member, c.field) << c.name;
  }
  std::vector<const Component*> listed;
  for (const Component& c : kComponents) {
    if (c.listed > 0) listed.push_back(&c);
  }
  std::sort(listed.begin(), listed.end(), [](auto* a, auto* b) { return a->listed < b->listed; });
  const std::vector<ExplainedPart>& parts = explainedParts();
  ASSERT_EQ(parts.size(), listed.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].part, listed[i]->name) << i;
    EXPECT_EQ(parts[i].group, groupWords(listed[i]->group)) << listed[i]->name;
  }
  EXPECT_EQ(parts.front().part, "Mabna");
  EXPECT_EQ(parts.back().part, "Maskan");
}

// The panel's caption beside a box is its component's name; the control
// table holds the captions as the window opens ("خاص" mode). The .ui file
// itself is compared in control_table_test.
TEST(Components, APanelComponentIsNamedByTheCaptionBesideItsBox) {
  for (const Component& c : kComponents) {
    if (!c.box || c.mode == InMode::Makhsus) continue;
    EXPECT_EQ(c.words, captionWords(*c.box)) << c.name;
    EXPECT_EQ(shownPart(*c.box, c.mode == InMode::Makhsus), c.name);
  }
  const Component* fma = component("FMA");
  ASSERT_NE(fma, nullptr);
  EXPECT_EQ(shownPart(*fma->box, true), "FMA");
  EXPECT_EQ(fma->words, "فوق العاده مخصوص");
  // Where the panel and the report caption one amount differently, the
  // panel's caption names it; amounts the panel does not show take the
  // report's caption, without the trailing " :".
  EXPECT_EQ(component("Barjastegi")->words, "فوق العاده برجستگی");
  EXPECT_EQ(component("Khas")->words, "مجموع فوق العاده\u200cهای موضوع ماده (۶) قانون");
  EXPECT_EQ(component("Ashae")->words, "فوق العاده كار با اشعه");  // Arabic kaf, as the window writes it
  EXPECT_EQ(component("Nothing"), nullptr);
}

// The panel is written from the table: each box once, in the table's
// order, the total last, the hint where the table says so.
TEST(Components, ThePanelIsWrittenAsTheTableSays) {
  State s;
  double v = 1.25;
  for (const Component& c : kComponents) s.*c.field = (v += 1000);
  for (bool makhsus : {false, true}) {
    const std::vector<ShownValue> shown = shownResults(s, makhsus);
    int last = 0;
    for (const ShownValue& value : shown) {
      const Component* c = component(shownPart(value.control, makhsus));
      ASSERT_NE(c, nullptr) << controlName(value.control);
      EXPECT_EQ(c->box, value.control);
      EXPECT_GT(c->written, last) << c->name;
      last = c->written;
      EXPECT_EQ(value.hint.has_value(), c->shown == Shown::AmountAndHint) << c->name;
    }
    EXPECT_EQ(shown.back().control, Control::E16);
    const auto boxes = std::count_if(kComponents.begin(), kComponents.end(), [&](const Component& c) {
      return c.box && (c.mode == InMode::Either || (c.mode == InMode::Makhsus) == makhsus);
    });
    EXPECT_EQ(static_cast<long>(shown.size()), boxes);
  }
  // One box, the mode's amount.
  auto ee9 = [&](bool makhsus) {
    for (const ShownValue& value : shownResults(s, makhsus)) {
      if (value.control == Control::EE9) return value.text;
    }
    return std::string("none");
  };
  EXPECT_EQ(ee9(false), amountText(s.Makh));
  EXPECT_EQ(ee9(true), amountText(s.FMA));
}

}  // namespace
}  // namespace vestara::calc

// Files made by earlier versions of the program open unchanged, and the
// schema this program writes holds exactly the decree it keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calc/state.h"
#include "store/decree.h"
#include "store/records.h"
#include "store/sqlite.h"
#include "../test_files.h"

namespace vestara::store {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = VESTARA_STORE_FIXTURES;

// Every year, employee and decree, written as fixtures/dump.cpp wrote
// records.expected with the program that made the fixtures; with `facts`, as
// fixtures/dump_v3.cpp wrote records-v3.expected (employees 1001 to 1004,
// each decree's facts, who left service).
std::string dump(Records& r, bool facts = false) {
  std::string out;
  const auto exact = [](double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return std::string(buf);
  };
  for (int y : r.years()) {
    out += "year " + std::to_string(y);
    const auto base = r.yearBase(y);
    for (const auto& l : *base) out += " " + l;
    out += "\n";
  }
  const std::vector<std::string> numbers =
      facts ? std::vector<std::string>{"1001", "1002", "1003", "1004"} : std::vector<std::string>{"1001", "1002", "1003"};
  for (const std::string& n : numbers) {
    const auto e = r.employee(n);
    if (!e) {
      out += std::string("no employee ") + n + "\n";
      continue;
    }
    out += "employee " + e->number + " " + e->name + "\n";
    for (const auto& d : r.history(n)) {
      out += "decree " + std::to_string(d.id) + " " + d.employee + " " + std::to_string(d.year) +
             " supersedes=" + std::to_string(d.supersedes.value_or(0)) + " failure=" + d.failure.value_or("") +
             " total=" + d.total + " made=" + d.madeAt + " version=" + d.version + " fp=" + d.fingerprint + "\n";
      const auto controls = inputControls();
      for (std::size_t i = 0; i < controls.size(); ++i) {
        out += "  " + std::string(calc::controlName(controls[i])) + "=" + d.inputs[i] + "\n";
      }
      for (std::size_t i = 0; i < d.components.size(); ++i) {
        out += "  " + std::string(calc::kComponents[i].name) + "=" + exact(d.components[i]) + "\n";
      }
      if (!facts) continue;
      out += "  number=" + std::to_string(d.number) + " type=" + d.type + " issued=" + d.issueDate +
             " effective=" + d.effectiveDate + " reason=" + d.reason + " user=" + d.userName + " name=" + d.name +
             " source=" + std::to_string(d.source.value_or(0)) + " base=";
      for (const auto& l : d.base) out += l + ";";
      out += "\n";
    }
    if (!facts) continue;
    for (int y : r.years()) {
      if (auto left = r.leftService(n, y)) out += "  left " + std::to_string(y) + " " + *left + "\n";
    }
  }
  return out;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class OldFiles : public ::testing::Test, protected tests::TempFolder {
 protected:
  OldFiles() : TempFolder("vestara-old-files") {}
};

TEST_F(OldFiles, EveryDecreeOfAnOlderSchemaReadsAsItWasWritten) {
  const auto expected = lines(tests::readFile(kFixtures / "records.expected"));
  ASSERT_GT(expected.size(), 100u);
  for (const char* name : {"records-v1.db", "records-v2.db"}) {
    SCOPED_TRACE(name);
    const fs::path copy = dir / name;
    fs::copy_file(kFixtures / name, copy);
    auto opened = Records::open(copy);
    ASSERT_TRUE(opened) << opened.reason();
    const auto got = lines(dump(**opened));
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
    // Each year's decrees are numbered in the order they were stored, a
    // year's first an import and a superseding one a correction, effective
    // 1 Farvardin, with the year's base data and the employee's name.
    for (const char* n : {"1001", "1002", "1003"}) {
      for (const auto& d : (*opened)->history(n)) {
        SCOPED_TRACE(d.id);
        EXPECT_EQ(d.type, d.supersedes ? "correction" : "import");
        EXPECT_EQ(d.effectiveDate, std::to_string(d.year) + "/01/01");
        EXPECT_EQ(d.base, *(*opened)->yearBase(d.year));
        EXPECT_EQ(d.name, (*opened)->employee(n)->name);
        EXPECT_EQ(d.issueDate.size(), 10u);
        EXPECT_EQ(d.issueDate.substr(0, 8), "1405/09/");  // stored 2026-12-13 (UTC): 1405/09/22 give or take a day
        EXPECT_FALSE(d.source);
      }
    }
    {
      sql::Connection db(copy, sql::Connection::Mode::ReadOnly);
      sql::Statement st(db, "SELECT d.year, d.id, f.number FROM decrees AS d JOIN decree_facts AS f ON f.decree = d.id "
                            "ORDER BY d.year, d.id");
      std::map<int, std::int64_t> last;
      int count = 0;
      while (st.step()) {
        const int y = static_cast<int>(st.integer(0));
        EXPECT_EQ(st.integer(2), last[y] + 1) << "decree " << st.integer(1);
        last[y] = st.integer(2);
        ++count;
      }
      EXPECT_EQ(count, db.queryInt("SELECT count(*) FROM decrees"));
      EXPECT_GT(count, 3);
    }
    // Opened again, the migrated file is left as it is.
    opened->reset();
    auto again = Records::open(copy);
    ASSERT_TRUE(again) << again.reason();
    EXPECT_EQ(lines(dump(**again)), expected);
  }
}

// A schema-3 file (numbers, types, dates, reasons, sources, leaving service)
// reads the same after the later migrations, keeps refusing an unknown
// decree type and any change or deletion of a decree's facts.
TEST_F(OldFiles, ASchema3FileKeepsEveryFactOfEveryDecree) {
  const auto expected = lines(tests::readFile(kFixtures / "records-v3.expected"));
  ASSERT_GT(expected.size(), 100u);
  const fs::path copy = dir / "records-v3.db";
  fs::copy_file(kFixtures / "records-v3.db", copy);
  for (int round = 0; round < 2; ++round) {  // migrated, then opened again as it is
    SCOPED_TRACE(round);
    auto opened = Records::open(copy);
    ASSERT_TRUE(opened) << opened.reason();
    const auto got = lines(dump(**opened, true));
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
    EXPECT_TRUE((*opened)->currentDecree("1002", 1404));
  }
  sql::Connection db(copy, sql::Connection::Mode::ReadWrite);
  EXPECT_EQ(db.queryInt("PRAGMA user_version"), Records::kSchemaVersion);
  const std::string facts = "(decree, year, number, type, issue_date, effective_date, Edit11, Edit19, Edit14, Edit15, "
                            "Edit17, EAele, EOlad) VALUES (1000, 1403, 99, '%s', '', '', '', '', '', '', '', '', '')";
  for (const char* type : {"bogus", "Annual", ""}) {
    char sql[512];
    std::snprintf(sql, sizeof sql, ("INSERT INTO decree_facts" + facts).c_str(), type);
    EXPECT_THROW(db.exec(sql), sql::Error) << type;
  }
  for (const char* change : {"UPDATE decree_facts SET reason = 'x' WHERE decree = 1",
                             "DELETE FROM decree_facts WHERE decree = 1", "DELETE FROM decrees WHERE id = 12"}) {
    EXPECT_THROW(db.exec(change), sql::Error) << change;
  }
  EXPECT_EQ(db.queryInt("SELECT count(*) FROM decree_facts"), 12);
  char sql[512];  // the refusals above were the type's: a known one goes in
  std::snprintf(sql, sizeof sql, ("INSERT INTO decree_facts" + facts).c_str(), "next-year-again");
  EXPECT_NO_THROW(db.exec(sql));
}

// The decree table of the schema written today holds one column per input of
// the control table and one per component, and nothing else besides the
// fixed ones: an input or component added without a migration fails here.
TEST_F(OldFiles, TheDecreeColumnsAreTheInputsAndTheComponents) {
  auto opened = Records::open(dir / "new.db");
  ASSERT_TRUE(opened) << opened.reason();
  opened->reset();
  sql::Connection db(dir / "new.db", sql::Connection::Mode::ReadOnly);
  sql::Statement st(db, "SELECT name, type FROM pragma_table_info('decrees') ORDER BY cid");
  std::vector<std::string> inputs, reals;
  std::set<std::string> fixed;
  while (st.step()) {
    const std::string column = st.text(0), type = st.text(1);
    if (fixed.size() < 9) fixed.insert(column);
    else if (type == "TEXT") inputs.push_back(column);
    else if (type == "REAL") reals.push_back(column);
    else ADD_FAILURE() << column << " " << type;
  }
  EXPECT_EQ(fixed, (std::set<std::string>{"id", "employee", "year", "supersedes", "made_at", "version", "fingerprint",
                                          "failure", "E16"}));
  std::vector<std::string> wantInputs, wantComponents;
  for (calc::Control c : inputControls()) wantInputs.emplace_back(calc::controlName(c));
  for (const auto& c : calc::kComponents) wantComponents.emplace_back(c.name);
  EXPECT_EQ(wantComponents.size(), 37u);
  EXPECT_EQ(inputs, wantInputs);
  EXPECT_EQ(reals, wantComponents);
}

// A file whose employee index is damaged so that a year comes back out of
// order (found by the records fuzzer): walking the year in parts, as next
// year does, is refused with a reason instead of going round again or
// taking an employee twice.
TEST_F(OldFiles, AYearWhoseEmployeesComeOutOfOrderIsRefused) {
  const fs::path copy = dir / "damaged.db";
  fs::copy_file(kFixtures / "damaged-employee-index.db", copy);
  auto opened = Records::open(copy);
  ASSERT_TRUE(opened) << opened.reason();
  Records& r = **opened;
  bool refused = false;
  for (int year : r.years()) {
    std::string after;
    std::set<std::string> seen;
    try {
      for (int part = 0; part < 64; ++part) {
        std::size_t read = 0;
        r.forEachCurrentAfter(year, after, 3, [&](YearEntry& e) {
          EXPECT_TRUE(seen.insert(e.employee.number).second) << e.employee.number << " taken twice";
          after = e.employee.number;
          ++read;
        });
        if (read < 3) break;
      }
    } catch (const StoreError& e) {
      refused = true;
      EXPECT_NE(std::string(e.what()).find("آسیب دیده"), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(refused) << "the damaged year was read as if whole";
}

}  // namespace
}  // namespace vestara::store

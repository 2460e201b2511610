// vestara-batch with a records file, run as a program.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "store/records.h"
#include "../test_files.h"

namespace {

namespace fs = std::filesystem;
using vestara::calc::Control;
using vestara::store::Records;

const char* const kBase1403 = "90000\n18\n104000000\n120000000\n130000000\n9000000\n9000000\n";
const char* const kBase1404 = "100000\n18\n104000000\n120000000\n130000000\n9000000\n9000000\n";

struct Table {
  std::vector<std::vector<std::string>> rows;
  std::string cell(std::size_t row, const std::string& column) const {
    const auto& header = rows.at(0);
    const auto it = std::find(header.begin(), header.end(), column);
    EXPECT_NE(it, header.end()) << column;
    if (it == header.end()) return {};
    return rows.at(row).at(static_cast<std::size_t>(it - header.begin()));
  }
};

Table parse(const std::string& text) {
  Table t;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    t.rows.push_back(vestara::tests::splitCsvLine(line));
  }
  return t;
}

std::string sqlText(const fs::path& db, const std::string& query) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(h, query.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const auto* p = sqlite3_column_text(st, 0);
    out = p ? reinterpret_cast<const char*>(p) : "";
  } else {
    out = std::string("error: ") + sqlite3_errmsg(h);
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

class RecordsRun : public ::testing::Test, protected vestara::tests::TempFolder {
 protected:
  RecordsRun() : TempFolder("vestara-records-run") {
    write("1403.ini", kBase1403);
    write("1404.ini", kBase1404);
  }

  int exec(const std::string& args) {
    const int status = shell(std::string(VESTARA_BATCH_EXE) + " " + args + " >out.txt 2>err.txt");
    out = read("out.txt");
    err = read("err.txt");
    return status;
  }

  std::string out, err;
};

// Two employees worked by hand, listed out of order, and one that fails.
const char* const kRoster =
    "PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,CheckBox11,CheckBox12\n"
    "205,مریم احمدی,7,1,58000010,7500005,4,40,80,0,0\n"
    "101,علی رضایی,10,0,72000000,11000000,5,50,100,1,0\n"
    "300,بی گروه,,0,1,0,5,50,100,0,0\n";

TEST_F(RecordsRun, StoresTheRowsThatComputeAndNamesThemByPersonnelNumber) {
  write("r.csv", kRoster);
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini r.csv"), 1) << err;
  const Table t = parse(out);
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(t.rows[0][0], "row");
  EXPECT_EQ(t.rows[0][1], "PersonnelNo");
  EXPECT_EQ(t.rows[0][2], "Edit1");
  EXPECT_EQ(t.cell(1, "PersonnelNo"), "205");
  EXPECT_EQ(t.cell(3, "status"), "error");

  std::string reason;
  auto r = Records::open(dir / "v.db", reason);
  ASSERT_TRUE(r) << reason;
  EXPECT_EQ(r->yearBase(1403)->at(0), "90000");
  const auto year = r->currentDecrees(1403);
  ASSERT_EQ(year.size(), 2u);  // the failed row is not stored
  EXPECT_EQ(year[0].employee.number, "101");
  EXPECT_EQ(year[0].employee.name, "علی رضایی");
  EXPECT_EQ(year[0].decree.total, t.cell(2, "E16"));
  EXPECT_EQ(year[1].employee.number, "205");
  EXPECT_EQ(std::to_string(static_cast<long long>(year[1].decree.component("Mabna"))), t.cell(1, "Mabna"));

  // Run again: every decree is superseded, none changed.
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini r.csv"), 1) << err;
  EXPECT_EQ(r->currentCount(1403), 2);
  EXPECT_EQ(r->history("101").size(), 2u);
}

TEST_F(RecordsRun, NextYearCarriesBaseSalaryAndSeniorityWorkedByHand) {
  write("r.csv", kRoster);
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini r.csv"), 1) << err;
  ASSERT_EQ(exec("--db v.db --next-year 1403 1404 --base 1404.ini"), 0) << err;
  const Table t = parse(out);
  ASSERT_EQ(t.rows.size(), 3u);  // 300 did not compute in 1403
  EXPECT_EQ(t.rows[0][1], "PersonnelNo");
  // Personnel-number order.
  EXPECT_EQ(t.cell(1, "PersonnelNo"), "101");
  EXPECT_EQ(t.cell(2, "PersonnelNo"), "205");
  EXPECT_EQ(t.cell(2, "Edit1"), "مریم احمدی");

  // 101, group 10 (base number 950), seniority 5 %:
  //   1403: Mabna = 950 × 90,000 = 85,500,000
  //         San   = (72,000,000 + 11,000,000) × 5 / 100 + 11,000,000 = 15,150,000
  //   1404: EHGabl 85500000, EAGabl 15150000
  //         Mabna = 950 × 100,000 = 95,000,000
  //         San   = (85,500,000 + 15,150,000) × 5 / 100 + 15,150,000 = 20,182,500
  EXPECT_EQ(t.cell(1, "Mabna"), "95000000");
  EXPECT_EQ(t.cell(1, "San"), "20182500");
  // 205, group 7 (base number 740), seniority 4 %:
  //   1403: Mabna = 740 × 90,000 = 66,600,000
  //         San   = (58,000,010 + 7,500,005) × 4 / 100 + 7,500,005 = 10,120,005.6, printed 10,120,006
  //   1404: EHGabl 66600000, EAGabl 10120006
  //         Mabna = 740 × 100,000 = 74,000,000
  //         San   = (66,600,000 + 10,120,006) × 4 / 100 + 10,120,006 = 13,188,806.24
  EXPECT_EQ(t.cell(2, "Mabna"), "74000000");
  EXPECT_EQ(t.cell(2, "San"), "13188806.24");

  std::string reason;
  auto r = Records::open(dir / "v.db", reason);
  ASSERT_TRUE(r) << reason;
  EXPECT_EQ(r->yearBase(1404)->at(0), "100000");
  const auto d = r->currentDecree("205", 1404);
  ASSERT_TRUE(d);
  EXPECT_EQ(vestara::store::inputText(d->inputs, Control::EHGabl), "66600000");
  EXPECT_EQ(vestara::store::inputText(d->inputs, Control::EAGabl), "10120006");
  EXPECT_EQ(vestara::store::inputText(d->inputs, Control::Edit5), "40");
  EXPECT_EQ(vestara::store::inputText(d->inputs, Control::ComboBox3), "1");
  const auto year = r->currentDecrees(1404);
  ASSERT_EQ(year.size(), 2u);
  EXPECT_EQ(year[1].previousTotal, r->currentDecree("205", 1403)->component("Koll"));

  // Without base data, or from a year with nothing in it: nothing is made.
  EXPECT_EQ(exec("--db v.db --next-year 1404 1405"), 2);
  EXPECT_EQ(exec("--db v.db --next-year 1399 1400 --base 1404.ini"), 2);
  EXPECT_NE(err.find("1399"), std::string::npos);
  EXPECT_EQ(r->years(), (std::vector<int>{1403, 1404}));
}

TEST_F(RecordsRun, AnExportedYearRecomputesToTheSameTotals) {
  // Every kind of input: ticks, both lists, the allowance mode, the adjustment.
  write("r.csv",
        "PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,Edit8,Edit44,Edit12,Edit9,"
        "CheckBox11,CheckBox13,CheckBox14,CheckBox4,RadioButton2,Edit10,Edit29,Edit28,Edit34,Edit35\n"
        "1,\"Rezaei, Ali\",10,0,72000000,11000000,5,50,100,35,10,2,2,1,0,0,1,0,,12.5,5,2,150000\n"
        "2,مریم احمدی,7,1,58000000,7500000,4,40,80,0,0,0,1,1,1,0,0,1,30,0,0,0,0\n"
        "3,رضا کریمی,14,0,93000000,15200000,5,60,120,40,15,3,0,0,0,1,1,0,,0,0,0,0\n");
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini r.csv"), 0) << err;
  const Table first = parse(out);
  ASSERT_EQ(exec("--db v.db --year 1403 --export-roster back.csv"), 0) << err;
  EXPECT_EQ(out, "");
  const Table exported = parse(read("back.csv"));
  EXPECT_EQ(exported.rows[0][0], "PersonnelNo");
  EXPECT_EQ(exported.rows[0][1], "Edit1");
  EXPECT_EQ(exported.cell(1, "Edit1"), "Rezaei, Ali");
  EXPECT_EQ(exported.cell(1, "ComboBox2"), "10");

  // Into another file and year, and without any file at all.
  ASSERT_EQ(exec("--db other.db --year 1499 --base 1403.ini back.csv"), 0) << err;
  const Table again = parse(out);
  ASSERT_EQ(exec("--base 1403.ini back.csv"), 0) << err;
  const Table plain = parse(out);
  ASSERT_EQ(first.rows.size(), 4u);
  EXPECT_EQ(again.rows, first.rows);
  EXPECT_EQ(plain.rows, first.rows);

  EXPECT_EQ(exec("--db v.db --year 1390 --export-roster none.csv"), 2);
  EXPECT_FALSE(fs::exists(dir / "none.csv"));
}

TEST_F(RecordsRun, NamesThatStartLikeFormulasAreGuardedInExportsAndReadBackUnchanged) {
  const std::string names[] = {"=HYPERLINK(\"http://example.invalid\",\"x\")", "+1+cmd|' /C calc'!A0", "@SUM(1+1)",
                               "-x", "''=kept", "\tTab"};
  std::string roster = "PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n";
  for (std::size_t i = 0; i < std::size(names); ++i) {
    std::string quoted;
    for (char ch : names[i]) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    roster += (i == 3 ? "-" : "") + std::to_string(100 + i) + ",\"" + quoted + "\",10,0,72000000,11000000,5,50,100\n";
  }
  write("r.csv", roster);
  const std::string umask = std::string("umask 022; ") + VESTARA_BATCH_EXE;
  ASSERT_EQ(shell(umask + " --db v.db --year 1403 --base 1403.ini r.csv >out.txt 2>err.txt"), 0) << read("err.txt");
  ASSERT_EQ(shell(umask + " --db v.db --year 1403 --export-roster back.csv 2>err.txt"), 0) << read("err.txt");
  ASSERT_EQ(shell(umask + " --db v.db --year 1403 --export-decrees decrees.csv 2>err.txt"), 0) << read("err.txt");
  const std::string back = read("back.csv");
  // Texts get the apostrophe; numbers, the negative ones too, do not.
  EXPECT_NE(back.find("\n100,\"'=HYPERLINK("), std::string::npos) << back;
  EXPECT_NE(back.find("\n101,'+1+cmd|' /C calc'!A0,"), std::string::npos) << back;
  EXPECT_NE(back.find("\n102,'@SUM(1+1),"), std::string::npos) << back;
  EXPECT_NE(back.find("\n'-103,'-x,10,72000000,"), std::string::npos) << back;
  EXPECT_NE(back.find("\n104,''=kept,"), std::string::npos) << back;
  EXPECT_NE(back.find("\n105,'\tTab,"), std::string::npos) << back;
  const std::string decrees = read("decrees.csv");
  EXPECT_NE(decrees.find("\n102,'@SUM(1+1),1403,"), std::string::npos) << decrees;
  EXPECT_NE(decrees.find("\n'-103,'-x,1403,"), std::string::npos) << decrees;

  // Read back: the same names and numbers, and the same export again.
  ASSERT_EQ(exec("--db other.db --year 1403 --base 1403.ini back.csv"), 0) << err;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const std::string number = (i == 3 ? "-" : "") + std::to_string(100 + i);
    // The first roster's own guard was taken off: «''=kept» was stored «'=kept».
    const std::string stored = i == 4 ? "'=kept" : names[i];
    EXPECT_EQ(sqlText(dir / "v.db", "SELECT name FROM employees WHERE number = '" + number + "'"), stored);
    EXPECT_EQ(sqlText(dir / "other.db", "SELECT name FROM employees WHERE number = '" + number + "'"), stored);
  }
  ASSERT_EQ(exec("--db other.db --year 1403 --export-roster again.csv"), 0) << err;
  EXPECT_EQ(read("again.csv"), back);
  // Every file with salaries is the owner's alone, whatever the umask.
  for (const char* name : {"v.db", "back.csv", "decrees.csv"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
  }
}

TEST_F(RecordsRun, OneStrayByteInAUtfEightRosterRenamesNoOne) {
  write("r.csv", kRoster);
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini r.csv"), 1) << err;
  const std::string before = sqlText(dir / "v.db", "SELECT group_concat(name, '|') FROM employees");
  // The same roster, one name typed elsewhere: a Windows-1256 «ی» (ED).
  std::string stray = kRoster;
  const std::size_t at = stray.find("احمدی") + std::string("احمد").size();
  stray.replace(at, 2, "\xED");
  write("stray.csv", stray);
  // A file and a pipe alike.
  for (const std::string& how : {std::string(""), std::string("cat stray.csv | ")}) {
    EXPECT_EQ(shell(how + VESTARA_BATCH_EXE + " --db v.db --year 1403 --base 1403.ini " +
                    (how.empty() ? "stray.csv" : "/dev/stdin") + " >out.txt 2>err.txt"),
              2)
        << how;
    err = read("err.txt");
    EXPECT_EQ(err, "vestara-batch: roster: line 2, byte " + std::to_string(at + 1) +
                       " of the file (0xED) is not UTF-8 in text that is UTF-8 elsewhere; nothing was read (save the "
                       "roster as UTF-8 again, or name its encoding with --encoding)\n")
        << how;
    EXPECT_EQ(sqlText(dir / "v.db", "SELECT group_concat(name, '|') FROM employees"), before) << how;
  }
}

TEST_F(RecordsRun, PersonnelNumbersInARosterWithoutTheFile) {
  write("r.csv",
        "Edit1,PersonnelNo,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n"
        "a,11,10,0,1,0,5,50,100\n"
        "b,,10,0,1,0,5,50,100\n"
        "c,11,10,0,1,0,5,50,100\n");
  ASSERT_EQ(exec("--base 1403.ini r.csv"), 1) << err;
  Table t = parse(out);
  EXPECT_EQ(t.rows[0][1], "PersonnelNo");
  EXPECT_EQ(t.cell(1, "status"), "ok");
  EXPECT_EQ(t.cell(2, "status"), "ok");  // a number is needed only to store the row
  EXPECT_EQ(t.cell(3, "status"), "error");
  EXPECT_NE(t.cell(3, "message").find("11"), std::string::npos);

  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini r.csv"), 1) << err;
  t = parse(out);
  EXPECT_EQ(t.cell(2, "status"), "error");
  EXPECT_NE(t.cell(2, "message").find("شماره پرسنلی"), std::string::npos) << t.cell(2, "message");
  EXPECT_EQ(sqlText(dir / "v.db", "SELECT group_concat(employee) FROM current_decrees"), "11");

  // A roster without the column cannot be stored at all.
  write("plain.csv", "ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n10,0,1,0,5,50,100\n");
  EXPECT_EQ(exec("--db v.db --year 1404 --base 1403.ini plain.csv"), 2);
  EXPECT_NE(err.find("PersonnelNo"), std::string::npos);
  EXPECT_EQ(sqlText(dir / "v.db", "SELECT count(*) FROM years WHERE year = 1404"), "0");
}

// kRoster as a clerk's spreadsheet exports it: Persian headers (the number
// under «شماره پرسنلی»), ";" between fields, Persian digits, grouped amounts,
// «بله»/«خیر», the fund by name, and a trailing row of bare separators.
const char* const kPersianRoster =
    "شماره پرسنلی;نام و نام خانوادگی پرسنل;گروه مستخدم;نوع بیمه;حقوق مبنای حکم قبلی;افزایش سنواتی حکم قبلی;"
    "درصد افزایش سنواتی;درصد فوق العاده شغل;درصد فوق العاده جذب;مرد دارای همسر دائم یا زن سرپرست خانوار;"
    "مشمول افزایش سنواتی مضاعف\r\n"
    "۲۰۵;مریم احمدی;۷;تامین اجتماعی;58,000,010;۷٬۵۰۰٬۰۰۵;۴;۴۰;۸۰;خیر;0\r\n"
    "101;علی رضایی;۱۰;سازمان بازنشستگی;72,000,000;11,000,000;5;50;100;بله;false\r\n"
    "300;بی گروه;;0;1;0;5;50;100;0;0\r\n"
    ";;;;;;;;;;\r\n";

TEST_F(RecordsRun, APersianRosterIsStoredAsItsPlainForm) {
  write("plain.csv", kRoster);
  write("persian.csv", kPersianRoster);
  ASSERT_EQ(exec("--db plain.db --year 1403 --base 1403.ini plain.csv"), 1) << err;
  const Table plain = parse(out);
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini persian.csv"), 1) << err;
  const Table persian = parse(out);
  // The output is the plain roster's, PersonnelNo after row, except that the
  // number is the cell as given.
  ASSERT_EQ(persian.rows.size(), 4u);  // the empty row is no employee
  EXPECT_EQ(persian.rows[0], plain.rows[0]);
  EXPECT_EQ(persian.cell(1, "PersonnelNo"), "۲۰۵");
  for (std::size_t row = 1; row < 4; ++row) {
    for (const char* column : {"Edit1", "status", "message", "Mabna", "San", "Koll", "E16"}) {
      EXPECT_EQ(persian.cell(row, column), plain.cell(row, column)) << row << " " << column;
    }
  }
  // The summary line of a records run.
  EXPECT_NE(err.find("vestara-batch: 2 rows computed, 1 failed"), std::string::npos) << err;

  // Read back: the inputs as the conversions read them, the totals the same.
  std::string reason;
  auto r = Records::open(dir / "v.db", reason);
  auto p = Records::open(dir / "plain.db", reason);
  ASSERT_TRUE(r && p) << reason;
  const auto year = r->currentDecrees(1403);
  ASSERT_EQ(year.size(), 2u);
  EXPECT_EQ(year[0].employee.number, "101");
  EXPECT_EQ(year[0].employee.name, "علی رضایی");
  EXPECT_EQ(year[1].employee.number, "205");  // stored folded: one person per number
  const auto plain101 = p->currentDecree("101", 1403);
  const auto plain205 = p->currentDecree("205", 1403);
  ASSERT_TRUE(plain101 && plain205);
  EXPECT_EQ(year[0].decree.inputs, plain101->inputs);
  EXPECT_EQ(year[0].decree.total, plain101->total);
  EXPECT_EQ(year[1].decree.inputs, plain205->inputs);
  EXPECT_EQ(year[1].decree.total, plain205->total);
  EXPECT_EQ(vestara::store::inputText(year[1].decree.inputs, Control::EAGabl), "7500005");
  EXPECT_EQ(vestara::store::inputText(year[1].decree.inputs, Control::ComboBox3), "1");

  // Next year from it ends with its summary too; the export reads back as a
  // roster and prints none.
  // (--encoding speaks of a roster file; next year's inputs are read as made.)
  ASSERT_EQ(exec("--db v.db --next-year 1403 1404 --base 1404.ini --encoding UTF-16LE"), 0) << err;
  EXPECT_NE(err.find("vestara-batch: 2 rows computed, 0 failed"), std::string::npos) << err;
  EXPECT_EQ(parse(out).cell(1, "Edit1"), "علی رضایی");
  ASSERT_EQ(exec("--db v.db --year 1403 --export-roster back.csv"), 0) << err;
  EXPECT_EQ(err, "");
  ASSERT_EQ(exec("--base 1403.ini back.csv"), 0) << err;
  EXPECT_EQ(parse(out).cell(2, "E16"), persian.cell(1, "E16"));

  // A workbook out stores the same run.
  ASSERT_EQ(exec("--db book.db --year 1403 --base 1403.ini --out r.xlsx persian.csv"), 1) << err;
  EXPECT_TRUE(fs::exists(dir / "r.xlsx"));
  EXPECT_EQ(sqlText(dir / "book.db", "SELECT count(*) FROM current_decrees"), "2");
}

TEST_F(RecordsRun, ARefusedFileIsOneLineAndStaysAsItWas) {
  write("r.csv", kRoster);
  write("notes.db", "not a database at all, just text that is long enough to have a header\n");
  const std::string before = read("notes.db");
  EXPECT_EQ(exec("--db notes.db --year 1403 --base 1403.ini r.csv"), 2);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("notes.db"), std::string::npos);
  EXPECT_EQ(out, "");
  EXPECT_EQ(read("notes.db"), before);
  EXPECT_FALSE(fs::exists(dir / "notes.db-journal"));

  // Wrong commands never create a file.
  for (const char* args : {"--db n.db r.csv", "--year 1403 r.csv", "--db n.db --year 1403 --next-year 1 2 r.csv",
                           "--db n.db --next-year 1403 1404 --base 1404.ini r.csv",
                           "--db n.db --year 1403 --base missing.ini r.csv"}) {
    EXPECT_EQ(exec(args), 2) << args;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args << ": " << err;
    EXPECT_FALSE(fs::exists(dir / "n.db")) << args;
  }
}

// An import killed at any moment leaves the file whole, with the year as it
// was before the run or as the run made it, never a part of it.
TEST_F(RecordsRun, AKilledImportLeavesTheYearBeforeOrAfter) {
  constexpr int kRows = 20000;
  auto roster = [](const char* jobPercent) {
    std::string csv = "PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n";
    for (int i = 0; i < kRows; ++i) {
      csv += std::to_string(100000 + i) + ",n" + std::to_string(i) + "," + std::to_string(1 + i % 20) +
             ",0,72000000,11000000,5," + jobPercent + ",100\n";
    }
    return csv;
  };
  write("a.csv", roster("50"));
  write("b.csv", roster("60"));
  const fs::path db = dir / "v.db";

  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini --out out.csv a.csv"), 0) << err;
  const auto full = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

  std::mt19937 random(20260321);
  int killedMidway = 0;
  for (int round = 0; round < 12; ++round) {
    const char* rosterName = round % 2 == 0 ? "b.csv" : "a.csv";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(120);
      const int nul = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(nul, STDOUT_FILENO);
      ::dup2(nul, STDERR_FILENO);
      ::execl(VESTARA_BATCH_EXE, VESTARA_BATCH_EXE, "--db", "v.db", "--year", "1403", "--base", "1403.ini", "--out",
              "out.csv", rosterName, static_cast<char*>(nullptr));
      ::_exit(121);
    }
    std::uniform_int_distribution<long> delay(0, full.count() * 5 / 4);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++killedMidway;

    EXPECT_EQ(sqlText(db, "PRAGMA integrity_check"), "ok") << "round " << round;
    const std::string counts =
        sqlText(db, "SELECT count(*) || ' ' || sum(Edit5 = '50') || ' ' || sum(Edit5 = '60') FROM current_decrees "
                    "WHERE year = 1403");
    const std::string n = std::to_string(kRows);
    EXPECT_TRUE(counts == n + " " + n + " 0" || counts == n + " 0 " + n) << "round " << round << ": " << counts;
  }
  EXPECT_GT(killedMidway, 0);
  std::string reason;
  EXPECT_TRUE(Records::open(db, reason)) << reason;
}

}  // namespace

namespace {

std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Years change only on purpose: a year out of range makes no file; next year
// goes only into the year after and never over a year's decrees unless
// replacing; other base data for a year's decrees need --rebase.
TEST_F(RecordsRun, YearsChangeOnlyOnPurpose) {
  write("r.csv", kRoster);
  for (const char* bad : {"--year 0 --base 1403.ini r.csv", "--year -7 --base 1403.ini r.csv",
                          "--year 1500 --base 1403.ini r.csv", "--next-year 1299 1300 --base 1403.ini"}) {
    EXPECT_EQ(exec(std::string("--db new.db ") + bad), 2) << bad;
    EXPECT_FALSE(fs::exists(dir / "new.db")) << bad;
  }
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini r.csv"), 1) << err;
  ASSERT_EQ(exec("--db v.db --next-year 1403 1404 --base 1404.ini"), 0) << err;
  const std::string before = fileBytes(dir / "v.db");
  for (const char* bad : {"--next-year 1403 1404 --base 1404.ini", "--next-year 1403 1403 --base 1404.ini",
                          "--next-year 1403 1402 --base 1404.ini", "--next-year 1403 1405 --base 1404.ini",
                          "--year 1403 --base 1404.ini r.csv"}) {
    EXPECT_EQ(exec(std::string("--db v.db ") + bad), 2) << bad;
    EXPECT_EQ(out, "") << bad;
    EXPECT_EQ(fileBytes(dir / "v.db"), before) << bad;
  }
  // A name changed by a roster is listed.
  write("renamed.csv",
        "PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,CheckBox11,CheckBox12\n"
        "101,علی رضائی,10,0,72000000,11000000,5,50,100,1,0\n");
  ASSERT_EQ(exec("--db renamed.db --year 1403 --base 1403.ini r.csv"), 1) << err;
  ASSERT_EQ(exec("--db renamed.db --year 1403 renamed.csv"), 0) << err;
  EXPECT_NE(err.find("vestara-batch: renamed 101: علی رضایی -> علی رضائی"), std::string::npos) << err;

  // Replacing: only the decrees of employees with a current 1403 decree, on
  // 1404's own base data.
  ASSERT_EQ(exec("--db v.db --next-year 1403 1404 --replace"), 0) << err;
  EXPECT_EQ(sqlText(dir / "v.db", "SELECT group_concat(type) FROM (SELECT f.type FROM current_decrees AS d "
                                  "JOIN decree_facts AS f ON f.decree = d.id WHERE d.year = 1404 ORDER BY d.employee)"),
            "next-year-again,next-year-again");
  EXPECT_EQ(sqlText(dir / "v.db", "SELECT Edit11 FROM years WHERE year = 1404"), "100000");

  // Without --base the year's own base data; with other ones, --rebase
  // recomputes the year's decrees first.
  ASSERT_EQ(exec("--db v.db --year 1403 r.csv"), 1) << err;
  EXPECT_EQ(sqlText(dir / "v.db", "SELECT Edit11 FROM years WHERE year = 1403"), "90000");
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1404.ini --rebase r.csv"), 1) << err;
  EXPECT_EQ(sqlText(dir / "v.db", "SELECT Edit11 FROM years WHERE year = 1403"), "100000");
  EXPECT_EQ(sqlText(dir / "v.db", "SELECT count(*) FROM decree_facts WHERE year = 1403 AND type = 'rebase'"), "2");
}

// A correction of 1403 marks 1404 stale; --carry-forward recomputes it.
TEST_F(RecordsRun, ACorrectionCarriesForwardAndTheDecreesExport) {
  write("r.csv", kRoster);
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini r.csv"), 1) << err;
  ASSERT_EQ(exec("--db v.db --next-year 1403 1404 --base 1404.ini"), 0) << err;
  // 101's seniority percent corrected from 5 to 6 in 1403:
  //   San = (72,000,000 + 11,000,000) × 6 / 100 + 11,000,000 = 15,980,000
  write("fix.csv",
        "PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,CheckBox11,CheckBox12\n"
        "۱۰۱ ,علی رضایی,10,0,72000000,11000000,6,50,100,1,0\n");
  ASSERT_EQ(exec("--db v.db --year 1403 fix.csv"), 0) << err;
  EXPECT_NE(err.find("1 decree(s) of year 1404 stale"), std::string::npos) << err;
  ASSERT_EQ(exec("--db v.db --year 1404 --export-decrees d.csv"), 0) << err;
  Table d = parse(read("d.csv"));
  ASSERT_EQ(d.rows.size(), 4u);  // header, 101, 205, totals
  const std::vector<std::string> head(d.rows[0].begin(), d.rows[0].begin() + 9);
  EXPECT_EQ(head, (std::vector<std::string>{"PersonnelNo", "Edit1", "Year", "DecreeNo", "Type", "IssueDate",
                                            "EffectiveDate", "Status", "Message"}));
  EXPECT_EQ(d.rows[0].back(), "E16");
  EXPECT_EQ(d.cell(1, "PersonnelNo"), "101");
  EXPECT_EQ(d.cell(1, "Status"), "stale");
  EXPECT_EQ(d.cell(1, "Message"), "حکم سال قبل اصلاح شده");
  EXPECT_EQ(d.cell(2, "Status"), "ok");
  EXPECT_EQ(d.cell(1, "Type"), "next-year");
  EXPECT_EQ(d.cell(1, "DecreeNo"), "1");
  EXPECT_EQ(d.cell(2, "DecreeNo"), "2");
  EXPECT_EQ(d.cell(1, "EffectiveDate"), "1404/01/01");
  EXPECT_EQ(d.cell(1, "IssueDate").size(), 10u);
  EXPECT_EQ(d.cell(1, "San"), "20182500");
  EXPECT_EQ(d.cell(3, "Edit1"), "جمع");
  EXPECT_EQ(std::stod(d.cell(3, "Koll")), std::stod(d.cell(1, "Koll")) + std::stod(d.cell(2, "Koll")));

  // Carried: EAGabl 15,980,000, 1404's own 5 %:
  //   San = (85,500,000 + 15,980,000) × 5 / 100 + 15,980,000 = 21,054,000
  ASSERT_EQ(exec("--db v.db --carry-forward 1404"), 0) << err;
  Table carried = parse(out);
  ASSERT_EQ(carried.rows.size(), 2u);
  EXPECT_EQ(carried.cell(1, "PersonnelNo"), "101");
  EXPECT_EQ(carried.cell(1, "San"), "21054000");
  ASSERT_EQ(exec("--db v.db --carry-forward 1404"), 0) << err;  // nothing stale: no rows
  EXPECT_EQ(parse(out).rows.size(), 1u);
  ASSERT_EQ(exec("--db v.db --year 1404 --export-decrees d.csv"), 0) << err;
  d = parse(read("d.csv"));
  EXPECT_EQ(d.cell(1, "Status"), "ok");
  EXPECT_EQ(d.cell(1, "Type"), "carried");
  EXPECT_EQ(d.cell(1, "DecreeNo"), "3");
  ASSERT_EQ(exec("--db v.db --year 1404 --export-decrees d.xlsx"), 0) << err;
  EXPECT_EQ(read("d.xlsx").substr(0, 2), "PK");

  // The exported roster carries its base data: it computes the same with none given.
  ASSERT_EQ(exec("--db v.db --year 1404 --export-roster back.csv"), 0) << err;
  const Table back = parse(read("back.csv"));
  EXPECT_EQ(back.cell(1, "Edit11"), "100000");
  ASSERT_EQ(exec("--db other.db --year 1404 back.csv"), 0) << err;
  EXPECT_EQ(parse(out).cell(1, "Koll"), carried.cell(1, "Koll"));
  EXPECT_EQ(sqlText(dir / "other.db", "SELECT Edit11 FROM years WHERE year = 1404"), "100000");
  // Rows whose base data disagree, or disagree with --base, are refused.
  EXPECT_EQ(exec("--db other2.db --year 1404 --base 1403.ini back.csv"), 2);
  EXPECT_FALSE(fs::exists(dir / "other2.db"));
}

namespace {

// The hidden temporary files a run leaves beside its targets, if any.
std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.front() == '.' || name.rfind("vestara-xlsx-", 0) == 0) names.push_back(name);
  }
  return names;
}

}  // namespace

// An output that is an input or another output is refused before anything
// is written, whatever name leads to it.
TEST_F(RecordsRun, AnOutputThatIsAnInputOrAnotherOutputIsRefused) {
  write("r.csv", kRoster);
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini r.csv"), 1) << err;
  fs::create_symlink("v.db", dir / "link.csv");
  fs::create_hard_link(dir / "r.csv", dir / "hard.csv");
  fs::create_directory(dir / "sub");
  const std::string db = read("v.db");
  const std::string roster = read("r.csv");
  const std::string base = read("1403.ini");
  struct Case {
    const char* args;
    const char* first;
    const char* second;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"--db v.db --year 1404 --base 1403.ini --out v.db r.csv", "--out \"v.db\"", "records file \"v.db\""},
           {"--db v.db --year 1404 --base 1403.ini --explain v.db r.csv", "--explain \"v.db\"", "\"v.db\""},
           {"--db v.db --year 1403 --export-roster v.db", "--export-roster \"v.db\"", "\"v.db\""},
           {"--db v.db --year 1403 --export-decrees ./sub/../v.db", "--export-decrees", "records file \"v.db\""},
           {"--db v.db --year 1404 --base 1403.ini --out link.csv r.csv", "\"link.csv\"", "records file \"v.db\""},
           {"--db v.db --year 1404 --base 1403.ini --out r.csv r.csv", "--out \"r.csv\"", "roster \"r.csv\""},
           {"--db v.db --year 1404 --base 1403.ini --out hard.csv r.csv", "\"hard.csv\"", "roster \"r.csv\""},
           {"--db v.db --year 1404 --base 1403.ini --out 1403.ini r.csv", "\"1403.ini\"", "base data"},
           {"--db v.db --year 1404 --base 1403.ini --out v.db-journal r.csv", "\"v.db-journal\"", "journal"},
           {"--db v.db --year 1404 --base 1403.ini --out X --explain X r.csv", "--explain \"X\"", "--out \"X\""},
           {"--db v.db --year 1404 --base 1403.ini --out X --explain sub/../X r.csv", "--explain", "--out \"X\""},
           {"--db new.db --year 1404 --base 1403.ini --out new.db r.csv", "--out \"new.db\"", "\"new.db\""},
           {"--base 1403.ini --out r.csv r.csv", "--out \"r.csv\"", "roster"},
           {"--out info.ini r.csv", "--out \"info.ini\"", "info.ini\""},
       }) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(exec(c.args), 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.first), std::string::npos) << err;
    EXPECT_NE(err.find(c.second), std::string::npos) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(read("v.db"), db);
    EXPECT_EQ(read("r.csv"), roster);
    EXPECT_EQ(read("1403.ini"), base);
    EXPECT_FALSE(fs::exists(dir / "X"));
    EXPECT_FALSE(fs::exists(dir / "new.db"));
    EXPECT_FALSE(fs::exists(dir / "info.ini"));
    EXPECT_FALSE(fs::exists(dir / "v.db-journal"));
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
  }
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  // Two files of their own are written as ever.
  EXPECT_EQ(exec("--db v.db --year 1404 --base 1403.ini --out X --explain sub/X r.csv"), 1) << err;
  EXPECT_TRUE(fs::exists(dir / "X"));
  EXPECT_TRUE(fs::exists(dir / "sub" / "X"));
}

// A command refused after the records file was opened leaves no new one.
TEST_F(RecordsRun, ARefusedCommandLeavesNoNewRecordsFile) {
  write("empty.csv", "");
  write("header.csv", "PersonnelNo,Edit1\n");
  fs::create_directory(dir / "folder.csv");
  for (const char* args : {"--db n.db --year 1403 --export-roster x.csv", "--db n.db --year 1403 --export-decrees x.csv",
                           "--db n.db --next-year 1403 1404 --base 1404.ini", "--db n.db --carry-forward 1404",
                           "--db n.db --year 1403 --base 1403.ini empty.csv",
                           "--db n.db --year 1403 --base 1403.ini folder.csv"}) {
    EXPECT_EQ(exec(args), 2) << args;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args << ": " << err;
    EXPECT_FALSE(fs::exists(dir / "n.db")) << args;
    EXPECT_FALSE(fs::exists(dir / "n.db-journal")) << args;
    EXPECT_FALSE(fs::exists(dir / "x.csv")) << args;
  }
}

// The records file cannot take the decrees at the commit (another account
// reads it, or the disk is full): no output is replaced and nothing stored.
TEST_F(RecordsRun, ARecordsFileThatCannotCommitChangesNoOutput) {
  write("r.csv", kRoster);
  ASSERT_EQ(exec("--db v.db --year 1403 --base 1403.ini r.csv"), 1) << err;
  const auto check = [&](int status, const char* why) {
    SCOPED_TRACE(why);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find(why), std::string::npos) << err;
    EXPECT_EQ(read("o.csv"), "old results\n");
    EXPECT_EQ(read("e.jsonl"), "old lines\n");
    EXPECT_EQ(read("o.xlsx"), "old book\n");
    EXPECT_EQ(sqlText(dir / "v.db", "SELECT count(*) FROM current_decrees WHERE year = 1404"), "0");
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
  };
  write("o.csv", "old results\n");
  write("e.jsonl", "old lines\n");
  write("o.xlsx", "old book\n");
  {
    // A reader's open transaction: the commit waits for it, then gives up.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "v.db").c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM current_decrees;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    check(exec("--db v.db --year 1404 --base 1404.ini --out o.csv --explain e.jsonl r.csv"), "locked");
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
  }
  // The records file may not grow, the outputs fit.
  ASSERT_GT(fs::file_size(dir / "v.db"), 20480u);
  const std::string limited = std::string("trap '' XFSZ; ulimit -f 40; exec ") + VESTARA_BATCH_EXE +
                              " --db v.db --year 1404 --base 1404.ini --out %s --explain e.jsonl r.csv "
                              ">out.txt 2>err.txt";
  for (const char* results : {"o.csv", "o.xlsx"}) {
    char command[512];
    std::snprintf(command, sizeof command, limited.c_str(), results);
    const int status = shell(command);
    err = read("err.txt");
    check(status, "v.db");
  }
  // Once it can, the same run stores and writes everything.
  EXPECT_EQ(exec("--db v.db --year 1404 --base 1404.ini --out o.csv --explain e.jsonl r.csv"), 1) << err;
  EXPECT_EQ(sqlText(dir / "v.db", "SELECT count(*) FROM current_decrees WHERE year = 1404"), "2");
  EXPECT_EQ(parse(read("o.csv")).rows.size(), 4u);
}

namespace {

// Starts vestara-batch with `args` in `folder` (standard output and error to
// out.txt and err.txt); it ends itself after a minute whatever happens.
pid_t startBatch(const fs::path& folder, std::vector<std::string> args, const std::string& tmpdir = {}) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  if (::chdir(folder.c_str()) != 0) ::_exit(120);
  if (!tmpdir.empty()) ::setenv("TMPDIR", tmpdir.c_str(), 1);
  const int outFd = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(outFd, STDOUT_FILENO);
  ::dup2(errFd, STDERR_FILENO);
  ::alarm(60);
  std::vector<char*> argv{const_cast<char*>(VESTARA_BATCH_EXE)};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(VESTARA_BATCH_EXE, argv.data());
  ::_exit(121);
}

// Waits until `ready` holds, for ten seconds at most.
template <typename Ready>
bool waitFor(Ready ready) {
  for (int i = 0; i < 1000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ready();
}

}  // namespace

// A FIFO named as an output is written once the decrees are stored, while
// nothing holds the records file: another program may write it meanwhile.
TEST_F(RecordsRun, AFifoOutputWaitsForItsReaderWithoutHoldingTheRecordsFile) {
  write("r.csv", kRoster);
  ASSERT_EQ(::mkfifo((dir / "out.fifo").c_str(), 0600), 0);
  const pid_t child =
      startBatch(dir, {"--db", "v.db", "--year", "1403", "--base", "1403.ini", "--out", "out.fifo", "r.csv"});
  ASSERT_GT(child, 0);
  EXPECT_TRUE(waitFor([&] {
    return sqlText(dir / "v.db", "SELECT count(*) FROM current_decrees WHERE year = 1403") == "2";
  })) << "the decrees were not stored while the FIFO had no reader";
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "v.db").c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 2000);
  EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(other);
  sqlite3_close(other);

  // The reader comes: the results arrive whole and the run ends.
  const int fifo = ::open((dir / "out.fifo").c_str(), O_RDONLY);
  ASSERT_GE(fifo, 0);
  std::string results;
  char buf[4096];
  for (ssize_t n; (n = ::read(fifo, buf, sizeof buf)) > 0;) results.append(buf, static_cast<std::size_t>(n));
  ::close(fifo);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1) << read("err.txt");
  const Table t = parse(results);
  ASSERT_EQ(t.rows.size(), 4u) << results;
  EXPECT_EQ(t.cell(1, "PersonnelNo"), "205");
}

// Ctrl-C or SIGTERM in the middle of a run: its temporary files are removed
// and every target is as it was.
TEST_F(RecordsRun, ASignalRemovesTheTemporaryFilesAndLeavesTheTargets) {
  fs::create_directory(dir / "tmp");
  std::string rows = "PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n";
  for (int i = 0; i < 200; ++i) rows += std::to_string(1000 + i) + ",n" + std::to_string(i) + ",10,0,72000000,11000000,5,50,100\n";
  for (const int signal : {SIGINT, SIGTERM}) {
    for (const char* results : {"o.csv", "o.xlsx"}) {
      SCOPED_TRACE(std::string(results) + " " + std::to_string(signal));
      write(results, "old results\n");
      write("e.jsonl", "old lines\n");
      fs::remove(dir / "roster.fifo");
      ASSERT_EQ(::mkfifo((dir / "roster.fifo").c_str(), 0600), 0);
      const pid_t child = startBatch(
          dir, {"--base", "1403.ini", "--out", results, "--explain", "e.jsonl", "roster.fifo"}, (dir / "tmp").string());
      ASSERT_GT(child, 0);
      // Half a roster: the run has its outputs under temporary names and
      // waits for more rows.
      const int feed = ::open((dir / "roster.fifo").c_str(), O_WRONLY);
      ASSERT_GE(feed, 0);
      ASSERT_EQ(::write(feed, rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
      const bool book = std::string(results) == "o.xlsx";
      EXPECT_TRUE(waitFor([&] {
        return leftovers(dir).size() == 2 && (!book || !leftovers(dir / "tmp").empty());
      }));
      ::kill(child, signal);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ::close(feed);
      ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
      EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
      EXPECT_EQ(leftovers(dir / "tmp"), std::vector<std::string>{});
      EXPECT_EQ(read(results), "old results\n");
      EXPECT_EQ(read("e.jsonl"), "old lines\n");
    }
  }
}

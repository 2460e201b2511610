/*
 * Tests the batch runner, which reads a roster of employee rows (text in several encodings, with
 * several separators), computes each row against a base-data file and writes a results table with
 * a status and message for every non-empty record. BatchTest calls `run` in process: each test
 * writes a roster, calls runRoster, and reads the parsed out.csv back through `cell` by column
 * name, with row 1 as the first data row. BatchProgram launches the built program through a shell
 * to check arguments, exit statuses, standard streams, file modes and peak memory. The helpers
 * build one roster in plain, Persian-digit, grouped and re-encoded forms so that tests can require
 * identical results across forms.
 */
#include "batch/batch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "roster/columns.h"
#include "roster/roster.h"
#include "files/base_data.h"
#include "files/text.h"
#include "calc/components.h"
#include "calc/window_rules.h"
#include "../test_files.h"

namespace vestara::batch {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Seven CRLF-ended lines written as base.ini for every BatchTest; BaseDataFileProblems shows a
// file of six lines is refused, so the count matters.
const char* const kBase = "90000\r\n18\r\n104000000\r\n120000000\r\n130000000\r\n9000000\r\n9000000\r\n";
// Fourteen control names; ComputesEveryRowAndReportsTheFailedOnes gives each of its data rows
// exactly fourteen cells to match.
const char* const kHeader =
    "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,Edit8,Edit44,Edit12,Edit9,CheckBox11,CheckBox4";

// TempFolder supplies `dir` and the `write` and `read` helpers used throughout, so each test works
// in its own folder.
class BatchTest : public ::testing::Test, protected tests::TempFolder {
 protected:
  // base.ini must exist before any runRoster call, because runRoster falls back to it when no base
  // is given.
  BatchTest() : TempFolder("vestara-batch") { write(dir / "base.ini", kBase); }

  // Runs the roster text; the results land in `rows` (header first).
  int runRoster(const std::string& roster, std::optional<fs::path> base = std::nullopt) {
    write(dir / "roster.csv", roster);
    Options o;
    // A given path is passed through even when it does not exist, so that run itself reports it
    // (BaseDataFileProblems relies on this).
    o.base = base ? base : std::optional<fs::path>(dir / "base.ini");
    o.out = dir / "out.csv";
    o.roster = dir / "roster.csv";
    // An empty string gives no encoding, leaving the run to recognise it; the spreadsheet-form
    // test sets a value per case and clears it afterwards.
    o.encoding = encoding;
    // Cleared first so that a message left by an earlier call cannot satisfy this call's
    // assertions.
    reason.clear();
    // The status is compared with kAllOk, kSomeRowsFailed or kCannotRun; output still goes to
    // out.csv because o.out is set.
    const int status = run(o, stdout, reason);
    // Only rows is reset, not out.csv: a run that writes nothing leaves the previous file, which
    // is why the whole-file test removes it before each case.
    rows.clear();
    if (fs::exists(dir / "out.csv")) {
      std::istringstream in(read(dir / "out.csv"));
      std::string line;
      while (std::getline(in, line)) {
        // The results end lines with CRLF (the spreadsheet test expects "\r\n"); getline keeps the
        // '\r', so it is dropped before the cells are split.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(tests::splitCsvLine(line));
      }
    }
    return status;
  }

  // Finds the column's index in the header row and returns that cell of the given row; a missing
  // column records a failure, and the at() call then throws out_of_range, ending the test.
  std::string cell(std::size_t row, const std::string& column) const {
    const auto& header = rows.at(0);
    const auto it = std::find(header.begin(), header.end(), column);
    EXPECT_NE(it, header.end()) << column;
    return rows.at(row).at(static_cast<std::size_t>(it - header.begin()));
  }

  // Persists across runRoster calls until a test clears it.
  std::string encoding;  // the roster's, as --encoding gives it
  // The run's one-line reason when it cannot start or is stopped.
  std::string reason;
  // Parsed results: rows[0] is the header, rows[1] the first data row.
  std::vector<std::vector<std::string>> rows;
};

// The first row computes; the second puts "abc" in EHGabl, so that row is an error while the run
// goes on, giving kSomeRowsFailed.
TEST_F(BatchTest, ComputesEveryRowAndReportsTheFailedOnes) {
  const int status = runRoster(std::string(kHeader) +
                               "\r\n"
                               "علی رضایی,10,0,72000000,11000000,5,50,100,35,10,2,2,1,1\r\n"
                               "حسین نوری,12,0,abc,0,5,50,100,0,0,0,0,0,0\r\n");
  EXPECT_EQ(status, kSomeRowsFailed);
  ASSERT_EQ(rows.size(), 3u);
  // Four leading columns (row, Edit1, status, message), one per component, then E16 last.
  ASSERT_EQ(rows[0].size(), 4u + calc::kComponentCount + 1u);
  EXPECT_EQ(rows[0][0], "row");
  EXPECT_EQ(rows[0][4], "Tarmim");
  // The last component column sits at index 3 + kComponentCount, since components start at index
  // 4.
  EXPECT_EQ(rows[0][3 + calc::kComponentCount], "Maskan");
  EXPECT_EQ(rows[0][4 + calc::kComponentCount], "E16");

  EXPECT_EQ(cell(1, "row"), "1");
  EXPECT_EQ(cell(1, "Edit1"), "علی رضایی");
  EXPECT_EQ(cell(1, "status"), "ok");
  EXPECT_EQ(cell(1, "message"), "");
  EXPECT_EQ(cell(1, "TTashvigi"), "54432000");
  EXPECT_EQ(cell(1, "Maskan"), "105177120");
  EXPECT_EQ(cell(1, "Koll"), "928062720");
  // E16 is Koll written with thousands separators and the currency word: 928062720 becomes
  // "928,062,720 ریال".
  EXPECT_EQ(cell(1, "E16"), "928,062,720 ریال");

  EXPECT_EQ(cell(2, "status"), "error");
  // The message names the column by its Persian label and quotes the offending cell.
  EXPECT_EQ(cell(2, "message"), "ستون \"حقوق مبنای حکم قبلی\": 'abc' عدد نیست");
  // An error row leaves every result cell empty.
  EXPECT_EQ(cell(2, "Koll"), "");
  EXPECT_EQ(cell(2, "E16"), "");
}

// Quoting keeps the comma inside the name and turns each doubled quote into one; unquoted spaces
// stay part of the cell.
TEST_F(BatchTest, CellsKeepTheirSpacesAndQuotedTexts) {
  runRoster(
      "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,Edit12\n"
      "\"Rezaei, Ali \"\"Jr\"\"\",10,0,1,0,\" 5 \",50,100,2 \n"
      "b,10,0,1,0,5,50,100, 2\n");
  EXPECT_EQ(cell(1, "Edit1"), "Rezaei, Ali \"Jr\"");
  // The trailing space of "2 " is kept, so Edit12 is not an integer, while the second row's " 2"
  // passes.
  EXPECT_EQ(cell(1, "message"), "ستون \"تعداد گروه های تشویقی\": '2 ' عدد صحیح نیست");
  EXPECT_EQ(cell(2, "status"), "ok");
}

TEST_F(BatchTest, RowCellsThatCannotStandForTheirControlAreRowErrors) {
  // Each case puts a bad value in one column while the other two hold valid defaults, so the
  // message can only come from the column under test.
  struct Case {
    const char* column;
    const char* value;
    const char* message;
  } const cases[] = {
      {"ComboBox2", "21", "ستون \"گروه مستخدم\": '21' گروهی از 1 تا 20 نیست"},
      {"ComboBox2", "0", "ستون \"گروه مستخدم\": '0' گروهی از 1 تا 20 نیست"},
      {"ComboBox2", "07", "ستون \"گروه مستخدم\": '07' گروهی از 1 تا 20 نیست"},
      {"ComboBox2", "۲۱", "ستون \"گروه مستخدم\": '۲۱' گروهی از 1 تا 20 نیست"},
      {"ComboBox2", "", "گروه پایه پرسنل مورد نظر را برای سال جدید انتخاب کنید"},
      {"ComboBox3", "2", "ستون \"نوع بیمه\": '2' یکی از 0، 1، سازمان بازنشستگی، تامین اجتماعی نیست"},
      {"ComboBox3", "تامین", "ستون \"نوع بیمه\": 'تامین' یکی از 0، 1، سازمان بازنشستگی، تامین اجتماعی نیست"},
      {"ComboBox3", "", "سازمان بیمه ی پرسنل مورد نظر را انتخاب کنید"},
      {"CheckBox11", "yes",
       "ستون \"مرد دارای همسر دائم یا زن سرپرست خانوار\": 'yes' یکی از 1، 0، بله، خیر، true، false نیست"},
  };
  for (const auto& c : cases) {
    std::string header = "EHGabl,EAGabl,Edit26,Edit5,Edit7";
    std::string row = "1,0,5,50,100";
    for (const char* other : {"ComboBox2", "ComboBox3", "CheckBox11"}) {
      header += std::string(",") + other;
      // other[8] is the ninth character: '2' only for "ComboBox2", which gets "10"; "ComboBox3"
      // and "CheckBox11" get "0".
      row += std::string(",") + (std::string(other) == c.column ? c.value : other[8] == '2' ? "10" : "0");
    }
    EXPECT_EQ(runRoster(header + "\n" + row + "\n"), kSomeRowsFailed) << c.column << c.value;
    EXPECT_EQ(cell(1, "message"), c.message) << c.column << c.value;
  }
  // The first data row has one cell against a header of two, so the count mismatch itself becomes
  // the row's message.
  EXPECT_EQ(runRoster("Edit1,ComboBox2\na\nb,1,2\n"), kSomeRowsFailed);
  EXPECT_EQ(cell(1, "message"), "این ردیف 1 خانه دارد و سطر عنوان 2 خانه");
}

TEST_F(BatchTest, EmptyRowsAreSkippedAndMessagesNameTheColumnInPersian) {
  // The two blank records and the trailing one give no results rows, yet they still count in the
  // row numbers.
  EXPECT_EQ(runRoster("Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n"
                      "a,10,0,1,0,5,50,100\n"
                      ",,,,,,,\n"
                      " , ,\t,,,,,\n"
                      "b,10,0,1,0,5,12/5/1,100\n"
                      ",,,,,,,\n"),
            kSomeRowsFailed);
  // Header plus rows "a" and "b" only.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(cell(1, "status"), "ok");
  // Numbered as in the sheet: the empty records between count.
  EXPECT_EQ(cell(2, "row"), "4");
  EXPECT_EQ(cell(2, "Edit1"), "b");
  EXPECT_EQ(cell(2, "message"), "ستون \"درصد فوق العاده شغل\": '12/5/1' عدد نیست");
  // A column the roster leaves out is named all the same, with the text the window had.
  runRoster("ComboBox2,ComboBox3,EAGabl,Edit26,Edit5,Edit7\n10,0,0,5,50,100\n");
  EXPECT_EQ(cell(1, "message"), "ستون \"حقوق مبنای حکم قبلی\": '' عدد نیست");
}

// One employee's columns: control name, a Persian header as a clerk may
// write it, the plain cell, and the cell as a Persian spreadsheet writes it
// with Persian digits or with grouped ASCII digits.
struct FormColumn {
  const char* name;
  const char* persian;
  const char* plain;
  const char* persianDigits;
  const char* grouped;
};
// Fifteen columns. The name cell holds ',', ';' and '؛' inside quotes, so it must survive as text
// whatever the separator; some Persian headers carry stray spaces, a trailing colon, a zero-width
// non-joiner or the Arabic yeh.
const FormColumn kFormColumns[] = {
    {"Edit1", "نام و نام خانوادگی پرسنل:", "\"حسن احمدزاده; x, ؛ y\"", "\"حسن احمدزاده; x, ؛ y\"",
     "\"حسن احمدزاده; x, ؛ y\""},
    {"ComboBox2", " گروه  مستخدم :", "10", "۱۰", "10"},
    {"ComboBox3", "نوع بیمه", "0", "سازمان بازنشستگی", "سازمان بازنشستگی"},
    {"EHGabl", "حقوق مبنای حکم قبلی", "72000000", "۷۲٬۰۰۰٬۰۰۰", "\"72,000,000\""},
    {"EAGabl", "افزايش سنواتي حکم قبلي", "11000000", "\"١١,٠٠٠,٠٠٠\"", "\"11,000,000\""},
    {"Edit26", "درصد\u200cافزایش سنواتی", "5", "۵", "5"},
    {"Edit5", "درصد فوق العاده شغل", "50", "۵۰", "50"},
    {"Edit7", "درصد فوق العاده جذب", "100", "۱۰۰", "100"},
    {"Edit8", "درصد فوق العاده ويژه", "35", "۳۵", "35"},
    {"Edit44", "درصد فوق العاده برجستگی", "12.5", "۱۲٫۵", "12.5"},
    {"Edit12", "تعداد گروه های تشویقی", "2", "۲", "2"},
    {"Edit9", "تعداد فرزند", "2", "۲", "2"},
    {"CheckBox11", "مرد دارای همسر دائم یا زن سرپرست خانوار", "1", "بله", "TRUE"},
    {"CheckBox4", "گزینه فوق العاده تعدیل", "1", "بله", "true"},
    {"CheckBox12", "مشمول افزایش سنواتی مضاعف", "0", "خیر", "FALSE"},
};

// Whether the header line uses control names or Persian labels.
enum class Headers { Names, Persian };
// Which of FormColumn's three cell texts fills the data line.
enum class Cells { Plain, PersianDigits, Grouped };

// Builds a header line and one data line, each ended by lineEnd; Names, Plain, "," and "\n" give
// "Edit1,ComboBox2,...\n" followed by the plain cells.
std::string formRoster(Headers headers, Cells cells, const std::string& sep, const std::string& lineEnd) {
  std::string header, row;
  for (const FormColumn& c : kFormColumns) {
    // The comma operator appends sep to both lines before every column except the first.
    if (!header.empty()) header += sep, row += sep;
    header += headers == Headers::Names ? c.name : c.persian;
    row += cells == Cells::Plain ? c.plain : cells == Cells::PersianDigits ? c.persianDigits : c.grouped;
  }
  return header + lineEnd + row + lineEnd;
}

// `utf8` in another encoding (glibc's iconv). Windows-1256 has no Persian
// yeh: spreadsheet programs write the Arabic one, and so does this.
std::string encoded(std::string utf8, const char* encoding) {
  if (std::string_view(encoding) == "WINDOWS-1256") {
    // "ی" and "ي" are both two bytes in UTF-8, so replace(at, 2, ...) swaps whole characters and
    // the search never lands mid-character.
    for (std::size_t at; (at = utf8.find("ی")) != std::string::npos;) utf8.replace(at, 2, "ي");
  }
  // iconv_open takes the target encoding first, then the source.
  const iconv_t cd = iconv_open(encoding, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << encoding;
  // UTF-16 needs at most two bytes per UTF-8 byte and Windows-1256 no more than one, so four bytes
  // per input byte leaves room for a single iconv call.
  std::string out(utf8.size() * 4 + 4, '\0');
  char* in = utf8.data();
  std::size_t inLeft = utf8.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  // One call converts the whole text; a character the target cannot hold makes iconv return -1,
  // which records a failure.
  EXPECT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), static_cast<std::size_t>(-1)) << encoding << ": " << utf8;
  iconv_close(cd);
  // outLeft counts the bytes left unwritten, so trimming it leaves exactly the converted text.
  out.resize(out.size() - outLeft);
  return out;
}

// The plain result row is the reference: every other form must produce it cell for cell, the name
// included, since that name has no yeh to be changed by Windows-1256.
TEST_F(BatchTest, SpreadsheetFormsComputeTheSameRowAsThePlainForm) {
  ASSERT_EQ(runRoster(formRoster(Headers::Names, Cells::Plain, ",", "\n")), kAllOk) << cell(1, "message");
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<std::string> plain = rows[1];
  EXPECT_EQ(cell(1, "Edit1"), "حسن احمدزاده; x, ؛ y");
  // The boxes and the fraction count.
  EXPECT_NE(cell(1, "Aele"), "0");
  EXPECT_NE(cell(1, "Barjastegi"), "0");

  struct Case {
    const char* name;
    std::string roster;
    // Empty leaves encoding detection to the run, which the BOM and unnamed Windows-1256 cases
    // depend on.
    const char* encoding = "";  // --encoding
  } const cases[] = {
      {"Persian headers", formRoster(Headers::Persian, Cells::Plain, ",", "\n")},
      {"Persian digits, grouping, words", formRoster(Headers::Names, Cells::PersianDigits, ",", "\n")},
      {"grouped ASCII digits", formRoster(Headers::Names, Cells::Grouped, ",", "\n")},
      {"UTF-8 with a BOM, Arabic semicolons, CRLF",
       "\xEF\xBB\xBF" + formRoster(Headers::Persian, Cells::PersianDigits, "؛", "\r\n")},
      {"UTF-16 LE with a BOM, tabs (a spreadsheet's Unicode text)",
       encoded("\uFEFF" + formRoster(Headers::Persian, Cells::PersianDigits, "\t", "\r\n"), "UTF-16LE")},
      {"UTF-16 BE with a BOM, semicolons",
       encoded("\uFEFF" + formRoster(Headers::Persian, Cells::PersianDigits, ";", "\n"), "UTF-16BE")},
      {"Windows-1256, semicolons, an empty row last",
       encoded(formRoster(Headers::Persian, Cells::Grouped, ";", "\r\n") + std::string(14, ';') + "\r\n",
               "WINDOWS-1256")},
      {"Windows-1256 named", encoded(formRoster(Headers::Persian, Cells::Grouped, ",", "\n"), "WINDOWS-1256"),
       "CP1256"},
      {"UTF-16 LE named, no BOM", encoded(formRoster(Headers::Persian, Cells::PersianDigits, ";", "\n"), "UTF-16LE"),
       "UTF-16LE"},
  };
  for (const Case& c : cases) {
    // Set per case because the fixture member otherwise carries the previous case's value into the
    // next run.
    encoding = c.encoding;
    EXPECT_EQ(runRoster(c.roster), kAllOk) << c.name << ": " << reason;
    ASSERT_EQ(rows.size(), 2u) << c.name;
    EXPECT_EQ(rows[1], plain) << c.name;
  }
  encoding.clear();
  // An encoding iconv does not know cannot be read.
  encoding = "NO-SUCH-CODE";
  EXPECT_EQ(runRoster(formRoster(Headers::Names, Cells::Plain, ",", "\n")), kCannotRun);
  EXPECT_EQ(reason, "roster: record 1: unknown encoding \"NO-SUCH-CODE\"");
  encoding.clear();
}

// Puts a comma before each digit whose distance from the end is a multiple of three: 1234567 gives
// "1,234,567", with commas before positions 1 and 4. Called only with non-negative amounts here.
std::string groupedThousands(long long n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// ASCII digits, "." and "," as a Persian spreadsheet shows them.
std::string persianForm(const std::string& text) {
  // Works byte by byte: only ASCII digits, '.' and ',' are replaced, and UTF-8 multibyte
  // characters pass through because none of their bytes fall in those ranges. "12.5" becomes
  // "۱۲٫۵" and "50,000" becomes "۵۰٬۰۰۰".
  static const char* const kDigits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9') out += kDigits[c - '0'];
    else if (c == '.') out += "٫";
    else if (c == ',') out += "٬";
    else out += c;
  }
  return out;
}

// Forty employees as a clerk's spreadsheet exports them, in two forms: in
// Windows-1256 with ";" between fields, grouped amounts and yes/no words, and
// in UTF-8 with Persian digits and "؛" between fields; each ends with an empty
// row. Both compute exactly as the plain roster of control names.
TEST_F(BatchTest, AFortyRowSpreadsheetExportComputesAsItsPlainForm) {
  // Eight first names and five last names, indexed by i % 8 and i % 5, give forty distinct names
  // over forty rows.
  const char* const first[] = {"حسن", "مریم", "رضا", "زهرا", "علی", "فاطمه", "محمد", "سارا"};
  const char* const last[] = {"احمدی", "کریمی", "موسوی", "حسینی", "رضایی"};
  // Seventeen columns, each with its control name for the plain form and a Persian label for the
  // other two.
  const std::vector<std::pair<const char*, const char*>> columns = {
      {"Edit1", "نام و نام خانوادگی پرسنل"},
      {"ComboBox2", "گروه مستخدم"},
      {"ComboBox3", "نوع بیمه"},
      {"EHGabl", "حقوق مبنای حکم قبلی:"},
      {"EAGabl", "افزایش سنواتی حکم قبلی"},
      {"Edit26", "درصد افزایش سنواتی"},
      {"Edit5", "درصد فوق العاده شغل"},
      {"Edit7", "درصد فوق العاده جذب"},
      {"Edit8", "درصد فوق العاده ویژه"},
      {"Edit12", "تعداد گروه های تشویقی"},
      {"Edit9", "تعداد فرزند"},
      {"Edit41", "مبلغ تفاوت تطبیق"},
      {"Edit10", "درصد فوق العاده مخصوص"},
      {"RadioButton2", "گزینه درصد فوق العاده مخصوص"},
      {"CheckBox11", "مرد دارای همسر دائم یا زن سرپرست خانوار"},
      {"CheckBox12", "مشمول افزایش سنواتی مضاعف"},
      {"CheckBox4", "گزینه فوق العاده تعدیل"},
  };
  enum Form { Plain, Windows1256, PersianDigits };
  auto roster = [&](Form form) {
    // Comma for the plain form, ';' in Windows-1256, and the Arabic semicolon in the Persian-digit
    // form.
    const std::string sep = form == Plain ? "," : form == Windows1256 ? ";" : "؛";
    const std::string end = form == Windows1256 ? "\r\n" : "\n";
    std::string out;
    for (const auto& [name, persian] : columns) out += (out.empty() ? "" : sep) + (form == Plain ? name : persian);
    out += end;
    for (int i = 0; i < 40; ++i) {
      // Each form writes the toggles its own way: 1/0, Persian yes/no words, or TRUE/false in
      // mixed case.
      auto yesNo = [&](bool on) -> std::string {
        if (form == Plain) return on ? "1" : "0";
        if (form == Windows1256) return on ? "بله" : "خیر";
        return on ? "TRUE" : "false";
      };
      // Amounts get thousands separators in both spreadsheet forms.
      auto amount = [&](long long n) { return form == Plain ? std::to_string(n) : groupedThousands(n); };
      // Values vary with i so rows differ; ComboBox2 is 3 + (i * 7) % 18, always 3 to 20 (i = 5
      // gives 3 + 17 = 20), and odd rows get a fractional Edit5.
      const std::vector<std::string> cells = {
          std::string(first[i % 8]) + " " + last[i % 5],
          std::to_string(3 + i * 7 % 18),
          form == Plain ? std::to_string(i % 2) : std::string(calc::kInsuranceFunds[i % 2]),
          amount(50000000 + i * 1234567LL),
          amount(5000000 + i * 98765LL),
          std::to_string(i % 30),
          std::to_string(20 + i % 40) + (i % 2 ? ".5" : ""),
          std::to_string(100 - i),
          std::to_string(i % 4 * 10),
          std::to_string(i % 3),
          std::to_string(i % 4),
          amount(i % 6 == 0 ? 1500000 : 0),
          std::to_string(10 + i % 5),
          yesNo(i % 7 == 0),
          yesNo(i % 2 == 1),
          yesNo(i % 3 == 0),
          yesNo(i % 5 == 0),
      };
      std::string line;
      for (std::size_t c = 0; c < cells.size(); ++c) {
        // Indices 1 to 12 other than the insurance column are numbers; the name, the insurance
        // fund and the four toggles at 13 to 16 keep their text.
        const bool number = c != 0 && c != 2 && c < 13;
        line += (c ? sep : "") + (form == PersianDigits && number ? persianForm(cells[c]) : cells[c]);
      }
      out += line + end;
    }
    // Seventeen columns need sixteen separators for the trailing all-empty record.
    for (std::size_t c = 1; c < columns.size(); ++c) out += sep;  // the spreadsheet's empty row
    out += end;
    // Only the Windows-1256 form is re-encoded; the other two stay UTF-8.
    return form == Windows1256 ? encoded(out, "WINDOWS-1256") : out;
  };

  ASSERT_EQ(runRoster(roster(Plain)), kAllOk) << reason;
  ASSERT_EQ(rows.size(), 41u);
  const auto plain = rows;
  double plainTotal = 0;
  // The sum of Koll across all forty rows is a second check alongside cell-by-cell equality.
  for (std::size_t r = 1; r < plain.size(); ++r) plainTotal += std::stod(cell(r, "Koll"));
  for (Form form : {Windows1256, PersianDigits}) {
    EXPECT_EQ(runRoster(roster(form)), kAllOk) << form << ": " << reason;
    ASSERT_EQ(rows.size(), 41u) << form;
    double total = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      ASSERT_EQ(rows[r].size(), plain[r].size());
      // Windows-1256 has no Persian yeh: its names come back with the Arabic one.
      EXPECT_EQ(roster::foldText(rows[r][1]), plain[r][1]) << form << " row " << r;
      // Every column from 2 on must match byte for byte.
      for (std::size_t c = 2; c < rows[r].size(); ++c) {
        EXPECT_EQ(rows[r][c], plain[r][c]) << form << " row " << r << " " << plain[0][c];
      }
      total += std::stod(cell(r, "Koll"));
    }
    // The same values summed in the same order give the same double, so exact equality holds.
    EXPECT_EQ(total, plainTotal) << form;
  }
}

TEST_F(BatchTest, TheSeparatorComesFromTheHeaderLineOutsideQuotes) {
  // A quoted header holding commas does not make the comma the separator.
  EXPECT_EQ(runRoster("\"Edit1\";\"ComboBox2\";ComboBox3;EHGabl;EAGabl;Edit26;Edit5;Edit7\n"
                      "\"a, b; c\";10;0;1;0;5;50;100\n"),
            kAllOk)
      << reason;
  EXPECT_EQ(cell(1, "Edit1"), "a, b; c");
  // A single column has no separator to judge by: its commas are separators.
  runRoster("Edit1\n\"x;y\"\n");
  EXPECT_EQ(cell(1, "Edit1"), "x;y");
  // "؛" inside quotes stays text, outside it separates, also where the
  // file's first 64 KiB piece ends between its two bytes.
  std::string roster = "Edit1؛ComboBox2؛ComboBox3؛EHGabl؛EAGabl؛Edit26؛Edit5؛Edit7\n";
  const std::string rest = "؛10؛0؛1؛0؛5؛50؛100\n";
  for (int i = 0; i < 1000; ++i) roster += "\"n؛" + std::to_string(i) + "\"" + rest;
  // Leaves room for the padding cell built next.
  ASSERT_LT(roster.size(), 65536u - 10);
  // Quote, x's and quote fill the string up to 65535 bytes: size + 1 + (65533 - size) + 1, so
  // `rest` and its leading "؛" begin at offset 65535.
  roster += "\"" + std::string(65536 - 1 - roster.size() - 2, 'x') + "\"" + rest;
  ASSERT_EQ(roster.substr(65535, 2), "؛");
  for (int i = 0; i < 1000; ++i) roster += "\"m؛" + std::to_string(i) + "\"" + rest;
  EXPECT_EQ(runRoster(roster), kAllOk) << reason;
  // Header, 1000 "n" rows, the padding row and 1000 "m" rows.
  ASSERT_EQ(rows.size(), 2002u);
  EXPECT_EQ(cell(1000, "Edit1"), "n؛999");
  EXPECT_EQ(cell(1001, "status"), "ok");
  EXPECT_EQ(cell(1001, "Edit1").find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(cell(2001, "Edit1"), "m؛999");
}

TEST_F(BatchTest, TogglesActAsInTheWindow) {
  // Edit6 and Edit10 hold the two percentages that RadioButton2 chooses between; CheckBox4 is the
  // adjustment box.
  const std::string header = "ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,CheckBox4,RadioButton2,Edit6,Edit10\n";
  runRoster(header + "10,0,1,0,5,50,100,1,0,20,35\n" + "10,0,1,0,5,50,100,0,1,20,35\n" +
            "10,0,1,0,5,50,100,0,0,20,35\n");
  EXPECT_EQ(cell(1, "status"), "ok");
  // "خاص": its 20 % counts, the other percentage is held at 0.
  EXPECT_NE(cell(1, "Makh"), "0");
  EXPECT_EQ(cell(1, "FMA"), "0");
  // "مخصوص": the other way round; the adjustment box was not ticked.
  EXPECT_EQ(cell(2, "Makh"), "0");
  EXPECT_NE(cell(2, "FMA"), "0");
  // Ticking the adjustment box adds its 408,600 rials and their 20 % housing share.
  EXPECT_DOUBLE_EQ(std::stod(cell(1, "Koll")) - std::stod(cell(3, "Koll")), 408600 * 1.2);
}

TEST_F(BatchTest, BaseDataColumnsOverrideTheBaseFileForTheirRow) {
  // Edit11 replaces a base-data value for its own row only; the second row shows an empty Edit11
  // cell is an error with the window's prompt, not a fall-back to the file.
  runRoster("Edit11,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n"
            "100,10,0,1,0,5,50,100\n"
            ",10,0,1,0,5,50,100\n");
  EXPECT_EQ(cell(1, "Mabna"), "95000");
  EXPECT_EQ(cell(2, "message"), "ضریب سال جدید را وارد کنید");
}

TEST_F(BatchTest, ProblemsWithTheWholeFileStopTheRunAndLeaveNoOutput) {
  struct Case {
    const char* name;
    std::string roster;
    const char* reasonPart;
  } const cases[] = {
      {"unknown column", "Edit1,Edit99\n", "unknown column \"Edit99\""},
      {"a result is no input", "Edit1,E16\n", "unknown column \"E16\""},
      {"duplicate column", "Edit1,Edit5,Edit5\n", "column \"Edit5\" appears twice"},
      {"unknown Persian header", "نام,ComboBox2\n",
       "unknown column \"نام\"; nearest: \"نام و نام خانوادگی پرسنل\", "},
      {"one input named twice", "Edit5,درصد فوق العاده شغل\n",
       "columns \"Edit5\" and \"درصد فوق العاده شغل\" name the same input"},
      {"empty file", "", "empty"},
      {"unbalanced quote", "Edit1\n\"open\n", "record 2"},
      {"stray quote", "Edit1\nab\"c\n", "record 2"},
      {"UTF-16 cut inside a character", "\xff\xfe" "E\0d\0i\0t\0" "1\0\n\0a"s, "ends inside a UTF-16LE character"},
      {"UTF-16 with an unpaired surrogate", "\xfe\xff" "\0E\0d\0i\0t\0001\0\n\xd8\0\0a\0\n"s,
       "record 2: byte 15 is not UTF-16BE text"},
      {"a line break in a column name", "\"Ed\nit1\"\n", "unknown column \"Ed\\nit1\""},
      {"a very long column name", std::string(100000, 'x') + "\n", "unknown column \"xxxxxxxx"},
  };
  for (const auto& c : cases) {
    // Removed first so the existence check sees only this case's run, since runRoster does not
    // delete the file itself.
    fs::remove(dir / "out.csv");
    EXPECT_EQ(runRoster(c.roster), kCannotRun) << c.name;
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.name << ": " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << c.name;
    EXPECT_LT(reason.size(), 200u) << c.name;
    EXPECT_FALSE(fs::exists(dir / "out.csv")) << c.name;
  }
}

TEST_F(BatchTest, HeaderOnlyBomAndCarriageReturnLineEndsWork) {
  // A header with a BOM and a lone CR ending is a valid roster with no data rows: kAllOk and only
  // the header in the results.
  EXPECT_EQ(runRoster("\xEF\xBB\xBF" "Edit1,ComboBox2\r"), kAllOk);
  ASSERT_EQ(rows.size(), 1u);
  // Lone CRs separate the records here too, so two data rows are computed.
  EXPECT_EQ(runRoster("\xEF\xBB\xBF" "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\r"
                      "a,1,0,1,0,0,0,0\rb,2,1,1,0,0,0,0\r"),
            kAllOk);
  EXPECT_EQ(rows.size(), 3u);
}

TEST_F(BatchTest, BaseDataFileProblems) {
  const std::string roster = "Edit1\n";
  // A missing base file stops the run and the reason names the file.
  EXPECT_EQ(runRoster(roster, dir / "none.ini"), kCannotRun);
  EXPECT_NE(reason.find("none.ini"), std::string::npos);
  write(dir / "six.ini", "1\n2\n3\n4\n5\n6\n");
  EXPECT_EQ(runRoster(roster, dir / "six.ini"), kCannotRun);
  // A base file one line short is refused with its line count in the reason.
  EXPECT_NE(reason.find("6 lines"), std::string::npos);
}

TEST_F(BatchTest, HostileCellsAreHandledLikeAnyOther) {
  const std::string header = "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n";
  const std::string rest = ",10,0,1,0,5,50,100\n";
  // A cell may hold up to 1 MiB; a longer one makes its row an error and
  // the run goes on with the next row.
  const std::string longest(roster::kMaxCellBytes, 'x');
  // A cell of exactly kMaxCellBytes is kept whole and the row computes.
  EXPECT_EQ(runRoster(header + longest + rest), kAllOk);
  EXPECT_EQ(cell(1, "Edit1"), longest);
  struct Case {
    const char* name;
    std::string row;
    const char* message;
  } const cases[] = {
      {"one byte too many", longest + "x" + rest, "ستون \"نام و نام خانوادگی پرسنل\": خانه بیش از 1 مگابایت است"},
      {"10 MB", std::string(10 * 1024 * 1024, 'x') + rest, "ستون \"نام و نام خانوادگی پرسنل\": خانه بیش از 1 مگابایت است"},
      {"quoted, doubled quotes", "a,\"" + std::string(3 * 1024 * 1024, '"') + "\",0,1,0,5,50,100\n",
       "ستون \"گروه مستخدم\": خانه بیش از 1 مگابایت است"},
  };
  for (const Case& c : cases) {
    // The row "b" that follows must still compute, showing the oversized cell did not derail
    // parsing.
    EXPECT_EQ(runRoster(header + c.row + "b" + rest), kSomeRowsFailed) << c.name;
    ASSERT_EQ(rows.size(), 3u) << c.name;
    EXPECT_EQ(cell(1, "status"), "error") << c.name;
    EXPECT_EQ(cell(1, "message"), c.message) << c.name;
    EXPECT_EQ(cell(2, "Edit1"), "b") << c.name;
    EXPECT_EQ(cell(2, "status"), "ok") << c.name;
  }
  // An oversized header cell cannot be a row error, so it stops the whole run.
  EXPECT_EQ(runRoster(std::string(roster::kMaxCellBytes + 1, 'x') + "\n"), kCannotRun);
  EXPECT_EQ(reason, "roster: the header: cell 1 is longer than 1 MiB");
  // A NUL byte is a control character: trimmed away where inputs are trimmed.
  EXPECT_EQ(runRoster(header + "a,10,0,1\0,0,5,50,100\n"s), kAllOk);
  EXPECT_EQ(runRoster(header + "a,10,0,1,0,5\0,50,100\n"s), kSomeRowsFailed);
  // The NUL is escaped as \x00 when quoted in the message.
  EXPECT_EQ(cell(1, "message"), "ستون \"درصد افزایش سنواتی\": '5\\x00' عدد نیست");
}

TEST_F(BatchTest, NamesAndNumbersWithControlCharactersOrNoncharactersAreRowErrors) {
  const std::string header = "PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n";
  const std::string rest = ",10,0,1,0,5,50,100\n";
  const std::string name = "ستون \"نام و نام خانوادگی پرسنل\": ";
  const std::string number = "ستون \"شماره پرسنلی\": ";
  const std::string complaint = " نویسه کنترلی یا نامعتبر دارد";
  struct Case {
    const char* name;
    std::string row;
    std::string message;
  } const cases[] = {
      {"NUL in a name", "1,علی\0رضا"s + rest, name + "'علی\\x00رضا'" + complaint},
      {"a C0 control", "1,a\x01" "b" + rest, name + "'a\\x01b'" + complaint},
      {"a line feed", "1,\"a\nb\"" + rest, name + "'a\\nb'" + complaint},
      {"U+FFFE", "1,a\uFFFEb" + rest, name + "'a\\uFFFEb'" + complaint},
      {"U+FFFF", "1,\uFFFF" + rest, name + "'\\uFFFF'" + complaint},
      {"U+FDD0", "1,a\uFDD0" + rest, name + "'a\\uFDD0'" + complaint},
      {"U+FDEF", "1,a\uFDEF" + rest, name + "'a\\uFDEF'" + complaint},
      {"a control in the personnel number", "1\x1F" "2,a" + rest, number + "'1\\x1f2'" + complaint},
      {"a noncharacter in the personnel number", "\uFFFE,a" + rest, number + "'\\uFFFE'" + complaint},
  };
  for (const Case& c : cases) {
    // Each bad row is followed by a good one whose name holds a tab, which must stay an allowed
    // character.
    ASSERT_EQ(runRoster(header + c.row + "2,b\tc" + rest), kSomeRowsFailed) << c.name;
    ASSERT_EQ(rows.size(), 3u) << c.name;
    EXPECT_EQ(cell(1, "status"), "error") << c.name;
    EXPECT_EQ(cell(1, "message"), c.message) << c.name;
    // What the results show of the row is escaped too: every output stays well-formed.
    EXPECT_TRUE(files::holdsOnlyTextCharacters(cell(1, "PersonnelNo"))) << c.name;
    EXPECT_TRUE(files::holdsOnlyTextCharacters(cell(1, "Edit1"))) << c.name;
    EXPECT_EQ(cell(2, "Edit1"), "b\tc") << c.name << ": a tab may stand in a name";
    EXPECT_EQ(cell(2, "status"), "ok") << c.name;
  }
}

// Concatenates `times` copies of `text`; repeated("ع", 40) is 80 bytes.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(QuotedForMessage, EscapesAndCutsBetweenCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::string quoted;
  } const cases[] = {
      {"plain", "roster.csv", "\"roster.csv\""},
      {"control characters", "a\nb\tc\x01", "\"a\\nb\\tc\\x01\""},
      {"80 bytes whole", std::string(80, 'a'), "\"" + std::string(80, 'a') + "\""},
      {"cut at 80 bytes", std::string(81, 'a'), "\"" + std::string(80, 'a') + "...\""},
      // "ع" is two bytes: the one that would straddle byte 80 goes whole.
      {"no half character", std::string(79, 'a') + "عع", "\"" + std::string(79, 'a') + "...\""},
      {"80 bytes of Persian whole", repeated("ع", 40), "\"" + repeated("ع", 40) + "\""},
      {"bytes that are no UTF-8", "a\xff\xd8z", "\"a\\xff\\xd8z\""},
      {"noncharacters", "a\uFFFE\uFDD0\U0010FFFF", "\"a\\uFFFE\\uFDD0\\u10FFFF\""},
  };
  // Quotes are added around the text; at most 80 bytes of it are kept, and a cut adds "..." only
  // between whole UTF-8 characters: 79 'a' plus "عع" keeps the 79 'a' because the first "ع" would
  // end at byte 81.
  for (const Case& c : cases) EXPECT_EQ(roster::quotedForMessage(c.text), c.quoted) << c.name;
}

// The program itself: arguments, exit statuses, standard streams, info.ini.
class BatchProgram : public BatchTest {
 protected:
  // Relative names in args and the redirections are resolved in dir, where out.txt and err.txt are
  // read back. umask 022 lets the mode checks show the program sets owner-only modes itself, and
  // TMPDIR points into dir/tmp so a test can see nothing is left there.
  int exec(const std::string& args, std::string& out, std::string& err) {
    fs::create_directories(dir / "tmp");
    const int status =
        shell("umask 022; TMPDIR='" + (dir / "tmp").string() + "' " + VESTARA_BATCH_EXE + " " + args +
              " >out.txt 2>err.txt");
    out = read(dir / "out.txt");
    err = read(dir / "err.txt");
    return status;
  }
};

TEST_F(BatchProgram, ReadsInfoIniOfTheCurrentDirectoryAndNeverWritesIt) {
  // No --base is given, so the program takes info.ini from the working directory.
  write(dir / "info.ini", kBase);
  write(dir / "r.csv", "ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n10,0,1,0,5,50,100\n");
  const auto before = fs::last_write_time(dir / "info.ini");
  std::string out, err;
  EXPECT_EQ(exec("r.csv", out, err), 0) << err;
  EXPECT_NE(out.find(",ok,"), std::string::npos);
  EXPECT_EQ(err, "vestara-batch: 1 row computed, 0 failed\n");
  EXPECT_EQ(read(dir / "info.ini"), kBase);
  // The unchanged contents and modification time show the file was only read.
  EXPECT_EQ(fs::last_write_time(dir / "info.ini"), before);
}

TEST_F(BatchProgram, ListsTheColumns) {
  std::string out, err;
  EXPECT_EQ(exec("--columns", out, err), 0) << err;
  // --columns prints exactly roster::columnsTable() on standard output.
  EXPECT_EQ(out, roster::columnsTable());
  EXPECT_EQ(exec("--help", out, err), 0);
  EXPECT_NE(out.find("--columns"), std::string::npos);
}

TEST_F(BatchProgram, ExcelCsvStartsWithAByteOrderMarkAndWorkbooksAppearOnlyWhole) {
  write(dir / "r.csv", "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\nعلی,10,0,1,0,5,50,100\n");
  std::string out, err;
  ASSERT_EQ(exec("--base base.ini --out plain.csv r.csv", out, err), 0) << err;
  ASSERT_EQ(exec("--base base.ini --excel --out excel.csv r.csv", out, err), 0) << err;
  // --excel changes only the leading byte-order mark; the rest of the bytes match plain CSV.
  EXPECT_EQ(read(dir / "excel.csv"), "\xEF\xBB\xBF" + read(dir / "plain.csv"));
  ASSERT_EQ(exec("--base base.ini --excel r.csv", out, err), 0) << err;
  // Without --out the results go to standard output, in the same form.
  EXPECT_EQ(out, read(dir / "excel.csv"));

  ASSERT_EQ(exec("--base base.ini --out results.XLSX r.csv", out, err), 0) << err;
  // The workbook is chosen by the .XLSX suffix regardless of letter case.
  EXPECT_EQ(read(dir / "results.XLSX").substr(0, 2), "PK");  // a zip container
  // A roster that stops the run leaves no workbook, and no temporary folder.
  write(dir / "bad.csv", "Edit1,ComboBox2\na,10\n\"open\n");
  // The unbalanced quote on the last record stops the run with status 2.
  EXPECT_EQ(exec("--base base.ini --out bad.xlsx bad.csv", out, err), 2);
  EXPECT_FALSE(fs::exists(dir / "bad.xlsx"));
  // Any temporary work under TMPDIR is gone after the failed run.
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
  // An output folder that does not exist is a start-up error naming the path.
  EXPECT_EQ(exec("--base base.ini --out no/such/folder.xlsx r.csv", out, err), 2);
  EXPECT_NE(err.find("no/such/folder.xlsx"), std::string::npos) << err;
}

TEST_F(BatchProgram, CsvForSpreadsheetsGuardsTextCellsThatStartLikeFormulas) {
  const std::string hostile[] = {"=HYPERLINK(\"http://example.invalid\",\"x\")", "+1+cmd|' /C calc'!A0", "@SUM(1+1)",
                                 "-2+3", "\tindented"};
  std::string roster = "PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n";
  for (std::size_t i = 0; i < std::size(hostile); ++i) {
    // The first row's PersonnelNo is "=1+1" too; the others get plain numbers. Doubled quotes keep
    // the hostile text intact in the roster.
    roster += "\"" + std::string(i == 0 ? "=1+1" : std::to_string(i)) + "\",\"";
    for (char ch : hostile[i]) roster += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    roster += "\",10,0,1,0,5,50,100\n";
  }
  // "x" in ComboBox2 makes this an error row, so its name cell is shown but nothing is computed.
  roster += "9,=bad group,x,0,1,0,5,50,100\n";
  write(dir / "r.csv", roster);
  std::string out, err;
  ASSERT_EQ(exec("--base base.ini --out plain.csv r.csv", out, err), 1) << err;
  ASSERT_EQ(exec("--base base.ini --excel --out excel.csv r.csv", out, err), 1) << err;
  const std::string plain = read(dir / "plain.csv");
  // Plain CSV is as it always was: every text as the roster gave it.
  const std::string errorRow = "6,9,=bad group,error,\"ستون \"\"گروه مستخدم\"\": 'x' گروهی از 1 تا 20 نیست\"" +
                               std::string(calc::kComponents.size() + 1, ',') + "\r\n";
  EXPECT_TRUE(plain.ends_with(errorRow)) << plain;
  EXPECT_NE(plain.find("\r\n1,=1+1,\"=HYPERLINK(\"\"http://example.invalid\"\",\"\"x\"\")\",ok,,"), std::string::npos);
  // For spreadsheets: the same bytes after a byte-order mark, but for an
  // apostrophe before each text cell that starts like a formula.
  std::string guarded = plain;
  // An apostrophe goes inside the quotes of a quoted cell and at the front of an unquoted one;
  // "-2+3", the leading tab and the error row's name are guarded too.
  const std::pair<std::string, std::string> guards[] = {
      {"\n1,=1+1,\"=HYPERLINK", "\n1,'=1+1,\"'=HYPERLINK"}, {"\n2,1,+1+cmd", "\n2,1,'+1+cmd"},
      {"\n3,2,@SUM", "\n3,2,'@SUM"}, {"\n4,3,-2+3", "\n4,3,'-2+3"}, {"\n5,4,\tindented", "\n5,4,'\tindented"},
      {"\n6,9,=bad group", "\n6,9,'=bad group"}};
  for (const auto& [from, to] : guards) {
    const std::size_t at = guarded.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    guarded.replace(at, from.size(), to);
  }
  EXPECT_EQ(read(dir / "excel.csv"), "\xEF\xBB\xBF" + guarded);
}

TEST_F(BatchProgram, EveryFileWithSalariesIsTheOwnersAloneWhateverTheUmask) {
  write(dir / "r.csv", "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\nعلی,10,0,1,0,5,50,100\n");
  std::string out, err;
  // The results, the --explain file and, on the next call, the workbook are checked under the
  // umask exec sets, which alone would give 0644.
  ASSERT_EQ(exec("--base base.ini --out r.out.csv --explain r.jsonl r.csv", out, err), 0) << err;
  ASSERT_EQ(exec("--base base.ini --out r.xlsx r.csv", out, err), 0) << err;
  for (const char* name : {"r.out.csv", "r.jsonl", "r.xlsx"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
  }
}

TEST_F(BatchProgram, EveryRunEndsWithItsSummary) {
  std::string out, err;
  // Four records: one blank, skipped and not counted; one with "x" in EHGabl, which fails; and two
  // that compute.
  write(dir / "r.csv", "ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n10,0,1,0,5,50,100\n,,,,,,\n"
                       "10,0,x,0,5,50,100\n10,0,1,0,5,50,100\n");
  EXPECT_EQ(exec("--base base.ini r.csv", out, err), 1);
  EXPECT_EQ(err, "vestara-batch: 2 rows computed, 1 failed\n");
  write(dir / "r.csv", "ComboBox2\n");
  // A header-only roster writes a workbook and reports zero of each.
  EXPECT_EQ(exec("--base base.ini --out o.xlsx r.csv", out, err), 0);
  EXPECT_EQ(err, "vestara-batch: 0 rows computed, 0 failed\n");
  // A run stopped by a malformed record says why, then what it did before.
  write(dir / "r.csv", "ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n10,0,1,0,5,50,100\n\"open\n");
  EXPECT_EQ(exec("--base base.ini r.csv", out, err), 2);
  // The first line of standard error is the reason for stopping; the summary then counts the one
  // row done before it.
  EXPECT_EQ(err.substr(err.find('\n') + 1), "vestara-batch: 1 row computed, 0 failed\n");
}

TEST_F(BatchProgram, CannotStartWithOneLineOnStandardError) {
  std::string out, err;
  EXPECT_EQ(exec("", out, err), 2);
  EXPECT_EQ(exec("--bogus r.csv", out, err), 2);
  // Each call exits 2; the last call's standard error is a single line naming the missing file and
  // standard output stays empty.
  EXPECT_EQ(exec("missing.csv", out, err), 2);
  EXPECT_NE(err.find("missing.csv"), std::string::npos);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_EQ(out, "");
}

// A device or a FIFO named as the results file gets the results; it is
// never replaced by a regular file (run as root, --out /dev/null once did).
TEST_F(BatchProgram, OutToADeviceWritesItInPlace) {
  write(dir / "r.csv", "ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n10,0,1,0,5,50,100\n");
  // Making a device node needs privileges, so the test is skipped where mknod fails.
  if (::mknod((dir / "fakenull").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  }
  std::string out, err;
  EXPECT_EQ(exec("--base base.ini --out ./fakenull r.csv", out, err), 0) << err;
  EXPECT_EQ(err, "vestara-batch: 1 row computed, 0 failed\n");
  // symlink_status checks the node itself, so a regular file or a link put in its place would fail
  // this.
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(dir / "fakenull")));
}

// A million rows stream through: memory does not grow with the roster.
TEST_F(BatchProgram, MemoryStaysFlatOverAMillionRows) {
  auto peakKiB = [&](int rows) {
    // awk writes the roster to a pipe read as /dev/stdin; time's %M prints peak resident KiB to
    // standard error after the run's summary.
    const std::string cmd = "cd '" + dir.string() + "' && awk 'BEGIN { print \"Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\"; for (i = 0; i < " +
                            std::to_string(rows) + "; i++) print \"n\" i \",10,0,72000000,11000000,5,50,100\" }' | " +
                            "/usr/bin/env time -f %M " + VESTARA_BATCH_EXE + " --base base.ini /dev/stdin 2>mem.txt >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    // The run's summary line comes first, time(1)'s figure last.
    std::string figures = read(dir / "mem.txt");
    while (!figures.empty() && figures.back() == '\n') figures.pop_back();
    // The figure is the last line once trailing newlines are dropped.
    return std::stol(figures.substr(figures.rfind('\n') + 1));
  };
  const long small = peakKiB(1000);
  const long large = peakKiB(1000000);
  // A thousandfold larger roster may add at most 8 MiB (8 * 1024 KiB) to the peak.
  EXPECT_LT(large, small + 8 * 1024) << "peak KiB: " << small << " for 1,000 rows, " << large << " for 1,000,000";
}

// A cell of a hundred megabytes is dropped as it is read, not held.
TEST_F(BatchProgram, MemoryStaysFlatOverAHugeCell) {
  auto peakKiB = [&](int cellMiB) {
    // Doubling "x" reaches exactly 1048576 bytes (2 to the 20th power), and cellMiB copies of it
    // printed back to back make one cell of that many MiB.
    const std::string cmd =
        "cd '" + dir.string() + "' && awk 'BEGIN { s = \"x\"; while (length(s) < 1048576) s = s s; " +
        "print \"Edit1,ComboBox2\"; for (i = 0; i < " + std::to_string(cellMiB) + "; i++) printf \"%s\", s; " +
        "print \",10\" }' | /usr/bin/env time -f %M " + VESTARA_BATCH_EXE + " --base base.ini /dev/stdin 2>mem.txt >results.csv";
    const int raw = std::system(cmd.c_str());
    // The oversized cell is a row error, so either success status is accepted; only a signal or a
    // start-up failure fails here.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) <= kSomeRowsFailed) << raw;
    // time(1) puts the figure last, after a note on a failing status.
    std::string figures = read(dir / "mem.txt");
    while (!figures.empty() && figures.back() == '\n') figures.pop_back();
    return std::stol(figures.substr(figures.rfind('\n') + 1));
  };
  const long small = peakKiB(1);
  const long huge = peakKiB(100);
  // results.csv is the 100 MiB run's, whose cell was dropped with the over-size message.
  EXPECT_NE(read(dir / "results.csv").find("خانه بیش از 1 مگابایت است"), std::string::npos);
  // The peak for 100 MiB may exceed the 1 MiB run's by at most 8 MiB, so the cell cannot have been
  // held whole.
  EXPECT_LT(huge, small + 8 * 1024) << "peak KiB: " << small << " for a 1 MiB cell, " << huge << " for 100 MiB";
}

}  // namespace
}  // namespace vestara::batch

#include "batch/batch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "batch/roster.h"
#include "calc/base_data.h"

namespace vestara::batch {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const char* const kBase = "90000\r\n18\r\n104000000\r\n120000000\r\n130000000\r\n9000000\r\n9000000\r\n";
const char* const kHeader =
    "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,Edit8,Edit44,Edit12,Edit9,CheckBox11,CheckBox4";

std::vector<std::string> splitCsvLine(const std::string& line) {
  // Enough for the results: quoted fields hold no line breaks here.
  std::vector<std::string> out;
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') cell += '"', ++i;
      else if (c == '"') quoted = false;
      else cell += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  out.push_back(cell);
  return out;
}

class BatchTest : public ::testing::Test {
 protected:
  BatchTest() {
    std::string tmpl = (fs::temp_directory_path() / "vestara-batch-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    write(dir / "base.ini", kBase);
  }
  ~BatchTest() override { fs::remove_all(dir); }

  static void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Runs the roster text; the results land in `rows` (header first).
  int runRoster(const std::string& roster, std::optional<fs::path> base = std::nullopt) {
    write(dir / "roster.csv", roster);
    Options o;
    o.base = base ? base : std::optional<fs::path>(dir / "base.ini");
    o.out = dir / "out.csv";
    o.roster = dir / "roster.csv";
    reason.clear();
    const int status = run(o, stdout, reason);
    rows.clear();
    if (fs::exists(dir / "out.csv")) {
      std::istringstream in(read(dir / "out.csv"));
      std::string line;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(splitCsvLine(line));
      }
    }
    return status;
  }

  std::string cell(std::size_t row, const std::string& column) const {
    const auto& header = rows.at(0);
    const auto it = std::find(header.begin(), header.end(), column);
    EXPECT_NE(it, header.end()) << column;
    return rows.at(row).at(static_cast<std::size_t>(it - header.begin()));
  }

  fs::path dir;
  std::string reason;
  std::vector<std::vector<std::string>> rows;
};

TEST_F(BatchTest, ComputesEveryRowAndReportsTheFailedOnes) {
  const int status = runRoster(std::string(kHeader) +
                               "\r\n"
                               "علی رضایی,10,0,72000000,11000000,5,50,100,35,10,2,2,1,1\r\n"
                               "حسین نوری,12,0,abc,0,5,50,100,0,0,0,0,0,0\r\n");
  EXPECT_EQ(status, kSomeRowsFailed);
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(rows[0].size(), 4u + 37u + 1u);
  EXPECT_EQ(rows[0][0], "row");
  EXPECT_EQ(rows[0][4], "Tarmim");
  EXPECT_EQ(rows[0][40], "Maskan");
  EXPECT_EQ(rows[0][41], "E16");

  EXPECT_EQ(cell(1, "row"), "1");
  EXPECT_EQ(cell(1, "Edit1"), "علی رضایی");
  EXPECT_EQ(cell(1, "status"), "ok");
  EXPECT_EQ(cell(1, "message"), "");
  EXPECT_EQ(cell(1, "TTashvigi"), "54432000");
  EXPECT_EQ(cell(1, "Maskan"), "105177120");
  EXPECT_EQ(cell(1, "Koll"), "928062720");
  EXPECT_EQ(cell(1, "E16"), "928,062,720 ریال");

  EXPECT_EQ(cell(2, "status"), "error");
  EXPECT_EQ(cell(2, "message"), "'abc' is not a valid floating point value");
  EXPECT_EQ(cell(2, "Koll"), "");
  EXPECT_EQ(cell(2, "E16"), "");
}

TEST_F(BatchTest, CellsKeepTheirSpacesAndQuotedTexts) {
  runRoster(
      "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,Edit12\n"
      "\"Rezaei, Ali \"\"Jr\"\"\",10,0,1,0,\" 5 \",50,100,2 \n"
      "b,10,0,1,0,5,50,100, 2\n");
  EXPECT_EQ(cell(1, "Edit1"), "Rezaei, Ali \"Jr\"");
  EXPECT_EQ(cell(1, "message"), "'2 ' is not a valid integer value");
  EXPECT_EQ(cell(2, "status"), "ok");
}

TEST_F(BatchTest, RowCellsThatCannotStandForTheirControlAreRowErrors) {
  struct Case {
    const char* column;
    const char* value;
    const char* message;
  } const cases[] = {
      {"ComboBox2", "21", "ComboBox2: '21' is not a group from 1 to 20"},
      {"ComboBox2", "0", "ComboBox2: '0' is not a group from 1 to 20"},
      {"ComboBox2", "07", "ComboBox2: '07' is not a group from 1 to 20"},
      {"ComboBox2", "", "گروه پایه پرسنل مورد نظر را برای سال جدید انتخاب کنید"},
      {"ComboBox3", "2", "ComboBox3: '2' is not 0 or 1"},
      {"ComboBox3", "", "سازمان بیمه ی پرسنل مورد نظر را انتخاب کنید"},
      {"CheckBox11", "yes", "CheckBox11: 'yes' is not 0 or 1"},
  };
  for (const auto& c : cases) {
    std::string header = "EHGabl,EAGabl,Edit26,Edit5,Edit7";
    std::string row = "1,0,5,50,100";
    for (const char* other : {"ComboBox2", "ComboBox3", "CheckBox11"}) {
      header += std::string(",") + other;
      row += std::string(",") + (std::string(other) == c.column ? c.value : other[8] == '2' ? "10" : "0");
    }
    EXPECT_EQ(runRoster(header + "\n" + row + "\n"), kSomeRowsFailed) << c.column << c.value;
    EXPECT_EQ(cell(1, "message"), c.message) << c.column << c.value;
  }
  EXPECT_EQ(runRoster("Edit1,ComboBox2\na\nb,1,2\n"), kSomeRowsFailed);
  EXPECT_EQ(cell(1, "message"), "the row has 1 cells, the header has 2");
}

TEST_F(BatchTest, TogglesActAsInTheWindow) {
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
      {"empty file", "", "empty"},
      {"unbalanced quote", "Edit1\n\"open\n", "record 2"},
      {"stray quote", "Edit1\nab\"c\n", "record 2"},
      {"invalid UTF-8", "Edit1\n\xff\xfe\n", "UTF-8"},
      {"a line break in a column name", "\"Ed\nit1\"\n", "unknown column \"Ed\\nit1\""},
      {"a very long column name", std::string(100000, 'x') + "\n", "unknown column \"xxxxxxxx"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runRoster(c.roster), kCannotRun) << c.name;
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.name << ": " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << c.name;
    EXPECT_LT(reason.size(), 200u) << c.name;
    EXPECT_FALSE(fs::exists(dir / "out.csv")) << c.name;
  }
}

TEST_F(BatchTest, HeaderOnlyBomAndCarriageReturnLineEndsWork) {
  EXPECT_EQ(runRoster("\xEF\xBB\xBF" "Edit1,ComboBox2\r"), kAllOk);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(runRoster("\xEF\xBB\xBF" "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\r"
                      "a,1,0,1,0,0,0,0\rb,2,1,1,0,0,0,0\r"),
            kAllOk);
  EXPECT_EQ(rows.size(), 3u);
}

TEST_F(BatchTest, BaseDataFileProblems) {
  const std::string roster = "Edit1\n";
  EXPECT_EQ(runRoster(roster, dir / "none.ini"), kCannotRun);
  EXPECT_NE(reason.find("none.ini"), std::string::npos);
  write(dir / "six.ini", "1\n2\n3\n4\n5\n6\n");
  EXPECT_EQ(runRoster(roster, dir / "six.ini"), kCannotRun);
  EXPECT_NE(reason.find("6 lines"), std::string::npos);
}

TEST_F(BatchTest, HostileCellsAreHandledLikeAnyOther) {
  const std::string header = "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n";
  const std::string rest = ",10,0,1,0,5,50,100\n";
  // A cell may hold up to 1 MiB; a longer one makes its row an error and
  // the run goes on with the next row.
  const std::string longest(kMaxCellBytes, 'x');
  EXPECT_EQ(runRoster(header + longest + rest), kAllOk);
  EXPECT_EQ(cell(1, "Edit1"), longest);
  struct Case {
    const char* name;
    std::string row;
    const char* message;
  } const cases[] = {
      {"one byte too many", longest + "x" + rest, "cell 1 is longer than 1 MiB"},
      {"10 MB", std::string(10 * 1024 * 1024, 'x') + rest, "cell 1 is longer than 1 MiB"},
      {"quoted, doubled quotes", "a,\"" + std::string(3 * 1024 * 1024, '"') + "\",0,1,0,5,50,100\n",
       "cell 2 is longer than 1 MiB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runRoster(header + c.row + "b" + rest), kSomeRowsFailed) << c.name;
    ASSERT_EQ(rows.size(), 3u) << c.name;
    EXPECT_EQ(cell(1, "status"), "error") << c.name;
    EXPECT_EQ(cell(1, "message"), c.message) << c.name;
    EXPECT_EQ(cell(2, "Edit1"), "b") << c.name;
    EXPECT_EQ(cell(2, "status"), "ok") << c.name;
  }
  EXPECT_EQ(runRoster(std::string(kMaxCellBytes + 1, 'x') + "\n"), kCannotRun);
  EXPECT_EQ(reason, "roster: the header: cell 1 is longer than 1 MiB");
  // A NUL byte is a control character: trimmed away where inputs are trimmed.
  EXPECT_EQ(runRoster(header + "a,10,0,1\0,0,5,50,100\n"s), kAllOk);
  EXPECT_EQ(runRoster(header + "a,10,0,1,0,5\0,50,100\n"s), kSomeRowsFailed);
  EXPECT_EQ(cell(1, "message"), "'5\0' is not a valid floating point value"s);
}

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
  };
  for (const Case& c : cases) EXPECT_EQ(quotedForMessage(c.text), c.quoted) << c.name;
}

// The program itself: arguments, exit statuses, standard streams, info.ini.
class BatchProgram : public BatchTest {
 protected:
  int exec(const std::string& args, std::string& out, std::string& err) {
    const std::string cmd = "cd '" + dir.string() + "' && " + VESTARA_BATCH_EXE + " " + args + " >out.txt 2>err.txt";
    const int raw = std::system(cmd.c_str());
    out = read(dir / "out.txt");
    err = read(dir / "err.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
};

TEST_F(BatchProgram, ReadsInfoIniOfTheCurrentDirectoryAndNeverWritesIt) {
  write(dir / "info.ini", kBase);
  write(dir / "r.csv", "ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n10,0,1,0,5,50,100\n");
  const auto before = fs::last_write_time(dir / "info.ini");
  std::string out, err;
  EXPECT_EQ(exec("r.csv", out, err), 0) << err;
  EXPECT_NE(out.find(",ok,"), std::string::npos);
  EXPECT_EQ(err, "");
  EXPECT_EQ(read(dir / "info.ini"), kBase);
  EXPECT_EQ(fs::last_write_time(dir / "info.ini"), before);
}

TEST_F(BatchProgram, CannotStartWithOneLineOnStandardError) {
  std::string out, err;
  EXPECT_EQ(exec("", out, err), 2);
  EXPECT_EQ(exec("--bogus r.csv", out, err), 2);
  EXPECT_EQ(exec("missing.csv", out, err), 2);
  EXPECT_NE(err.find("missing.csv"), std::string::npos);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_EQ(out, "");
}

// A device or a FIFO named as the results file gets the results; it is
// never replaced by a regular file (run as root, --out /dev/null once did).
TEST_F(BatchProgram, OutToADeviceWritesItInPlace) {
  write(dir / "r.csv", "ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n10,0,1,0,5,50,100\n");
  if (::mknod((dir / "fakenull").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  }
  std::string out, err;
  EXPECT_EQ(exec("--base base.ini --out ./fakenull r.csv", out, err), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(dir / "fakenull")));
}

// A million rows stream through: memory does not grow with the roster.
TEST_F(BatchProgram, MemoryStaysFlatOverAMillionRows) {
  auto peakKiB = [&](int rows) {
    const std::string cmd = "cd '" + dir.string() + "' && awk 'BEGIN { print \"Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\"; for (i = 0; i < " +
                            std::to_string(rows) + "; i++) print \"n\" i \",10,0,72000000,11000000,5,50,100\" }' | " +
                            "/usr/bin/env time -f %M " + VESTARA_BATCH_EXE + " --base base.ini /dev/stdin 2>mem.txt >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return std::stol(read(dir / "mem.txt"));
  };
  const long small = peakKiB(1000);
  const long large = peakKiB(1000000);
  EXPECT_LT(large, small + 8 * 1024) << "peak KiB: " << small << " for 1,000 rows, " << large << " for 1,000,000";
}

// A cell of a hundred megabytes is dropped as it is read, not held.
TEST_F(BatchProgram, MemoryStaysFlatOverAHugeCell) {
  auto peakKiB = [&](int cellMiB) {
    const std::string cmd =
        "cd '" + dir.string() + "' && awk 'BEGIN { s = \"x\"; while (length(s) < 1048576) s = s s; " +
        "print \"Edit1,ComboBox2\"; for (i = 0; i < " + std::to_string(cellMiB) + "; i++) printf \"%s\", s; " +
        "print \",10\" }' | /usr/bin/env time -f %M " + VESTARA_BATCH_EXE + " --base base.ini /dev/stdin 2>mem.txt >results.csv";
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) <= kSomeRowsFailed) << raw;
    // time(1) puts the figure last, after a note on a failing status.
    std::string figures = read(dir / "mem.txt");
    while (!figures.empty() && figures.back() == '\n') figures.pop_back();
    return std::stol(figures.substr(figures.rfind('\n') + 1));
  };
  const long small = peakKiB(1);
  const long huge = peakKiB(100);
  EXPECT_NE(read(dir / "results.csv").find("cell 1 is longer than 1 MiB"), std::string::npos);
  EXPECT_LT(huge, small + 8 * 1024) << "peak KiB: " << small << " for a 1 MiB cell, " << huge << " for 100 MiB";
}

}  // namespace
}  // namespace vestara::batch

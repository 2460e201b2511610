// vestara-batch --pdf: one report per row that calculates, named safely
// inside the folder.
#include "batch/batch_pdf.h"
#include "../test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace vestara::report {
namespace {

namespace fs = std::filesystem;

TEST(PdfFileName, RowNumberAndASafeFormOfTheName) {
  struct Case {
    std::size_t row;
    const char* name;
    const char* file;
  } const cases[] = {
      {1, "علی محمدی", "0001-علی_محمدی.pdf"},
      {7, "../../x", "0007-x.pdf"},
      {12, "/etc/passwd", "0012-etc_passwd.pdf"},
      {3, "..", "0003.pdf"},
      {4, "", "0004.pdf"},
      {5, " \t\r\n", "0005.pdf"},
      {6, "a\\b:c*d?e", "0006-a_b_c_d_e.pdf"},
      {8, "Jean-Luc  O'Brien", "0008-Jean-Luc_O_Brien.pdf"},
      {9, "مهدی\u200cزاده", "0009-مهدی\u200cزاده.pdf"},  // the non-joiner belongs to the name
      {10, "x\u202Efdp.exe", "0010-x_fdp_exe.pdf"},     // no direction override
      {123456, "۱۲۳ الف", "123456-۱۲۳_الف.pdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pdfFileName(c.row, c.name).toStdString(), c.file) << c.name;
  }
  const QString longName = pdfFileName(1, std::string(500, 'a'));
  EXPECT_LE(longName.size(), 80);
  // Four-byte letters between gaps still give a name the file system takes.
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "\xF0\x9D\x90\x80 ";  // U+1D400, a letter
  EXPECT_LE(pdfFileName(123456, wide).toUtf8().size(), 255);
}

TEST(CountRosterRows, CountsAFileButNeverReadsAPipe) {
  const fs::path file = fs::temp_directory_path() / "vestara-count-roster.csv";
  std::ofstream(file, std::ios::binary) << "Edit1\na\nb\n";
  EXPECT_EQ(countRosterRows(file), 2u);
  // The progress counts the rows the run computes: empty ones are skipped.
  std::ofstream(file, std::ios::binary) << "Edit1,Edit5\na,1\n,\n , \nb,2\n";
  EXPECT_EQ(countRosterRows(file), 2u);
  fs::remove(file);

  // A pipe's rows are the run's own: counting them first would leave the run nothing.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "Edit1\na\n", 8), 8);
  ::close(fds[1]);
  EXPECT_EQ(countRosterRows("/proc/self/fd/" + std::to_string(fds[0])), 0u);
  char left[16];
  EXPECT_EQ(::read(fds[0], left, sizeof left), 8) << "the rows are still there to read";
  ::close(fds[0]);
}

// The names of the fonts a PDF embeds, as pdffonts lists them.
std::vector<std::string> embeddedFonts(const fs::path& pdf) {
  std::vector<std::string> names;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("pdffonts '" + pdf.string() + "'").c_str(), "r"), &::pclose);
  if (!pipe) return names;
  char line[512];
  for (int n = 0; std::fgets(line, sizeof line, pipe.get()); ++n) {
    if (n < 2) continue;  // the heading and its rule
    std::string name(line);
    name.resize(name.find_first_of(" \n"));
    // A subset's name starts with six capitals and a "+".
    if (name.size() > 7 && name[6] == '+') name.erase(0, 7);
    names.push_back(name);
  }
  return names;
}

class BatchPdf : public ::testing::Test {
 protected:
  BatchPdf() {
    std::string tmpl = (fs::temp_directory_path() / "vestara-report-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    std::ofstream(dir / "base.ini", std::ios::binary)
        << "90000\r\n18\r\n104000000\r\n120000000\r\n130000000\r\n9000000\r\n9000000\r\n";
  }
  ~BatchPdf() override { fs::remove_all(dir); }

  int run(const std::string& roster, const fs::path& out, const std::string& options = "",
          const std::string& environment = "") {
    std::ofstream(dir / "roster.csv", std::ios::binary) << roster;
    const std::string command = environment + " '" + VESTARA_BATCH_EXE + "' --base '" + (dir / "base.ini").string() +
                                "' --out '" + (dir / "out.csv").string() + "' --pdf '" + out.string() + "' " +
                                options + " '" + (dir / "roster.csv").string() + "' 2>'" +
                                (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::set<std::string> filesUnder(const fs::path& p) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(p)) names.insert(fs::relative(e.path(), p).string());
    return names;
  }

  std::string errors() const {
    std::ifstream err(dir / "err.txt");
    return std::string((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  }

  fs::path dir;
};

std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A PDF without the moments it was made at, nor its document ID (a digest
// of the whole file, dates included): the rest depends only on the page.
std::string withoutDates(std::string pdf) {
  static const std::regex date(R"(D:\d{14}[^)]*)");
  static const std::regex id(R"(/ID\s*\[\s*<[0-9a-fA-F]+>\s*<[0-9a-fA-F]+>\s*\])");
  return std::regex_replace(std::regex_replace(pdf, date, "D:"), id, "/ID []");
}

TEST_F(BatchPdf, OneReportPerRowThatCalculatesAndNoneForAnErrorRow) {
  const fs::path out = dir / "nest" / "reports";  // made when missing
  const int status = run(
      "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n"
      "علی محمدی,12,0,12345678,1500000,5,50,100\n"
      "../../x,10,1,1,0,5,50,100\n"
      "no group,,0,1,0,5,50,100\n"
      "/tmp/y,3,1,1,0,5,50,100\n",
      out, "", "umask 022;");
  EXPECT_EQ(status, 1);  // some rows failed
  // The folders made for the reports and the reports are the owner's alone.
  const auto modeOf = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  };
  EXPECT_EQ(modeOf(dir / "nest"), 0700u);
  EXPECT_EQ(modeOf(out), 0700u);
  EXPECT_EQ(modeOf(out / "0002-x.pdf"), 0600u);
  EXPECT_EQ(filesUnder(out),
            (std::set<std::string>{"0001-علی_محمدی.pdf", "0002-x.pdf", "0004-tmp_y.pdf"}));
  // Nothing landed beside the folder or above it.
  EXPECT_EQ(filesUnder(dir / "nest"), (std::set<std::string>{"reports", "reports/0001-علی_محمدی.pdf",
                                                             "reports/0002-x.pdf", "reports/0004-tmp_y.pdf"}));
  EXPECT_FALSE(fs::exists(dir / "x.pdf"));
  for (const char* file : {"0001-علی_محمدی.pdf", "0002-x.pdf"}) {
    std::ifstream in(out / file, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-") << file;
  }
  // The page is set in the report's font (Tahoma where installed, else the
  // embedded one, which the batch program carries itself), not a fallback.
  const std::vector<std::string> fonts = embeddedFonts(out / "0001-علی_محمدی.pdf");
  EXPECT_FALSE(fonts.empty());
  for (const std::string& font : fonts) {
    EXPECT_TRUE(font.find("VestaraReport") != std::string::npos || font.find("Tahoma") != std::string::npos)
        << font;
  }
  // Not a terminal: no progress bar.
  std::ifstream err(dir / "err.txt");
  const std::string errText((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_EQ(errText.find('\r'), std::string::npos) << errText;
}

using vestara::tests::commandOutput;

int pdfPages(const fs::path& pdf) {
  const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// --details: every report has the pages of worked lines after the decree
// page, with the row's name and its fingerprint; without it, one page.
TEST_F(BatchPdf, DetailsAddTheWorkedLinesPagesToEveryReport) {
  const std::string roster =
      "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n"
      "علی محمدی,12,0,12345678,1500000,5,50,100\n"
      "b,3,1,1,0,5,50,100\n";
  EXPECT_EQ(run(roster, dir / "plain"), 0);
  EXPECT_EQ(pdfPages(dir / "plain" / "0001-علی_محمدی.pdf"), 1);
  EXPECT_EQ(run(roster, dir / "details", "--details"), 0);
  for (const char* file : {"0001-علی_محمدی.pdf", "0002-b.pdf"}) {
    EXPECT_GE(pdfPages(dir / "details" / file), 2) << file;
  }
  const std::string raw =
      commandOutput("pdftotext -enc UTF-8 -f 2 '" + (dir / "details" / "0001-علی_محمدی.pdf").string() + "' -");
  // Presentation forms folded back into the letters that were drawn.
  const std::string text = QString::fromStdString(raw).normalized(QString::NormalizationForm_KC).toStdString();
  EXPECT_NE(text.find("علی محمدی"), std::string::npos);
  // The fingerprint: 64 hexadecimal digits on the last page.
  std::size_t run = 0, longest = 0;
  for (char c : text) {
    run = std::isxdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_GE(longest, 64u);

  // --details means nothing without --pdf: the run does not start.
  const std::string alone = std::string("'") + VESTARA_BATCH_EXE + "' --details --base '" +
                            (dir / "base.ini").string() + "' '" + (dir / "roster.csv").string() + "' >'" + (dir / "alone.txt").string() + "' 2>&1";
  const int status = std::system(alone.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
}

// A second run over the same folder replaces each report whole, keeping its
// permissions, and leaves no temporary file behind.
TEST_F(BatchPdf, ARerunReplacesTheReportsWhole) {
  const fs::path out = dir / "reports";
  fs::create_directory(out);
  std::ofstream(out / "0001-a.pdf", std::ios::binary) << "old";
  fs::permissions(out / "0001-a.pdf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(run("Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\na,12,0,1,0,5,50,100\n", out), 0);
  EXPECT_EQ(filesUnder(out), (std::set<std::string>{"0001-a.pdf"}));
  std::ifstream in(out / "0001-a.pdf", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
  EXPECT_EQ(fs::status(out / "0001-a.pdf").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Made on four threads, a roster of a few hundred rows (some failing) gives
// the same files as on one: the same names, and the same bytes but for the
// dates. Both runs end with the same summary. (Qt's PDF
// writer lists the fonts in hash order: both runs take the same hash seed.)
TEST_F(BatchPdf, ParallelRunsWriteWhatASerialRunWrites) {
  std::string roster = "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,CheckBox11,RadioButton2,Edit10\n";
  const char* names[] = {"علی محمدی", "پرویز چگینی", "حسینی\u200Cنژاد ژیلا", "Jean-Luc"};
  std::size_t failing = 0;
  for (int i = 0; i < 300; ++i) {
    const bool fails = i % 37 == 5;  // no group: the pass stops
    failing += fails;
    roster += std::string(names[i % 4]) + " " + std::to_string(i) + "," + (fails ? "" : std::to_string(3 + i % 18)) +
              "," + std::to_string(i % 2) + "," + std::to_string(40000000 + i * 1000) + "," +
              std::to_string(3000000 + i * 500) + ",5," + std::to_string(30 + i % 40) + ",100," +
              std::to_string(i % 2) + "," + std::to_string((i / 3) % 2) + ",30\n";
  }
  const std::string summary = "vestara-batch: " + std::to_string(300 - failing) + " rows computed, " +
                              std::to_string(failing) + " failed, " + std::to_string(300 - failing) +
                              " PDFs written\n";
  EXPECT_EQ(run(roster, dir / "one", "--jobs 1", "QT_HASH_SEED=0"), 1);
  EXPECT_NE(errors().find(summary), std::string::npos) << errors();
  EXPECT_EQ(run(roster, dir / "four", "--jobs 4", "QT_HASH_SEED=0"), 1);
  EXPECT_NE(errors().find(summary), std::string::npos) << errors();

  const std::set<std::string> files = filesUnder(dir / "one");
  EXPECT_EQ(files.size(), 300 - failing);
  EXPECT_EQ(filesUnder(dir / "four"), files);
  std::size_t same = 0;
  for (const std::string& file : files) {
    const std::string serial = fileBytes(dir / "one" / file);
    const std::string parallel = fileBytes(dir / "four" / file);
    ASSERT_GT(serial.size(), 1000u) << file;
    const bool equal = withoutDates(serial) == withoutDates(parallel);
    EXPECT_TRUE(equal) << file;
    same += equal;
  }
  EXPECT_EQ(same, files.size());
  // The pages differ from row to row, so equal bytes mean the same page.
  EXPECT_NE(withoutDates(fileBytes(dir / "one" / *files.begin())),
            withoutDates(fileBytes(dir / "one" / *files.rbegin())));
}

// With --details the pages of worked lines are made on the threads too: two
// threads give the files one gives, with the same pages, the same text and,
// but for the dates, the same bytes; each row's pages carry its own name and
// fingerprint, letter for letter.
TEST_F(BatchPdf, DetailsOnTwoThreadsAsOnOne) {
  std::string roster = "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,CheckBox11,RadioButton2,Edit10\n";
  const char* names[] = {"رضایی پیمانکار", "پرویز چگینی", "حسینی\u200Cنژاد ژیلا", "Jean-Luc"};
  for (int i = 0; i < 24; ++i) {
    const bool fails = i == 7;
    roster += std::string(names[i % 4]) + " " + std::to_string(i) + "," + (fails ? "" : std::to_string(3 + i % 18)) +
              "," + std::to_string(i % 2) + "," + std::to_string(40000000 + i * 1000) + "," +
              std::to_string(3000000 + i * 500) + ",5," + std::to_string(30 + i % 40) + ",100," +
              std::to_string(i % 2) + "," + std::to_string((i / 3) % 2) + ",30\n";
  }
  EXPECT_EQ(run(roster, dir / "one", "--details --jobs 1", "QT_HASH_SEED=0"), 1);
  EXPECT_NE(errors().find("23 rows computed, 1 failed, 23 PDFs written"), std::string::npos) << errors();
  EXPECT_EQ(run(roster, dir / "two", "--details --jobs 2", "QT_HASH_SEED=0"), 1);
  EXPECT_NE(errors().find("23 rows computed, 1 failed, 23 PDFs written"), std::string::npos) << errors();

  const std::set<std::string> files = filesUnder(dir / "one");
  ASSERT_EQ(files.size(), 23u);
  EXPECT_EQ(filesUnder(dir / "two"), files);
  const auto text = [](const fs::path& pdf) {
    const std::string raw = commandOutput("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
    return QString::fromStdString(raw).normalized(QString::NormalizationForm_KC);
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const int pages = pdfPages(dir / "one" / file);
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pdfPages(dir / "two" / file), pages);
    const QString serial = text(dir / "one" / file);
    EXPECT_EQ(text(dir / "two" / file), serial);
    EXPECT_EQ(withoutDates(fileBytes(dir / "one" / file)), withoutDates(fileBytes(dir / "two" / file)));
    // The row's own name on its details pages, and its fingerprint both
    // there and in the keywords.
    const std::string details = commandOutput("pdftotext -enc UTF-8 -f 2 '" + (dir / "two" / file).string() + "' -");
    const QString detailsText = QString::fromStdString(details).normalized(QString::NormalizationForm_KC);
    const std::size_t row = std::stoul(file.substr(0, 4));
    const QString name = QString::fromUtf8(names[(row - 1) % 4]);
    for (const QString& word : name.split(u' ')) EXPECT_TRUE(detailsText.contains(word)) << word.toStdString();
    const std::string info = commandOutput("pdfinfo '" + (dir / "two" / file).string() + "'");
    const auto at = info.find("Keywords:");
    ASSERT_NE(at, std::string::npos);
    const std::string keywords = info.substr(at + 9, info.find('\n', at) - at - 9);
    const std::string fingerprint = keywords.substr(keywords.find_first_not_of(' '));
    EXPECT_EQ(fingerprint.size(), 64u);
    EXPECT_TRUE(detailsText.contains(QString::fromStdString(fingerprint)));
  }
}

// A report's name that is a link (to a file, or leading nowhere) or
// something other than a regular file is never written through nor
// replaced: that row is an error and the run goes on.
TEST_F(BatchPdf, ANameThatIsALinkOrNotARegularFileIsARowError) {
  for (const char* jobs : {"--jobs 1", "--jobs 3"}) {
    SCOPED_TRACE(jobs);
    const fs::path out = dir / (std::string("out") + jobs[7]);
    fs::create_directories(out / "0003-c.pdf");  // a folder where the third report goes
    std::ofstream(dir / "victim", std::ios::binary) << "not a report";
    fs::create_symlink(dir / "victim", out / "0001-a.pdf");
    fs::create_symlink(dir / "created", out / "0002-b.pdf");
    std::string roster = "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n";
    for (const char* name : {"a", "b", "c", "d"}) roster += std::string(name) + ",12,0,1,0,5,50,100\n";
    EXPECT_EQ(run(roster, out, jobs), 1) << errors();
    EXPECT_EQ(fileBytes(dir / "victim"), "not a report");
    EXPECT_FALSE(fs::exists(dir / "created"));
    EXPECT_TRUE(fs::is_symlink(out / "0001-a.pdf"));
    EXPECT_TRUE(fs::is_directory(out / "0003-c.pdf"));
    EXPECT_EQ(fileBytes(out / "0004-d.pdf").substr(0, 5), "%PDF-");
    const std::string results = fileBytes(dir / "out.csv");
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(results);
    for (std::string line; std::getline(lines, line);) rows.push_back(vestara::tests::splitCsvLine(line));
    ASSERT_EQ(rows.size(), 5u) << results;
    for (std::size_t r = 1; r <= 3; ++r) EXPECT_EQ(rows[r].at(2), "error") << results;
    EXPECT_NE(rows[1].at(3).find("is a link"), std::string::npos) << rows[1].at(3);
    EXPECT_NE(rows[2].at(3).find("0002-b.pdf"), std::string::npos) << rows[2].at(3);
    EXPECT_NE(rows[3].at(3).find("not a regular file"), std::string::npos) << rows[3].at(3);
    EXPECT_EQ(rows[4].at(2), "ok");
  }
}

// A report that cannot be written for any other reason (here a full disk)
// stops the run before anything is stored or put in place.
TEST_F(BatchPdf, AReportThatCannotBeWrittenChangesNothing) {
  const fs::path out = dir / "small";
  fs::create_directory(out);
  // A small disk of its own: one report fits, not two.
  if (std::system(("mount -t tmpfs -o size=40k tmpfs '" + out.string() + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "cannot mount a small file system here";
  }
  struct Unmount {
    fs::path at;
    ~Unmount() { (void)std::system(("umount '" + at.string() + "'").c_str()); }
  } unmount{out};
  std::string roster = "PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n";
  for (const char* row : {"1,a", "2,b", "3,c"}) roster += std::string(row) + ",12,0,1,0,5,50,100\n";
  const std::string db = (dir / "v.db").string();
  EXPECT_EQ(run(roster, out, "--db '" + db + "' --year 1403"), 2);
  EXPECT_NE(errors().find(".pdf"), std::string::npos) << errors();
  EXPECT_FALSE(fs::exists(dir / "v.db")) << "a records file made by a run that stored nothing";
  EXPECT_FALSE(fs::exists(dir / "out.csv"));
  EXPECT_EQ(filesUnder(out), std::set<std::string>{});
}

// A folder another account may write into (without the sticky bit) or owns
// could lead the reports anywhere: it is refused before anything is written.
TEST_F(BatchPdf, AFolderOthersControlIsRefused) {
  const std::string roster = "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\na,12,0,1,0,5,50,100\n";
  struct Case {
    fs::perms mode;
    bool otherOwner;
    int status;
  };
  int n = 0;
  for (const Case& c : {Case{fs::perms(0777), false, 2}, Case{fs::perms(0770), false, 0},
                        Case{fs::perms(01777), false, 0}, Case{fs::perms(0700), true, 2}}) {
    const fs::path out = dir / ("f" + std::to_string(n++));
    SCOPED_TRACE(out.filename().string());
    fs::create_directory(out);
    fs::permissions(out, c.mode);
    if (c.otherOwner && ::chown(out.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot give a folder away here";
    fs::remove(dir / "out.csv");
    EXPECT_EQ(run(roster, out), c.status) << errors();
    EXPECT_EQ(fs::exists(out / "0001-a.pdf"), c.status == 0);
    EXPECT_EQ(fs::exists(dir / "out.csv"), c.status == 0);
    if (c.status == 2) {
      EXPECT_NE(errors().find("refused"), std::string::npos) << errors();
    }
  }
}

// A report named like another file of the run is refused, and nothing is
// written.
TEST_F(BatchPdf, AReportThatIsAnotherFileOfTheRunIsRefused) {
  const fs::path out = dir / "reports";
  fs::create_directory(out);
  const std::string roster = "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\na,12,0,1,0,5,50,100\n";
  EXPECT_EQ(run(roster, out, "--explain '" + (out / "0001-a.pdf").string() + "'"), 2);
  EXPECT_NE(errors().find("the same file as --explain"), std::string::npos) << errors();
  EXPECT_EQ(filesUnder(out), std::set<std::string>{});
  EXPECT_FALSE(fs::exists(dir / "out.csv"));
}

TEST_F(BatchPdf, AFolderThatCannotBeMadeStopsTheRun) {
  std::ofstream(dir / "file") << "x";
  EXPECT_EQ(run("Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n"
                "a,12,0,1,0,5,50,100\n",
                dir / "file" / "sub"),
            2);
  EXPECT_FALSE(fs::exists(dir / "out.csv"));
}

}  // namespace
}  // namespace vestara::report

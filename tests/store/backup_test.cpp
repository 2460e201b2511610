// A backup of an open records file: whole, consistent (what an open
// transaction has not committed is not in it), private to its owner, and
// never written over the file it copies.
#include "store/backup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "store/records.h"
#include "../test_files.h"

namespace vestara::store {
namespace {

namespace fs = std::filesystem;
using calc::Control;

// The same seven base lines as the report sample, stored for 1403 and used to compute every decree
// here.
const calc::BaseDataLines kBase = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};

// A small input set: group index 9, fund index 0, the previous amounts and three percentages, read
// into InputTexts by readInputs.
InputTexts sampleInputs() {
  calc::PlainControls c;
  c.select(Control::ComboBox2, 9);
  c.select(Control::ComboBox3, 0);
  c.setText(Control::EHGabl, "72000000");
  c.setText(Control::EAGabl, "11000000");
  c.setText(Control::Edit26, "5");
  c.setText(Control::Edit5, "50");
  c.setText(Control::Edit7, "100");
  return readInputs(c);
}

class BackupTest : public ::testing::Test, protected tests::TempFolder {
 protected:
  // Each test starts with the records file still open and holding committed data: year 1403 and
  // employees 101 and 205 with one decree each.
  BackupTest() : TempFolder("vestara-backup"), path(dir / "vestara.db") {
    std::string reason;
    records = Records::open(path, reason);
    EXPECT_TRUE(records) << reason;
    Records::Writer w(*records);
    w.putYear(1403, kBase);
    for (const char* number : {"101", "205"}) {
      w.touchEmployee(number, std::string("n") + number);
      Decree d = computeDecree(number, 1403, kBase, sampleInputs());
      w.saveDecree(d);
    }
    // Without this commit the fixture's data would not be in the file that the backups copy.
    w.commit();
  }

  std::unique_ptr<Records> openCopy(const fs::path& p) {
    std::string reason;
    auto r = Records::open(p, reason);
    EXPECT_TRUE(r) << reason;
    return r;
  }

  fs::path path;
  std::unique_ptr<Records> records;
};

TEST_F(BackupTest, CopiesTheOpenFileWholeAndPrivate) {
  const fs::path copy = dir / "copy.db";
  // The copy's target already holds other text, so opening it afterwards shows the backup replaced
  // it whole.
  tests::writeFile(copy, "an older backup, replaced whole");
  // The streamed message runs only on failure, calling backupRecords a second time just to get its
  // reason.
  ASSERT_TRUE(backupRecords(path, copy)) << backupRecords(path, copy).reason();
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  // Only the owner may read or write the copy.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto c = openCopy(copy);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->yearBase(1403), kBase);
  EXPECT_EQ(c->currentDecree("205", 1403)->total, records->currentDecree("205", 1403)->total);
  // The fixture saved one decree for 101, so its history has exactly one entry.
  EXPECT_EQ(c->history("101").size(), 1u);
  // Nothing but the copy is left in the folder (no temporary, no journal).
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"copy.db", "vestara.db"}));
}

TEST_F(BackupTest, WhatIsNotCommittedIsNotCopied) {
  const fs::path copy = dir / "copy.db";
  {
    // No commit is called inside this block, so the writes for 300 stay uncommitted while the
    // backup runs.
    Records::Writer w(*records);
    w.touchEmployee("300", "n300");
    Decree d = computeDecree("300", 1403, kBase, sampleInputs());
    w.saveDecree(d);
    // The open transaction is not committed while the copy is taken.
    ASSERT_TRUE(backupRecords(path, copy));
  }
  auto c = openCopy(copy);
  ASSERT_TRUE(c);
  // The copy holds the committed employees only.
  EXPECT_FALSE(c->employee("300"));
  EXPECT_TRUE(c->employee("101"));
}

TEST_F(BackupTest, RefusesTheFileItselfUnderAnyName) {
  const std::string before = read("vestara.db");
  // The file by its own path, through ".", through "sub/..", and the journal name beside it; each
  // must be refused.
  for (const fs::path& to : {path, dir / "." / "vestara.db", dir / "sub" / ".." / "vestara.db",
                             fs::path(path.string() + "-journal")}) {
    // sub must exist for the ".." path to lead back to the file.
    if (to.parent_path().filename() == "..") fs::create_directories(dir / "sub");
    const Status refused = backupRecords(path, to);
    EXPECT_FALSE(refused) << to;
    EXPECT_NE(refused.reason().find("خودِ پرونده کارکنان"), std::string::npos) << refused.reason();
  }
  // A symbolic link to the file is refused as well.
  fs::create_symlink(path, dir / "link.db");
  EXPECT_FALSE(backupRecords(path, dir / "link.db"));
  // The file's bytes are unchanged and the open records still answer.
  EXPECT_EQ(read("vestara.db"), before);
  EXPECT_TRUE(records->employee("205"));
}

TEST_F(BackupTest, AFolderThatIsNotThereFailsWithAReason) {
  const Status failed = backupRecords(path, dir / "missing" / "copy.db");
  EXPECT_FALSE(failed);
  EXPECT_FALSE(failed.reason().empty());
  // A failed backup leaves no missing folder created behind it.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
}  // namespace vestara::store

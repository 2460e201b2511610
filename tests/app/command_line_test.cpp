// The program's own options and the data folder a menu start works in.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vestara::app::CommandLine;

namespace {

// Sets or unsets an environment variable for one test and puts it back.
class EnvVar {
 public:
  // The prior value is kept first so the destructor can put it back, including the case where the
  // variable was unset.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Restores the old value, or unsets the variable if it had none before this object changed it.
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Points at the caller's string, which must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

// A temporary folder the test may enter; the old current directory comes back.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldCwd_ = fs::current_path();
    // The process id keeps concurrent runs apart. A leftover folder from an earlier run with the
    // same id is removed first.
    root_ = fs::temp_directory_path() / ("vestara-cmdline-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    // The old directory is entered again before the folder is deleted, since a test may leave the
    // process inside it.
    fs::current_path(oldCwd_);
    fs::remove_all(root_);
  }
  fs::path oldCwd_;
  fs::path root_;
};

}  // namespace

TEST(ReadCommandLine, PicksItsOwnOptionsAndLeavesTheRestToQt) {
  struct Case {
    const char* name;
    std::vector<const char*> args;
    CommandLine want;
  };
  // Each case gives the arguments after the program name and the three flags expected. Flags a
  // case does not name default to false.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"help", {"--help"}, {.help = true}},
      {"short help", {"-h"}, {.help = true}},
      {"version", {"--version"}, {.version = true}},
      {"desktop among Qt's options", {"-platform", "offscreen", "--desktop", "-style", "fusion"}, {.desktop = true}},
      {"after --", {"--", "--help", "--desktop"}, {}},
      {"a longer word is not ours", {"--helpful", "--desktops"}, {}},
  };
  for (const Case& c : cases) {
    // The program name goes first, as in a real argv.
    std::vector<const char*> argv{"vestara"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLine got = vestara::app::readCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(got.help, c.want.help) << c.name;
    EXPECT_EQ(got.version, c.want.version) << c.name;
    EXPECT_EQ(got.desktop, c.want.desktop) << c.name;
  }
}

TEST(ReadCommandLine, UsageNamesEveryOptionAndTheExitStatuses) {
  const std::string usage = vestara::app::usageText();
  for (const char* word : {"--desktop", "--help", "-h", "--version", "XDG_DATA_HOME", "Exit status"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

TEST(DesktopDataFolder, FollowsTheXdgDataHomeOrTheHomeFolder) {
  struct Case {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    fs::path want;
  };
  // A relative or empty XDG_DATA_HOME is treated like an unset one, so the folder falls back to
  // HOME/.local/share.
  const Case cases[] = {
      {"XDG_DATA_HOME set", "/data/me", "/home/me", "/data/me/vestara"},
      {"XDG_DATA_HOME unset", nullptr, "/home/me", "/home/me/.local/share/vestara"},
      {"XDG_DATA_HOME empty", "", "/home/me", "/home/me/.local/share/vestara"},
      {"XDG_DATA_HOME relative is ignored", "data", "/home/me", "/home/me/.local/share/vestara"},
  };
  for (const Case& c : cases) {
    // Both variables are restored at the end of each pass, so one case cannot leak into the next.
    EnvVar xdg("XDG_DATA_HOME", c.xdgDataHome);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(vestara::app::desktopDataFolder(), c.want) << c.name;
  }
}

TEST(DesktopDataFolder, WithoutHomeTheAccountsHomeFolderIsUsed) {
  EnvVar xdg("XDG_DATA_HOME", nullptr);
  // With HOME unset as well, only the shape of the path is checked, because the account's home
  // folder differs from one machine to another.
  EnvVar home("HOME", nullptr);
  const fs::path folder = vestara::app::desktopDataFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.is_absolute()) << folder;
  EXPECT_EQ(folder.filename(), "vestara");
  EXPECT_EQ(folder.parent_path().filename(), "share");
}

TEST_F(DataFolderTest, FirstUseCreatesTheFolderPrivateAndEntersIt) {
  // Two levels are missing here, so the call has to create parents as well.
  const fs::path dataHome = root_ / "not" / "yet";
  EnvVar xdg("XDG_DATA_HOME", dataHome.c_str());
  std::string reason;
  ASSERT_TRUE(vestara::app::enterDesktopDataFolder(reason)) << reason;
  EXPECT_EQ(fs::current_path(), dataHome / "vestara");
  struct stat info {};
  ASSERT_EQ(::stat((dataHome / "vestara").c_str(), &info), 0);
  // Only the permission bits are compared, not the file-type bits.
  EXPECT_EQ(info.st_mode & 07777, 0700u);

  // info.ini is then read and written there; a later start finds it. The
  // records file lives there too: a folder others can reach is made private
  // again, and that is said once.
  std::ofstream("info.ini") << "1\n";
  // Gives mode 0750, so group members could list the folder.
  fs::permissions(dataHome / "vestara", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  fs::current_path(root_);
  std::string note;
  ASSERT_TRUE(vestara::app::enterDesktopDataFolder(reason, &note)) << reason;
  EXPECT_EQ(fs::current_path(), dataHome / "vestara");
  EXPECT_TRUE(fs::exists("info.ini"));
  ASSERT_EQ(::stat(".", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(note, (dataHome / "vestara").string() + ": others could reach the records there (mode 0750); made 0700");
  note.clear();
  // The folder is 0700 again, so entering a second time has nothing to report.
  ASSERT_TRUE(vestara::app::enterDesktopDataFolder(reason, &note)) << reason;
  EXPECT_EQ(note, "");
  // A narrower folder is the user's choice.
  fs::permissions(dataHome / "vestara", fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_TRUE(vestara::app::enterDesktopDataFolder(reason, &note)) << reason;
  ASSERT_EQ(::stat(".", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0500u);
  EXPECT_EQ(note, "");
  // Write permission comes back so TearDown can delete the folder.
  fs::permissions(dataHome / "vestara", fs::perms::owner_all);
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsRefusedAndTheCurrentDirectoryKept) {
  fs::current_path(root_);
  std::ofstream(root_ / "file") << "x";
  struct Case {
    const char* name;
    fs::path dataHome;
  };
  const Case cases[] = {
      {"vestara is a file", root_ / "taken"},
      {"a parent is a file", root_ / "file" / "below"},
  };
  // For the first case, a plain file sits where the vestara folder would be made.
  fs::create_directories(root_ / "taken");
  std::ofstream(root_ / "taken" / "vestara") << "x";
  for (const Case& c : cases) {
    EnvVar xdg("XDG_DATA_HOME", c.dataHome.c_str());
    std::string reason;
    EXPECT_FALSE(vestara::app::enterDesktopDataFolder(reason)) << c.name;
    // The reason names the folder that was tried and stays on one line, and the current directory
    // is left unchanged.
    EXPECT_NE(reason.find((c.dataHome / "vestara").string()), std::string::npos) << c.name << ": " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << c.name;
    EXPECT_EQ(fs::current_path(), root_) << c.name;
  }
}

/*
 * Tests reading and writing info.ini, a seven-line base data file. decodeBaseData splits bytes
 * into lines on CR LF, LF or CR and uses a UTF-8 or UTF-16 byte order mark to choose the encoding.
 * encodeBaseData writes CR LF after every line in a given encoding. loadBaseDataFile reports the
 * file as missing, wrong in line count, failed or loaded, and BaseDataStore keeps the encoding a
 * load found for its next save. saveBaseDataFile is run against a filling disk, a folder, FIFO or
 * device in the way, a symlink and a kill mid-save, and must leave the old or the new file whole.
 */
#include "files/base_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../test_files.h"

namespace vestara::files {
namespace {

namespace fs = std::filesystem;

// Seven lines, the count the loader accepts.
const BaseDataLines kLines = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};

// The ending follows every line including the last, matching encodeBaseData's plain output.
std::string crlfJoined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string s;
  for (const auto& l : lines) s += l + end;
  return s;
}

// TempFolder supplies dir and the read and write helpers used below.
class TempDir : public ::testing::Test, protected tests::TempFolder {
 protected:
  TempDir() : TempFolder("vestara-base") {}

  // Counts the folder's entries, so tests can tell that a save left nothing beside info.ini.
  std::size_t entries() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  fs::path file() const { return dir / "info.ini"; }
};

TEST(DecodeBaseData, LineEndsAndTheSevenLineRule) {
  const std::vector<std::string> seven(kLines.begin(), kLines.end());
  const std::string crlf = crlfJoined(seven);
  // A trailing line end closes the last line rather than starting a new one, so seven CR LF-ended
  // lines stay seven while an extra empty line makes eight; LF then CR is two ends, giving a, an
  // empty line and b.
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t lines;
  } const cases[] = {
      {"CR LF after every line", crlf, 7},
      {"no line end after the last line", crlf.substr(0, crlf.size() - 2), 7},
      {"an empty line at the end makes eight", crlf + "\r\n", 8},
      {"LF only", crlfJoined(seven, "\n"), 7},
      {"CR only", crlfJoined(seven, "\r"), 7},
      {"LF CR is two line ends", "a\n\rb", 3},
      {"empty file", "", 0},
      {"one line end", "\r\n", 1},
  };
  for (const auto& c : cases) {
    const DecodedFile d = decodeBaseData(c.bytes);
    EXPECT_EQ(d.lines.size(), c.lines) << c.name;
    EXPECT_EQ(d.encoding, Encoding::Plain) << c.name;
  }
  // Lines are kept as read: the empty third line, the padded " 5 " and the non-number "abc" all
  // pass this stage unchanged.
  const DecodedFile d = decodeBaseData("1\r\n2\r\n\r\n4\r\n 5 \r\nabc\r\n7");
  ASSERT_EQ(d.lines.size(), 7u);
  EXPECT_EQ(d.lines[2], "");
  EXPECT_EQ(d.lines[4], " 5 ");  // loaded as read, not trimmed
  EXPECT_EQ(d.lines[5], "abc");
}

TEST(DecodeBaseData, ByteOrderMarksSelectTheEncodingAndAreNotPartOfTheText) {
  // The mark's bytes are dropped from the first line, and the non-ASCII text passes through
  // unchanged.
  const std::string text = crlfJoined({"۱۲", "b"});
  const DecodedFile u8 = decodeBaseData("\xEF\xBB\xBF" + text);
  EXPECT_EQ(u8.encoding, Encoding::Utf8Bom);
  EXPECT_EQ(u8.lines, (std::vector<std::string>{"۱۲", "b"}));

  // "12\r\n" in UTF-16 little- and big-endian.
  const std::string le("\xFF\xFE" "1\0" "2\0" "\r\0" "\n\0", 10);
  // The explicit length of 10 keeps the embedded zero bytes: two mark bytes plus four two-byte
  // units.
  const std::string be("\xFE\xFF" "\0" "1" "\0" "2" "\0\r" "\0\n", 10);
  for (const auto& [bytes, enc] : {std::pair{le, Encoding::Utf16LE}, {be, Encoding::Utf16BE}}) {
    const DecodedFile d = decodeBaseData(bytes);
    EXPECT_EQ(d.encoding, enc);
    EXPECT_EQ(d.lines, (std::vector<std::string>{"12"}));
  }
  // A dangling half code unit or a lone surrogate becomes U+FFFD, not a crash.
  EXPECT_EQ(decodeBaseData(std::string("\xFF\xFE" "1\0" "\x00\xD8" "x", 7)).lines[0], "1\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(EncodeBaseData, CrLfAfterEveryLineInTheFoundEncoding) {
  const std::string plain = encodeBaseData(kLines, Encoding::Plain);
  EXPECT_EQ(plain, "90000\r\n18\r\n104000000\r\n120000000\r\n130000000\r\n9000000\r\n9000000\r\n");
  EXPECT_EQ(encodeBaseData(kLines, Encoding::Utf8Bom), "\xEF\xBB\xBF" + plain);
  for (Encoding e : {Encoding::Plain, Encoding::Utf8Bom, Encoding::Utf16LE, Encoding::Utf16BE}) {
    // The last line lies outside the Basic Multilingual Plane, so UTF-16 must write it and read it
    // back as a surrogate pair.
    const DecodedFile d = decodeBaseData(encodeBaseData({"۱", "2", "3", "4", "5", "6", "𝟟"}, e));
    EXPECT_EQ(d.encoding, e);
    EXPECT_EQ(d.lines, (std::vector<std::string>{"۱", "2", "3", "4", "5", "6", "𝟟"}));
  }
}

TEST_F(TempDir, LoadReportsMissingWrongCountAndLoaded) {
  EXPECT_EQ(loadBaseDataFile(file()).status, LoadResult::Status::Missing);
  // A readable file with two lines is still refused, since seven are required.
  write(file(), "1\r\n2\r\n");
  EXPECT_EQ(loadBaseDataFile(file()).status, LoadResult::Status::WrongLineCount);
  write(file(), encodeBaseData(kLines, Encoding::Plain));
  const LoadResult r = loadBaseDataFile(file());
  EXPECT_EQ(r.status, LoadResult::Status::Loaded);
  EXPECT_EQ(r.file.lines[0], "90000");
}

TEST_F(TempDir, AFolderNamedInfoIniIsNoFileAndAFifoDoesNotBlock) {
  fs::create_directory(file());
  EXPECT_EQ(loadBaseDataFile(file()).status, LoadResult::Status::Missing);
  fs::remove(file());
  // Opening a FIFO for reading blocks until a writer appears; the load must report Failed with the
  // path in its message, not Missing.
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  const LoadResult r = loadBaseDataFile(file());  // would hang if it waited for a writer
  EXPECT_EQ(r.status, LoadResult::Status::Failed);
  EXPECT_NE(r.error.find("info.ini"), std::string::npos);
}

TEST_F(TempDir, SaveWritesInTheEncodingTheLoadFound) {
  BaseDataStore store;
  EXPECT_EQ(store.save(file(), kLines).reason(), "");  // nothing read: no mark
  EXPECT_EQ(read(file()), encodeBaseData(kLines, Encoding::Plain));

  // The first line is padded, yet the file loads; the later save keeps only the encoding found.
  write(file(), "\xEF\xBB\xBF" + crlfJoined({" 1 ", "2", "3", "4", "5", "6", "7"}));
  BaseDataStore utf8;
  EXPECT_EQ(utf8.load(file()).status, LoadResult::Status::Loaded);
  EXPECT_EQ(utf8.save(file(), kLines).reason(), "");
  EXPECT_EQ(read(file()), encodeBaseData(kLines, Encoding::Utf8Bom));

  write(file(), encodeBaseData(kLines, Encoding::Utf16BE));
  BaseDataStore utf16;
  utf16.load(file());
  EXPECT_EQ(utf16.save(file(), kLines).reason(), "");
  EXPECT_EQ(read(file()), encodeBaseData(kLines, Encoding::Utf16BE));
  EXPECT_EQ(entries(), 1u) << "no temporary file left behind";
}

TEST_F(TempDir, AFailedSaveReportsWhyAndLeavesTheOldFileAsItWas) {
  const std::string old = encodeBaseData({"1", "2", "3", "4", "5", "6", "7"}, Encoding::Plain);
  write(file(), old);

  // A disk that fills after a few bytes.
  static int written;
  // A captureless lambda cannot hold the counter, so it is a static reset here; the writer passes
  // at most 10 bytes in total, then fails with ENOSPC like a full disk.
  written = 0;
  auto fillingDisk = [](int fd, const void* data, size_t size) -> ssize_t {
    if (written >= 10) {
      errno = ENOSPC;
      return -1;
    }
    // Writes come up short: a request after 4 bytes passes only 6, so the saver sees partial
    // writes before the failure.
    const size_t n = std::min<size_t>(size, 10 - static_cast<size_t>(written));
    written += static_cast<int>(n);
    return ::write(fd, data, n);
  };
  const Status failure = saveBaseDataFile(file(), kLines, Encoding::Plain, fillingDisk);
  ASSERT_FALSE(failure.ok());
  // The reason must name the file and the system's error text, and the old bytes and single entry
  // show nothing was half-written or left over.
  EXPECT_NE(failure.reason().find("info.ini"), std::string::npos);
  EXPECT_NE(failure.reason().find(std::strerror(ENOSPC)), std::string::npos);
  EXPECT_EQ(read(file()), old);
  EXPECT_EQ(entries(), 1u);

  // A folder where the file should be.
  fs::remove(file());
  fs::create_directory(file());
  EXPECT_FALSE(saveBaseDataFile(file(), kLines, Encoding::Plain).ok());
  // The folder must still be there; the save did not put a file in its place.
  EXPECT_TRUE(fs::is_directory(file()));

  // A folder that does not exist.
  EXPECT_FALSE(saveBaseDataFile(dir / "missing" / "info.ini", kLines, Encoding::Plain).ok());
}

// A save killed at any moment leaves the old file or the new one, whole.
TEST_F(TempDir, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  const BaseDataLines a = {"1", "2", "3", "4", "5", "6", "7"};
  const BaseDataLines b = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};
  const std::string bytesA = encodeBaseData(a, Encoding::Plain);
  const std::string bytesB = encodeBaseData(b, Encoding::Plain);
  ASSERT_EQ(saveBaseDataFile(file(), a, Encoding::Plain).reason(), "");
  for (int round = 0; round < 150; ++round) {
    // Each round forks a child that saves a and b in turn without end, then kills it after 200 to
    // 3199 microseconds, spread by the step 7919, so the kill lands at varied points within a
    // save.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop; only the SIGKILL below ends it.
      for (int i = 0;; ++i) (void)saveBaseDataFile(file(), i % 2 ? a : b, Encoding::Plain);
    }
    ::usleep(static_cast<useconds_t>(200 + (round * 7919) % 3000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string now = read(file());
    // A mix of the two contents or a cut-off file fails here.
    ASSERT_TRUE(now == bytesA || now == bytesB) << "round " << round << ": " << now.size() << " bytes";
  }
}

TEST_F(TempDir, SaveThroughALinkReplacesItsTarget) {
  const fs::path target = dir / "real.ini";
  write(target, "old");
  // info.ini becomes a link to real.ini; the save must write the target and keep the link a link.
  fs::create_symlink(target, file());
  EXPECT_EQ(saveBaseDataFile(file(), kLines, Encoding::Plain).reason(), "");
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(read(target), encodeBaseData(kLines, Encoding::Plain));

  // A link whose target is gone: the target is made again, the link kept.
  fs::remove(target);
  EXPECT_EQ(saveBaseDataFile(file(), kLines, Encoding::Plain).reason(), "");
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(read(target), encodeBaseData(kLines, Encoding::Plain));
}

// The load refuses an info.ini that is a FIFO or a device; so does the save,
// which leaves it what it was.
TEST_F(TempDir, SaveRefusesAnInfoIniThatIsNotARegularFile) {
  struct Kind {
    const char* name;
    fs::path path;
    mode_t type;
  };
  std::vector<Kind> kinds = {{"FIFO", file(), S_IFIFO}};
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  const fs::path device = dir / "device.ini";  // a device node of our own: major 1, minor 3
  // Making a device node usually needs privileges, so the device case is added only when mknod
  // succeeds.
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) kinds.push_back({"device", device, S_IFCHR});
  for (const Kind& k : kinds) {
    const Status failure = saveBaseDataFile(k.path, kLines, Encoding::Plain);  // would hang on the FIFO if it opened it
    ASSERT_FALSE(failure.ok()) << k.name;
    EXPECT_EQ(failure.reason(), "Cannot create file \"" + k.path.string() + "\". Not a regular file") << k.name;
    struct stat st {};
    // lstat does not follow links, so this sees the node itself, which must still be a FIFO or
    // device.
    ASSERT_EQ(::lstat(k.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, k.type) << k.name;
  }
}

TEST_F(TempDir, BaseDataPathIsInfoIniInTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  // The working folder is changed for the check and restored after; a failing EXPECT does not
  // return early, so the restore still runs.
  fs::current_path(dir);
  EXPECT_EQ(baseDataPath(), fs::current_path() / "info.ini");
  fs::current_path(before);
}

}  // namespace
}  // namespace vestara::files

#include "files/safe_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "../test_files.h"

namespace vestara::files {
namespace {

namespace fs = std::filesystem;

class SafeFile : public ::testing::Test, protected tests::TempFolder {
 protected:
  SafeFile() : TempFolder("vestara-safe") {}

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode;
  }
};

TEST_F(SafeFile, ReplacesARegularFileKeepingItsPermissionsAndLeavesNoTemporaryFile) {
  const fs::path file = dir / "out.csv";
  const mode_t mask = ::umask(022);
  EXPECT_EQ(writeFileSafely(file, "first").reason(), "");
  EXPECT_EQ(read(file), "first");
  EXPECT_EQ(modeOf(file) & 07777, 0600u) << "a new file is private whatever the umask";

  ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
  EXPECT_EQ(writeFileSafely(file, std::string(200000, 'x')).reason(), "");
  EXPECT_EQ(read(file), std::string(200000, 'x'));
  EXPECT_EQ(modeOf(file) & 07777, 0604u) << "a replaced file keeps its permissions";

  // A private file is made 0600 and, replaced, keeps what it has.
  SafeFileOptions privately;
  privately.privateFile = true;
  const fs::path own = dir / "own.pdf";
  EXPECT_EQ(writeFileSafely(own, "a", privately).reason(), "");
  EXPECT_EQ(modeOf(own) & 07777, 0600u);
  ASSERT_EQ(::chmod(own.c_str(), 0640), 0);
  EXPECT_EQ(writeFileSafely(own, "b", privately).reason(), "");
  EXPECT_EQ(modeOf(own) & 07777, 0640u);
  fs::remove(own);
  ::umask(mask);
  EXPECT_EQ(entries(), std::vector<std::string>{"out.csv"});
}

TEST_F(SafeFile, PrivateWhateverTheUmaskUnlessTheFileHoldsNoOnesData) {
  const mode_t mask = ::umask(0);
  SafeFileOptions shared;
  shared.privateFile = false;  // info.ini
  EXPECT_EQ(writeFileSafely(dir / "info.ini", "1\n", shared).reason(), "");
  EXPECT_EQ(modeOf(dir / "info.ini") & 07777, 0666u);
  EXPECT_EQ(writeFileSafely(dir / "wide.csv", "x").reason(), "");
  EXPECT_EQ(modeOf(dir / "wide.csv") & 07777, 0600u);
  // Streamed, as the workbook and --explain are.
  SafeFileWriter writer;
  ASSERT_EQ(writer.open(dir / "book.xlsx").reason(), "");
  ASSERT_EQ(writer.write("PK").reason(), "");
  ASSERT_EQ(writer.commit().reason(), "");
  EXPECT_EQ(modeOf(dir / "book.xlsx") & 07777, 0600u);

  // Folders made for such files are 0700; those already there stay as they are.
  ::umask(022);
  ASSERT_EQ(::mkdir((dir / "shared").c_str(), 0755), 0);
  EXPECT_EQ(makePrivateFolders(dir / "shared" / "pdf" / "1403").reason(), "");
  EXPECT_EQ(modeOf(dir / "shared") & 07777, 0755u);
  EXPECT_EQ(modeOf(dir / "shared" / "pdf") & 07777, 0700u);
  EXPECT_EQ(modeOf(dir / "shared" / "pdf" / "1403") & 07777, 0700u);
  EXPECT_EQ(makePrivateFolders(dir / "shared" / "pdf").reason(), "");
  EXPECT_EQ(makePrivateFolders(dir / "wide.csv" / "below").reason(), "Not a directory");
  EXPECT_EQ(makePrivateFolders(dir / "wide.csv").reason(), "Not a directory");
  ::umask(mask);
}

TEST_F(SafeFile, AWriterNotCommittedLeavesTheOldFileAndRemovesItsTemporaryFile) {
  const fs::path file = dir / "out.csv";
  write(file, "old");
  {
    SafeFileWriter writer;
    ASSERT_EQ(writer.open(file).reason(), "");
    EXPECT_FALSE(writer.inPlace());
    ASSERT_EQ(writer.write("new, half").reason(), "");
    EXPECT_EQ(entries().size(), 2u);
  }
  EXPECT_EQ(read(file), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"out.csv"});

  // A failed write, a folder in the way, a folder that is not there.
  static const auto failingDisk = [](int, const void*, size_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  SafeFileOptions options;
  options.write = failingDisk;
  EXPECT_EQ(writeFileSafely(file, "new", options).reason(), std::string(std::strerror(EIO)));
  EXPECT_EQ(read(file), "old");
  fs::create_directory(dir / "folder");
  EXPECT_EQ(writeFileSafely(dir / "folder", "x").reason(), std::string(std::strerror(EISDIR)));
  EXPECT_EQ(writeFileSafely(dir / "none" / "out.csv", "x").reason(), std::string(std::strerror(ENOENT)));
  EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "out.csv"}));
}

// A device, a FIFO or a socket at the name is written in place: replacing it
// would destroy it (the system's /dev/null, run as root). Refused where only
// regular files belong.
TEST_F(SafeFile, DevicesAndFifosAreWrittenInPlaceNeverReplaced) {
  const fs::path device = dir / "fakenull";
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  }
  EXPECT_EQ(writeFileSafely(device, "results").reason(), "");
  EXPECT_TRUE(S_ISCHR(modeOf(device)));

  SafeFileOptions regularOnly;
  regularOnly.writeOtherFilesInPlace = false;
  EXPECT_EQ(writeFileSafely(device, "results", regularOnly).reason(), std::string("Not a regular file"));
  EXPECT_TRUE(S_ISCHR(modeOf(device)));

  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = read(fifo); });
  EXPECT_EQ(writeFileSafely(fifo, std::string(100000, 'r')).reason(), "");
  reader.join();
  EXPECT_EQ(received, std::string(100000, 'r'));
  EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
  EXPECT_EQ(writeFileSafely(fifo, "x", regularOnly).reason(), std::string("Not a regular file"));

  // A socket cannot be opened as a file: the system's reason, and it stays.
  const fs::path socketPath = dir / "socket";
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(writeFileSafely(socketPath, "x").reason(), std::string(std::strerror(ENXIO)));
  EXPECT_TRUE(S_ISSOCK(modeOf(socketPath)));
  ::close(s);
  EXPECT_EQ(entries(), (std::vector<std::string>{"fakenull", "fifo", "socket"}));
}

TEST_F(SafeFile, ALinkStaysALinkAndItsTargetIsReplacedOrCreated) {
  // A chain of links, one of them relative: the file at the end is replaced.
  fs::create_directory(dir / "real");
  write(dir / "real" / "data.ini", "old");
  fs::create_symlink("real/data.ini", dir / "middle");
  fs::create_symlink(dir / "middle", dir / "info.ini");
  EXPECT_EQ(writeFileSafely(dir / "info.ini", "new").reason(), "");
  EXPECT_TRUE(fs::is_symlink(dir / "info.ini"));
  EXPECT_TRUE(fs::is_symlink(dir / "middle"));
  EXPECT_EQ(read(dir / "real" / "data.ini"), "new");

  // A link to nothing yet: its target is created, the link kept.
  fs::create_symlink("real/later.ini", dir / "dangling");
  EXPECT_EQ(writeFileSafely(dir / "dangling", "made").reason(), "");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_EQ(read(dir / "real" / "later.ini"), "made");

  // Links that lead into a missing folder or round in a circle: a reason.
  fs::create_symlink("none/x.ini", dir / "nowhere");
  EXPECT_EQ(writeFileSafely(dir / "nowhere", "x").reason(), std::string(std::strerror(ENOENT)));
  EXPECT_TRUE(fs::is_symlink(dir / "nowhere"));
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  EXPECT_EQ(writeFileSafely(dir / "loop1", "x").reason(), std::string(std::strerror(ELOOP)));
  EXPECT_TRUE(fs::is_symlink(dir / "loop1"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 2) << "no file but the two saved";
}

// A file of employees' data: 0600 whatever the umask or the bits of the
// file it replaces, and a link at its name refused, its target untouched.
TEST_F(SafeFile, AnOwnerOnlyFileIsPrivateAndFollowsNoLink) {
  SafeFileOptions options;
  options.ownerOnly = true;
  options.followLinks = false;
  const fs::path file = dir / "decree.pdf";
  const mode_t mask = ::umask(0);
  EXPECT_EQ(writeFileSafely(file, "new", options).reason(), "");
  EXPECT_EQ(modeOf(file) & 07777, 0600u);
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  EXPECT_EQ(writeFileSafely(file, "again", options).reason(), "");
  EXPECT_EQ(modeOf(file) & 07777, 0600u) << "a replaced file is made private too";
  ::umask(mask);

  write(dir / "elsewhere", "keep");
  fs::create_symlink("elsewhere", dir / "link.pdf");
  EXPECT_EQ(writeFileSafely(dir / "link.pdf", "x", options).reason(), std::string(kIsALink));
  EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
  EXPECT_EQ(read(dir / "elsewhere"), "keep");
  fs::create_symlink("missing", dir / "dangling.pdf");
  EXPECT_FALSE(writeFileSafely(dir / "dangling.pdf", "x", options).ok());
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// Someone who can write the folder may plant a link at the next temporary
// name, pointing at a file of the user's: the save takes another name.
TEST_F(SafeFile, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
  write(dir / "victim", "victim");
  fs::create_symlink(dir / "victim", dir / ".out.csv.planted.tmp");
  static int calls;
  calls = 0;
  SafeFileOptions options;
  options.tempSuffix = [] { return std::string(calls++ == 0 ? "planted" : "free"); };
  EXPECT_EQ(writeFileSafely(dir / "out.csv", "results", options).reason(), "");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(read(dir / "out.csv"), "results");
  EXPECT_EQ(read(dir / "victim"), "victim");
  EXPECT_TRUE(fs::is_symlink(dir / ".out.csv.planted.tmp"));
}

// A file the user could not overwrite stays refused, although the rename
// itself needs only the folder's permission. As root every file is
// writable, so the save runs in a child that is an ordinary user.
TEST_F(SafeFile, AFileTheUserCannotWriteIsRefusedWithTheSystemsReason) {
  const fs::path file = dir / "info.ini";
  write(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
  }
  const pid_t child = root ? ::fork() : 0;
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const Status failure = writeFileSafely(file, "new");
    const bool refused = failure.reason() == std::strerror(EACCES) && read(file) == "old";
    if (root) ::_exit(refused ? 0 : 1);
    EXPECT_TRUE(refused) << (failure.ok() ? "saved" : failure.reason());
    return;
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: could not become an ordinary user; 1: the save was not refused";
  EXPECT_EQ(read(file), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"info.ini"});
}

// A finished writer has its bytes on disk under the temporary name and
// replaces nothing until it commits; dropped, it leaves nothing.
TEST_F(SafeFile, AFinishedWriterReplacesNothingUntilItCommits) {
  write("out.csv", "old");
  {
    SafeFileWriter writer;
    ASSERT_EQ(writer.open(dir / "out.csv").reason(), "");
    ASSERT_EQ(writer.write("new").reason(), "");
    ASSERT_EQ(writer.finish().reason(), "");
    EXPECT_EQ(read("out.csv"), "old");
    EXPECT_EQ(entries().size(), 2u);
  }
  EXPECT_EQ(read("out.csv"), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"out.csv"});
  SafeFileWriter writer;
  ASSERT_EQ(writer.open(dir / "out.csv").reason(), "");
  ASSERT_EQ(writer.write("new").reason(), "");
  ASSERT_EQ(writer.finish().reason(), "");
  ASSERT_EQ(writer.commit().reason(), "");
  EXPECT_EQ(read("out.csv"), "new");
  EXPECT_EQ(entries(), std::vector<std::string>{"out.csv"});
}

// Not following links: a link (to a file, or leading nowhere) or anything but
// a regular file at the name is refused, and nothing it leads to is touched.
TEST_F(SafeFile, AWriterThatFollowsNoLinkRefusesLinksAndOtherFiles) {
  SafeFileOptions options;
  options.followLinks = false;
  options.writeOtherFilesInPlace = false;
  write("victim", "keep");
  fs::create_symlink(dir / "victim", dir / "a.pdf");
  fs::create_symlink(dir / "created", dir / "b.pdf");
  fs::create_directory(dir / "c.pdf");
  ASSERT_EQ(::mkfifo((dir / "d.pdf").c_str(), 0600), 0);
  EXPECT_EQ(writeFileSafely(dir / "a.pdf", "x", options).reason(), kIsALink);
  EXPECT_EQ(writeFileSafely(dir / "b.pdf", "x", options).reason(), kIsALink);
  EXPECT_EQ(writeFileSafely(dir / "c.pdf", "x", options).reason(), std::strerror(EISDIR));
  EXPECT_EQ(writeFileSafely(dir / "d.pdf", "x", options).reason(), kNotARegularFile);
  EXPECT_EQ(read("victim"), "keep");
  EXPECT_FALSE(fs::exists(dir / "created"));
  EXPECT_TRUE(fs::is_symlink(dir / "a.pdf"));
  // A regular file or none is written as ever.
  write("e.pdf", "old");
  EXPECT_EQ(writeFileSafely(dir / "e.pdf", "new", options).reason(), "");
  EXPECT_EQ(writeFileSafely(dir / "f.pdf", "new", options).reason(), "");
  EXPECT_EQ(read("e.pdf"), "new");
  EXPECT_EQ(read("f.pdf"), "new");
}

// Two names of one file have one identity, written or not; others differ.
TEST_F(SafeFile, NamesOfOneFileAreTheSameFile) {
  write("a", "x");
  fs::create_symlink("a", dir / "link");
  fs::create_hard_link(dir / "a", dir / "hard");
  fs::create_symlink("new", dir / "dangling");
  fs::create_directory(dir / "sub");
  EXPECT_TRUE(sameFile(dir / "a", dir / "link"));
  EXPECT_TRUE(sameFile(dir / "a", dir / "hard"));
  EXPECT_TRUE(sameFile(dir / "a", dir / "sub" / ".." / "a"));
  EXPECT_TRUE(sameFile(dir / "new", dir / "dangling"));
  EXPECT_TRUE(sameFile(dir / "new", dir / "sub" / ".." / "new"));
  EXPECT_FALSE(sameFile(dir / "a", dir / "new"));
  EXPECT_FALSE(sameFile(dir / "new", dir / "sub" / "new"));
  EXPECT_FALSE(sameFile(dir / "a", dir / "missing" / "a"));
}

}  // namespace
}  // namespace vestara::files

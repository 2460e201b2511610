// A roster's bytes judged and decoded: UTF-8, UTF-8 with stray bytes
// (refused where the first one is), Windows-1256; a file and a pipe alike.
#include "files/decode.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <thread>
#include <unistd.h>

#include "files/text.h"
#include "../test_files.h"

namespace vestara::files {
namespace {

// `utf8` in Windows-1256, as a Persian spreadsheet program saves it (no
// Persian yeh in the code page: the Arabic one).
std::string windows1256(std::string utf8) {
  for (std::size_t at; (at = utf8.find("ی")) != std::string::npos;) utf8.replace(at, 2, "ي");
  const iconv_t cd = iconv_open("WINDOWS-1256", "UTF-8");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = utf8.data();
  std::size_t inLeft = utf8.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  EXPECT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), static_cast<std::size_t>(-1)) << utf8;
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

struct Decoded {
  std::string text;
  std::string encoding;
  std::string error;
  std::optional<StrayByte> stray;
};

Decoded decodeStream(std::FILE* in) {
  TextDecoder decoder(in, "");
  Decoded d;
  while (decoder.next(d.text)) {
  }
  d.encoding = decoder.encoding();
  d.error = decoder.error();
  d.stray = decoder.strayByte();
  return d;
}

class Decode : public ::testing::Test, protected tests::TempFolder {
 protected:
  Decode() : TempFolder("vestara-decode") {}

  Decoded fromFile(const std::string& bytes) {
    write("roster.csv", bytes);
    std::FILE* in = std::fopen((dir / "roster.csv").c_str(), "rb");
    Decoded d = decodeStream(in);
    std::fclose(in);
    return d;
  }

  // The same bytes through a pipe, written by another thread as they are read.
  static Decoded fromPipe(const std::string& bytes) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::thread writer([&] {
      std::string_view left = bytes;
      while (!left.empty()) {
        const ssize_t n = ::write(fds[1], left.data(), left.size());
        if (n <= 0) break;
        left.remove_prefix(static_cast<std::size_t>(n));
      }
      ::close(fds[1]);
    });
    std::FILE* in = ::fdopen(fds[0], "rb");
    Decoded d = decodeStream(in);
    std::fclose(in);
    writer.join();
    return d;
  }

  // And from memory, as the fuzz target gives them.
  static Decoded fromMemory(std::string bytes) {
    std::FILE* in = ::fmemopen(bytes.data(), bytes.size(), "rb");
    Decoded d = decodeStream(in);
    std::fclose(in);
    return d;
  }
};

const char* const kHeader = "PersonnelNo,Edit1,ComboBox2\n";

// Names a Persian roster holds, among them those whose Windows-1256 bytes
// make valid UTF-8 pairs by chance: «سپ» is D3 81, «ک» after «ش» D4 98,
// «گ» after «ت» CA 90.
const char* const kNames[] = {"سپیده سپهری", "اشکان شکوهی", "رستگار تگینی", "مریم احمدی", "علی رضایی",
                              "حسن کریمی", "زهرا موسوی", "نگار گلستانی", "پژمان چگینی", "فاطمه ژیان"};

std::string persianRoster(int rows) {
  std::string text = kHeader;
  for (int i = 0; i < rows; ++i) {
    text += std::to_string(1000 + i) + "," + kNames[i % std::size(kNames)] + "," + std::to_string(1 + i % 20) + "\n";
  }
  return text;
}

TEST_F(Decode, UtfEightWithAStrayByteIsRefusedWhereTheByteIs) {
  // One name typed in another program: a Windows-1256 «ی» (ED) among UTF-8.
  const std::string roster = std::string(kHeader) + "101,علی رضایی,10\n102,مریم احمد\xED,7\n103,حسن کریمی,3\n";
  const std::size_t at = roster.find('\xED');
  for (const auto& [how, d] : {std::pair{"file", fromFile(roster)}, std::pair{"pipe", fromPipe(roster)},
                               std::pair{"memory", fromMemory(roster)}}) {
    ASSERT_TRUE(d.stray.has_value()) << how << ": read as " << d.encoding;
    EXPECT_EQ(d.stray->line, 3u) << how;
    EXPECT_EQ(d.stray->offset, at + 1) << how;
    EXPECT_EQ(d.stray->byte, 0xED) << how;
    EXPECT_EQ(d.text, "") << how << ": nothing is read";
    EXPECT_EQ(d.error, "line 3, byte " + std::to_string(at + 1) +
                           " of the file (0xED) is not UTF-8 in text that is UTF-8 elsewhere; nothing was read "
                           "(save the roster as UTF-8 again, or name its encoding with --encoding)")
        << how;
  }
  // A byte-order mark says UTF-8 outright, however few the Persian letters.
  const Decoded marked = fromFile("\xEF\xBB\xBF" "Edit1\nab\xE1\n");
  ASSERT_TRUE(marked.stray.has_value());
  EXPECT_EQ(marked.stray->offset, 12u);
  EXPECT_EQ(strayByteReason(*marked.stray, true),
            "خط 2، بایت 12 پرونده (0xE1) در متنی که جای دیگرش UTF-8 است UTF-8 نیست؛ چیزی خوانده نشد. فهرست را "
            "دوباره با UTF-8 ذخیره کنید.");
}

TEST_F(Decode, RealWindows1256TextIsReadThoughItMakesSomeUtfEightPairs) {
  const std::string utf8 = persianRoster(40);
  const std::string bytes = windows1256(utf8);
  ASSERT_NE(bytes.find("\xD3\x81"), std::string::npos);
  ASSERT_NE(bytes.find("\xD4\x98"), std::string::npos);
  ASSERT_NE(bytes.find("\xCA\x90"), std::string::npos);
  ASSERT_FALSE(validUtf8(bytes));
  std::string expected = utf8;
  for (std::size_t at; (at = expected.find("ی")) != std::string::npos;) expected.replace(at, 2, "ي");
  for (const auto& [how, d] : {std::pair{"file", fromFile(bytes)}, std::pair{"pipe", fromPipe(bytes)}}) {
    EXPECT_EQ(d.encoding, "WINDOWS-1256") << how;
    EXPECT_EQ(d.error, "") << how;
    EXPECT_FALSE(d.stray.has_value()) << how;
    EXPECT_EQ(d.text, expected) << how;
  }
  // Valid UTF-8 is UTF-8.
  const Decoded plain = fromPipe(utf8);
  EXPECT_EQ(plain.encoding, "UTF-8");
  EXPECT_EQ(plain.text, utf8);
}

TEST_F(Decode, APipeLongerThanWhatIsHeldInMemoryIsJudgedWhole) {
  // Past the first MiB, where a pipe used to be judged by its start alone.
  const std::string utf8 = persianRoster(80000);
  ASSERT_GT(utf8.size(), 2u << 20);
  const std::string stray = utf8 + "99999,\xC1\xE1\xED,1\n";
  const Decoded file = fromFile(stray);
  const Decoded pipe = fromPipe(stray);
  ASSERT_TRUE(file.stray.has_value());
  ASSERT_TRUE(pipe.stray.has_value());
  EXPECT_EQ(pipe.stray->offset, utf8.size() + 7);
  EXPECT_EQ(pipe.stray->offset, file.stray->offset);
  EXPECT_EQ(pipe.stray->line, 80002u);
  EXPECT_EQ(pipe.text, "");

  const std::string bytes = windows1256(utf8);
  const Decoded old = fromPipe(bytes);
  EXPECT_EQ(old.encoding, "WINDOWS-1256");
  EXPECT_EQ(old.error, "");
  EXPECT_EQ(old.text.size(), fromFile(bytes).text.size());
  EXPECT_EQ(fromPipe(utf8).text, utf8);
}

}  // namespace
}  // namespace vestara::files

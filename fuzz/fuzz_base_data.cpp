// The base-data loader on any bytes: any mark, any line ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "require.h"

#include "files/base_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestara::files;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const DecodedFile d = decodeBaseData(bytes);
  for (const auto& line : d.lines) {
    require(line.find_first_of("\r\n") == std::string::npos, "a line holds a line end");
  }

  // Whatever was read, saving seven of its lines and reading them back
  // gives the same lines in the same encoding.
  BaseDataLines seven;
  for (std::size_t i = 0; i < seven.size(); ++i) seven[i] = i < d.lines.size() ? d.lines[i] : std::string();
  const DecodedFile again = decodeBaseData(encodeBaseData(seven, d.encoding));
  require(again.encoding == d.encoding, "the encoding changed across a save");
  require(again.lines.size() == 7, "a save did not read back as seven lines");
  for (std::size_t i = 0; i < 7; ++i) require(again.lines[i] == seven[i], "a saved line read back differently");

  // The same bytes as a file: the load yields its seven lines or nothing.
  static const int fd = ::memfd_create("info.ini", 0);
  require(fd >= 0, "no memory file");
  require(::ftruncate(fd, 0) == 0 && ::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size),
          "memory file not written");
  BaseDataStore store;
  const LoadResult loaded = store.load("/proc/self/fd/" + std::to_string(fd));
  require(loaded.status != LoadResult::Status::Failed && loaded.status != LoadResult::Status::Missing,
          "a readable file did not load");
  require((loaded.status == LoadResult::Status::Loaded) == (d.lines.size() == 7), "the seven-line rule broke");
  require(loaded.file.lines == d.lines && store.lines() == d.lines, "the file read differently from its bytes");
  return 0;
}

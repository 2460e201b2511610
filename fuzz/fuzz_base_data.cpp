// The base-data loader on any bytes: any mark, any line ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "require.h"

#include "calc/base_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestara::calc;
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
  return 0;
}

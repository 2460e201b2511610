// The batch front end's roster reader on any bytes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "require.h"
#include <vector>

#include "batch/batch.h"
#include "roster/roster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vestara::batch;
  std::FILE* in = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (in == nullptr) return 0;  // fmemopen refuses an empty buffer on some systems
  char* outBuf = nullptr;
  std::size_t outSize = 0;
  std::FILE* out = ::open_memstream(&outBuf, &outSize);
  std::string reason;
  const vestara::calc::BaseDataLines base = {"90000", "18", "104000000", "120000000", "130000000", "9000000", "9000000"};
  const int status = runStreams(in, out, base, reason);
  std::fclose(in);
  std::fclose(out);

  require(status == kAllOk || status == kSomeRowsFailed || status == kCannotRun, "unknown exit status");
  if (status == kCannotRun) {
    require(!reason.empty() && reason.find('\n') == std::string::npos, "no one-line reason");
  } else {
    // The results read back as CSV: a header of 42 columns (43 with the
    // personnel number after `row`), then rows numbered upwards.
    std::FILE* results = ::fmemopen(outBuf, outSize, "rb");
    std::size_t records = 0;
    std::size_t lastRow = 0;
    std::size_t columns = 42;
    bool anyError = false;
    const vestara::Status read = vestara::roster::readCsv(
        results, [&](std::vector<std::string>& cells, const std::optional<std::string>&) -> vestara::Status {
      if (records == 0 && cells.size() > 1 && cells[1] == vestara::roster::kPersonnelNoColumn) columns = 43;
      require(cells.size() == columns, "a result row without the header's columns");
      if (records > 0) {
        const std::string& status = cells[columns - 40];
        // Numbered as in the roster: empty records skipped keep their numbers.
        const std::size_t row = std::strtoull(cells[0].c_str(), nullptr, 10);
        require(cells[0] == std::to_string(row) && row > lastRow, "row numbers out of sequence");
        lastRow = row;
        require(status == "ok" || status == "error", "unknown row status");
        anyError = anyError || status == "error";
      }
      ++records;
      return vestara::Status::success();
    });
    std::fclose(results);
    require(read.ok(), "the results are not valid CSV");
    require(records >= 1, "no header in the results");
    require(anyError == (status == kSomeRowsFailed), "exit status and row statuses disagree");
  }
  std::free(outBuf);
  return 0;
}

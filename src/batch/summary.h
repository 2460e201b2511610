// The line a run ends with on standard error: how many rows computed, how
// many failed, and what else the run wrote (the report PDFs).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "batch.h"

namespace vestara::batch {

class RunSummary {
 public:
  /// A hook that counts every row, then hands it to `next` (may be empty).
  RowHook counting(RowHook next);

  /// With --pdf: the PDFs written.
  void setPdfsWritten(std::size_t count) { pdfs_ = count; }

  std::size_t computed() const { return computed_; }
  std::size_t failed() const { return failed_; }

  /// "40 rows computed, 2 failed" and ", 40 PDFs written" with --pdf.
  std::string line() const;

 private:
  std::size_t computed_ = 0;
  std::size_t failed_ = 0;
  std::optional<std::size_t> pdfs_;
};

}  // namespace vestara::batch

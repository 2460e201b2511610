/*
 * Counts computed and failed rows through a wrapping hook, then renders the counts, plus any PDF
 * count, as one summary line.
 */
#include "summary.h"

namespace vestara::batch {

RowHook RunSummary::counting(RowHook next) {
  // The hook captures `this`, so the summary must outlive every copy of the returned hook.
  return [this, next = std::move(next)](const RowOutcome& row) -> std::optional<std::string> {
    ++(row.ok ? computed_ : failed_);
    return next ? next(row) : std::nullopt;
  };
}

std::string RunSummary::line() const {
  auto counted = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::string out = counted(computed_, "row computed", "rows computed") + ", " + std::to_string(failed_) + " failed";
  if (pdfs_) out += ", " + counted(*pdfs_, "PDF written", "PDFs written");
  return out;
}

}  // namespace vestara::batch

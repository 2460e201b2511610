// --explain: every roster row's worked lines as JSON Lines, one object per
// row in roster order:
//   {"row": 1, "status": "ok", "fingerprint": "3f…", "steps": [
//     {"field": "Fsh", "text": "فوق العاده شغل = …", "value": 42750000}, …]}
// `value` is the exact double the pass stored, as the shortest text that
// reads back to it; every component has a step and the last step of each
// field holds its final value. A row that did not calculate has
// "status": "error", its "message" and no steps. `fingerprint` is the
// decree's fingerprint over the row's inputs and base data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "batch.h"
#include "outputs.h"

namespace vestara::batch {

/// The JSON line of one row, without its line break.
std::string explainLine(const RowOutcome& row, const std::string& message);

/// The file of a run, among the run's outputs: it appears under its name
/// only when the run completes.
class ExplainFile {
 public:
  /// Starts the file; fails when it cannot be created.
  vestara::Status open(Staging& staging, const std::filesystem::path& path);
  /// Writes one row.
  vestara::Status add(const RowOutcome& row, const std::string& message);

 private:
  std::FILE* out_ = nullptr;
  std::filesystem::path path_;
};

/// JSON string contents: quotes, backslashes and control characters escaped,
/// everything else (UTF-8 included) as it is.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace vestara::batch

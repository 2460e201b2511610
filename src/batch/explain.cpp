/*
 * Writes the --explain output, one JSON object per roster row on its own line. Each object holds
 * the row number, "ok" or "error", and the decree fingerprint, then the message for an error row.
 * It ends with a steps array: for a row that computed and was traced, one entry per recorded step
 * with its field, its text and its value. `ExplainFile` opens its target through the run's
 * staging, then appends each row's line with `add`.
 */
#include "explain.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>

#include "calc/fingerprint.h"
#include "calc/text_forms.h"
#include "calc/trace.h"
#include "roster/roster.h"

namespace vestara::batch {

using namespace vestara::roster;  // the roster layer, which this front end drives
using namespace vestara::files;
namespace {

void appendNumber(std::string& out, double value) {
  // JSON has no infinities; the pass leaves none in a decree that calculated.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The engine's shortest exact text; a negative zero keeps its sign.
  if (value == 0 && std::signbit(value)) {
    out += "-0";
    return;
  }
  char buf[calc::kExactTextMax];
  out.append(buf, calc::exactChars(buf, buf + sizeof buf, value));
}

std::string withPath(const std::filesystem::path& path, const std::string& reason) {
  return "explain file " + quotedForMessage(path.string()) + ": " + reason;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

std::string explainLine(const RowOutcome& row, const std::string& message) {
  std::string out = "{\"row\": " + std::to_string(row.row) + ", \"status\": ";
  out += row.ok ? "\"ok\"" : "\"error\"";
  out += ", \"fingerprint\": ";
  appendJsonString(out, calc::decreeFingerprint(row.controls));
  if (!row.ok) {
    out += ", \"message\": ";
    appendJsonString(out, message);
  }
  out += ", \"steps\": [";
  // An error row, or one run without tracing, still gets an empty steps array, so every line has
  // the same keys after the message.
  if (row.ok && row.trace) {
    bool first = true;
    for (const calc::Step& step : row.trace->steps()) {
      // A comma goes before every step but the first.
      out += first ? "{\"field\": " : ", {\"field\": ";
      first = false;
      appendJsonString(out, step.field);
      out += ", \"text\": ";
      appendJsonString(out, calc::stepText(step));
      out += ", \"value\": ";
      appendNumber(out, step.value);
      out += '}';
    }
  }
  out += "]}";
  return out;
}

// Opens the file through the staging, which holds the run's outputs until they are put in place,
// and keeps the path for later messages; `add` may be called only after this succeeds.
vestara::Status ExplainFile::open(Staging& staging, const std::filesystem::path& path) {
  path_ = path;
  Result<std::FILE*> opened = staging.open(path);
  if (!opened) return fail(withPath(path, opened.reason()));
  out_ = *opened;
  return vestara::Status::success();
}

vestara::Status ExplainFile::add(const RowOutcome& row, const std::string& message) {
  const std::string line = explainLine(row, message) + "\n";
  // A short write returns the C library's error text with the file's path; the row's line may then
  // be partly written.
  if (std::fwrite(line.data(), 1, line.size(), out_) != line.size()) {
    return fail(withPath(path_, std::strerror(errno)));
  }
  return vestara::Status::success();
}

}  // namespace vestara::batch

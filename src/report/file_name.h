// A decree report's file name from the employee's name, the same for the
// batch front end's PDFs and the preview's save.
#pragma once

#include <QString>
#include <cstddef>
#include <string>

namespace vestara::report {

/// "علی_رضایی": the name (UTF-8) with only letters, digits, marks, the
/// zero-width non-joiner and "-" kept, every other run of characters one
/// "_", at most 60 characters and 200 bytes. Never holds a "/" or starts
/// with "."; empty when nothing of the name is kept.
QString safeFileStem(const std::string& name);

/// "0007-علی_رضایی.pdf": the row number (at least four digits), then the
/// name as safeFileStem keeps it. Never holds a "/" or starts with ".", so it
/// names a file inside the folder it is put in.
QString pdfFileName(std::size_t row, const std::string& name);

}  // namespace vestara::report

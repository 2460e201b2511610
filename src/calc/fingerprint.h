// A decree's fingerprint: SHA-256 over a canonical text of what made it, so
// a printed or stored decree can be matched with its record and any change
// of an input, a base-data value or the program shows.
#pragma once

#include <string>
#include <string_view>

#include "controls.h"

namespace vestara::calc {

/// The program's version, as the build sets it ("0.1").
std::string_view programVersion();

/// The canonical text: a first line naming the form, the program version,
/// then one line per base-data box and per decree input in the control
/// table's order (the employee's name and the results left out). Each line
/// is `name=length:text`, so no text can be mistaken for another line; check
/// boxes and radios read "1" or "0", lists their item index or "-1".
/// Read it after a successful pass: it then holds the texts the pass used
/// (with its "0" fills).
std::string canonicalDecreeText(const Controls& controls, std::string_view version);

/// Lower-case hexadecimal SHA-256 of `canonicalDecreeText`.
std::string decreeFingerprint(const Controls& controls, std::string_view version = programVersion());

/// Lower-case hexadecimal SHA-256 of any bytes.
std::string sha256Hex(std::string_view bytes);

}  // namespace vestara::calc

/*
 * Turns the decree inputs into a canonical text and hashes it: canonicalDecreeText walks
 * controlTable in order and writes one line per input, sha256Hex digests any bytes with Nettle's
 * SHA-256, and decreeFingerprint chains the two.
 */
#include "fingerprint.h"

#include <nettle/sha2.h>

#include "version.h"

namespace vestara::calc {

std::string_view programVersion() { return kVestaraVersion; }

std::string canonicalDecreeText(const Controls& controls, std::string_view version) {
  std::string out = "vestara-decree-1\n";
  // The byte length goes before the value, so a value holding a newline or an "=" is still read as
  // one value. For example, "5\nx=1" becomes "name=5:5\nx=1".
  auto line = [&out](std::string_view name, std::string_view value) {
    out += name;
    out += '=';
    out += std::to_string(value.size());
    out += ':';
    out += value;
    out += '\n';
  };
  line("version", version);
  for (const ControlInfo& row : controlTable()) {
    switch (row.kind) {
      case ControlKind::BaseDataEdit:
      case ControlKind::InputEdit:
        line(row.name, controls.text(row.control));
        break;
      case ControlKind::CheckBox:
      case ControlKind::Radio:
        line(row.name, controls.isChecked(row.control) ? "1" : "0");
        break;
      case ControlKind::Combo:
        line(row.name, std::to_string(controls.selectedIndex(row.control)));
        break;
      // These kinds add no line, so changing the employee's name or the shown results leaves the
      // fingerprint unchanged.
      case ControlKind::NameEdit:
      case ControlKind::Result:
        break;
    }
  }
  return out;
}

std::string sha256Hex(std::string_view bytes) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * sizeof digest);
  for (std::uint8_t b : digest) {
    // The high nibble comes first, so byte 0xA3 becomes "a3" and the digest always gives 64
    // characters.
    hex += kHex[b >> 4];
    hex += kHex[b & 0xF];
  }
  return hex;
}

std::string decreeFingerprint(const Controls& controls, std::string_view version) {
  return sha256Hex(canonicalDecreeText(controls, version));
}

}  // namespace vestara::calc

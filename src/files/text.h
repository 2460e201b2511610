// Text as the program holds it: UTF-8 in std::string. Everything that checks
// UTF-8, walks it character by character or converts it to and from UTF-16
// goes through here, on utfcpp; whole files in other encodings (a roster in
// Windows-1256) are decoded by iconv in decode.h.
//
// `foldPersian` is the one place that says which spellings of Persian text
// mean the same: the digits and letters a Persian, an Arabic or an English
// keyboard types for one key, and the invisible marks copy and paste brings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vestara::files {

/// The length of the well-formed UTF-8 character at `i` of `s`, or 0 when the
/// bytes there are not one (cut short, overlong forms, surrogates and code
/// points past U+10FFFF included).
std::size_t utf8Length(std::string_view s, std::size_t i);

/// Whether all of `s` is well-formed UTF-8 (in the sense of `utf8Length`).
bool validUtf8(std::string_view s);
/// How many bytes at the start of `s` are well-formed UTF-8: where the first
/// byte that is not (or a character cut short by the end) begins.
std::size_t validUtf8Prefix(std::string_view s);

/// Whether `cp` may stand in a text cell (a name, a personnel number): not
/// NUL nor another C0 control but tab, and no noncharacter (U+FDD0-U+FDEF and
/// the last two code points of every plane, U+FFFE and U+FFFF among them).
/// Such characters would cut a name short or make a workbook's XML malformed.
bool isTextCharacter(char32_t cp);
/// Whether every character of `text` is one (bytes that are no UTF-8
/// character are not judged here).
bool holdsOnlyTextCharacters(std::string_view text);

/// The code points of `s`; a byte that starts no well-formed character reads
/// as U+FFFD, one byte long.
std::u32string codePoints(std::string_view s);

enum class Endian { Little, Big };

/// UTF-16 bytes (no byte-order mark) as UTF-8. A surrogate without its other
/// half and a dangling last byte each read as U+FFFD: a file a text editor
/// damaged still loads, with the damage visible.
std::string utf16ToUtf8(std::string_view bytes, Endian endian);

/// UTF-8 text as UTF-16 bytes (no byte-order mark). Bytes that are not UTF-8
/// are written as U+FFFD.
std::string utf8ToUtf16(std::string_view text, Endian endian);

/// What `foldPersian` does with blanks: spaces, tabs, line ends and the other
/// control characters, the no-break spaces U+00A0 and U+202F.
enum class Blanks {
  /// Dropped wherever they are, ZWNJ with them: for codes and keys a clerk
  /// may type in groups (a national code, a personnel number, a search).
  Remove,
  /// Every run of blanks and ZWNJ as one space, none at either end: for
  /// words (headers, names, the words of a yes/no cell).
  Collapse,
  /// Left as they are (ZWNJ is still dropped): for a number cell, whose
  /// spaces the window's conversion judges itself.
  Keep,
};

/// `text` in the one spelling that texts typed on different keyboards share,
/// for comparing and converting them:
/// - Persian digits ۰-۹ (U+06F0-U+06F9) and Arabic-Indic digits ٠-٩
///   (U+0660-U+0669) as 0-9, and the Arabic decimal separator ٫ (U+066B) as ".";
/// - Arabic yeh ي (U+064A) and alef maksura ى (U+0649) as Persian yeh ی
///   (U+06CC), Arabic kaf ك (U+0643) as Persian keheh ک (U+06A9);
/// - the direction marks LRM (U+200E), RLM (U+200F) and ALM (U+061C) dropped;
/// - ZWNJ (U+200C) and blanks as `blanks` says (by default dropped).
/// Everything else, bytes that are not UTF-8 included, is kept as it is.
std::string foldPersian(std::string_view text, Blanks blanks = Blanks::Remove);

/// `text` with every run of blanks and ZWNJ as one space and none at either
/// end, nothing else changed: a caption as a header shows it.
std::string collapseBlanks(std::string_view text);

}  // namespace vestara::files

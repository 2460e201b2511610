// A decree as the records file keeps it: who and which year, every input as
// the controls held it, every component as an exact double, the total text,
// and when, by which program version and with which fingerprint it was made.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/components.h"
#include "calc/controls.h"
#include "calc/pass.h"
#include "calc/state.h"

namespace vestara::store {

/// The decree inputs: every input box, check box, radio button and list of
/// the control table, in table order (the name and the base data are kept
/// elsewhere).
std::span<const calc::Control> inputControls();

/// One text per `inputControls()` entry: an edit's text, "1" or "0" for a
/// tick, a list's item index ("-1": nothing chosen).
using InputTexts = std::vector<std::string>;

InputTexts readInputs(const calc::Controls& controls);
/// Sets `controls` to the inputs; a text that is not a tick or an index
/// leaves that control as it was.
void applyInputs(const InputTexts& inputs, calc::PlainControls& controls);
/// The input of `control` in `inputs`.
const std::string& inputText(const InputTexts& inputs, calc::Control control);
std::string& inputText(InputTexts& inputs, calc::Control control);

/// A stored input in the roster's form: a group as its number "1".."20", a
/// fund as its index, nothing chosen as an empty cell; everything else as is.
std::string rosterCell(calc::Control control, const std::string& stored);

inline constexpr std::size_t kComponentCount = calc::kComponentCount;  // one per row of the table

struct Decree {
  std::int64_t id = 0;                  // 0 until stored
  std::string employee;                 // personnel number
  int year = 0;
  InputTexts inputs;
  std::optional<std::string> failure;   // the pass's message when it did not compute
  std::array<double, kComponentCount> components{};  // in `calc::kComponents` order
  std::string total;                    // `E16` as shown ("" when it failed)
  std::string madeAt;                   // UTC, "2026-03-21T08:30:00Z"
  std::string version;                  // the program version that computed it
  std::string fingerprint;
  std::optional<std::int64_t> supersedes;  // the decree this one corrects

  // What the file records of the decree besides its figures. A decree of a
  // file made before they were kept has them from its year and its order.
  std::int64_t number = 0;              // the decree number within its year, from 1, never reused
  std::string type;                     // kDecreeTypes; "" lets the file choose annual or correction
  std::string issueDate;                // Jalali "1404/01/01", local time, the day it was stored
  std::string effectiveDate;            // Jalali; 1 Farvardin of its year unless given
  std::string reason;                   // the clerk's reason for a correction
  std::string userName;                 // the account that stored it
  std::string name;                     // the employee's name as the decree was made
  calc::BaseDataLines base{};           // the base-data texts it was computed with
  std::optional<std::int64_t> source;   // next year's decree: the previous year's decree it came from

  bool ok() const { return !failure; }
  /// The component named `name` ("Mabna", "Koll", ...); 0 when unknown.
  double component(std::string_view name) const;
};

/// The decree types, as the file and the exports write them: a year's first
/// decree typed in the window or read from a roster, one that supersedes
/// another by an edit or a roster row, next year's (again, into a year that
/// had them), one recomputed with changed base data, one carried from a
/// corrected previous year, and a superseded decree made current again.
inline constexpr std::array<std::string_view, 8> kDecreeTypes = {
    "annual", "import", "correction", "next-year", "next-year-again", "rebase", "carried", "restored"};

/// A calculation state holding the decree's components (every other field
/// zero), for showing a stored decree without computing it again.
calc::State stateOf(const Decree& decree);

/// Now, as `Decree::madeAt` writes it.
std::string utcNow();

/// The decree a finished pass made: `controls` and `state` as the pass left
/// them, `outcome` its result.
Decree decreeFromPass(std::string employee, int year, const calc::Controls& controls,
                      const calc::State& state, const calc::Outcome& outcome);

/// Runs the pass over the base data and inputs as the main window would.
Decree computeDecree(std::string employee, int year, const calc::BaseDataLines& base,
                     const InputTexts& inputs);

/// The inputs of next year's decree made from `previous`: the previous base
/// salary `EHGabl` becomes its `Mabna` and the previous seniority increase
/// `EAGabl` its `San`, each as the whole-rial amount without grouping; the
/// incentive seniority `Edit34` and `Edit35` become "0", because the printed
/// `San` already holds the incentive and granting it again would count it
/// twice; every other input is copied.
InputTexts nextYearInputs(const Decree& previous);

}  // namespace vestara::store

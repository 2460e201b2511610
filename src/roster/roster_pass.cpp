/*
 * Runs the decree pass over every record that readCsv streams. The first record becomes the
 * RosterColumns; each later one is applied to a copy of the opened controls, checked for its
 * personnel number, run through calc::runPass unless it is already an error, and handed to onRow.
 * The State, the Trace and the set of seen numbers live across rows. A hook's returned reason is
 * kept in hookStop and becomes the failure that ends readCsv.
 */
#include "roster/roster_pass.h"

#include <algorithm>
#include <unordered_set>

#include "calc/state.h"
#include "calc/trace.h"
#include "files/text.h"
#include "roster/cells.h"
#include "roster/columns.h"
#include "roster/roster.h"

namespace vestara::roster {

using calc::Control;

Result<bool> passRoster(std::FILE* roster, const std::optional<calc::BaseDataLines>& base, const PassOptions& options,
                        const HeaderHook& onHeader, const RowHook& onRow) {
  // These are the controls as the window holds them after opening: each base-data control gets its
  // text when base is given, and every row starts from a copy.
  calc::PlainControls opened;
  if (base) {
    for (std::size_t i = 0; i < calc::kBaseDataControls.size(); ++i) {
      opened.setText(calc::kBaseDataControls[i], (*base)[i]);
    }
  }

  std::optional<RosterColumns> columns;
  calc::State state;
  calc::Trace trace;
  std::size_t rowNumber = 0;
  bool anyError = false;
  std::optional<std::string> hookStop;
  std::unordered_set<std::string> numbersSeen;

  // A row's hook may stop the run: its reason is the run's.
  const auto hookStatus = [&]() -> Status {
    if (hookStop) return fail(*hookStop);
    return Status::success();
  };
  const Status read = readCsv(roster, [&](std::vector<std::string>& cells,
                                          const std::optional<std::string>& problem) -> Status {
    if (!columns) {
      if (problem) return fail("the header: " + *problem);
      Result<RosterColumns> header = RosterColumns::fromHeader(cells);
      if (!header) return header;
      columns = std::move(*header);
      if (options.needPersonnelNo && !columns->hasPersonnelNo()) {
        return fail("the roster has no " + std::string(kPersonnelNoColumn) + " column");
      }
      if (onHeader) onHeader(columns->hasPersonnelNo());
      return Status::success();
    }
    // A spreadsheet's empty rows (bare separators) are no employees, but
    // keep their numbers: every row is numbered as in the sheet.
    ++rowNumber;
    // Only a record with no problem can be skipped as blank; one with a problem stays a numbered
    // error row.
    if (!problem && std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return isBlankCell(c); })) {
      return Status::success();
    }
    std::string number = columns->personnelNo(cells);
    calc::PlainControls controls = opened;
    // Why the row is an error; none while it is not.
    std::optional<std::string> bad;
    if (const Status applied = columns->apply(cells, controls); !applied) bad = applied.reason();
    // A readCsv problem replaces apply's reason, since the cell it names was left empty.
    if (problem) bad = columns->problemMessage(*problem);
    if (!bad && columns->hasPersonnelNo()) {
      if (number.empty()) {
        if (options.needPersonnelNo) bad = cellMessage(kPersonnelNoControl, number, "خالی است");
      } else if (!numbersSeen.insert(files::foldPersian(number)).second) {  // "۱۰۰۲" and "1002" are one person
        bad = cellMessage(kPersonnelNoControl, number, "در ردیفی پیش از این هم آمده است");
      }
    }
    if (bad) {
      anyError = true;
      // A refused name or number reaches the results with its offending
      // characters escaped, so every output stays well-formed.
      std::string name(controls.text(Control::Edit1));
      if (!files::holdsOnlyTextCharacters(name)) name = escapedText(name);
      if (!files::holdsOnlyTextCharacters(number)) number = escapedText(number);
      // The outcome refers to locals of this call, so onRow must not keep them past its return. An
      // error row gets no trace.
      if (onRow) hookStop = onRow({rowNumber, name, number, false, state, controls, *bad, nullptr});
      return hookStatus();
    }
    // The pass empties the name box, as a press in the window does.
    const std::string name = controls.text(Control::Edit1);
    // One Trace is reused by every traced pass, and it is handed on only with a row that ran to
    // its end.
    const calc::Outcome outcome = calc::runPass(state, controls, options.traced ? &trace : nullptr);
    std::string message;
    if (!outcome.ok()) {
      anyError = true;
      message = outcome.stop == calc::Stop::Conversion ? columns->conversionMessage(outcome, cells, controls)
                                                       : outcome.message;
    }
    if (onRow) {
      hookStop = onRow({rowNumber, name, number, outcome.ok(), state, controls, message,
                        options.traced && outcome.ok() ? &trace : nullptr});
    }
    return hookStatus();
  }, ReadOptions{options.encoding, options.persianReasons});

  // A hook's reason is returned as it stands, without the "roster: " prefix that the read failure
  // it caused would get below.
  if (hookStop) return fail(*hookStop);
  if (!read) return fail(options.persianReasons ? read.reason() : "roster: " + read.reason());
  if (!columns) return fail("roster: the file is empty; it needs a header row");
  // The result is true when at least one row was an error; the run still read every record.
  return anyError;
}

std::string passMessage(const calc::Outcome& outcome, const calc::Controls& controls) {
  if (outcome.ok() || outcome.stop != calc::Stop::Conversion) return outcome.message;
  // The conversion's English message picks the complaint: one ending this way gets the complaint
  // for a text that is not a whole number, and any other gets the one for a text that is not a
  // number.
  const bool whole = outcome.message.ends_with("is not a valid integer value");
  return cellMessage(outcome.focus, controls.text(outcome.focus), whole ? "عدد صحیح نیست" : "عدد نیست");
}

}  // namespace vestara::roster

// One roster row after its pass, as the writers of results (the CSV, the
// workbook, the report PDFs) receive it.
#pragma once

#include <cstddef>
#include <string>

#include "calc/controls.h"
#include "calc/state.h"
#include "calc/trace.h"

namespace vestara::roster {

/// `ok`: the pass ran to its end; `state` and `controls` are then as the pass
/// left them (the pass empties `Edit1`; `name` keeps it).
struct RowOutcome {
  std::size_t row;
  const std::string& name;
  const std::string& personnelNo;  // "" when the roster has no PersonnelNo column
  bool ok;
  const calc::State& state;
  const calc::Controls& controls;
  const std::string& message;  // why the row failed; empty when `ok`
  const calc::Trace* trace;    // the pass's steps when the run traces; else null
};

}  // namespace vestara::roster

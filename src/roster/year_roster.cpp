#include "roster/year_roster.h"

#include <cstdlib>

#include "files/safe_file.h"
#include "roster/columns.h"
#include "roster/csv_writer.h"
#include "roster/roster.h"

namespace vestara::roster {

std::optional<std::string> YearImport::onRow(const RowOutcome& row) {
  if (!row.ok) return std::nullopt;
  store::Decree d = store::decreeFromPass(row.personnelNo, filling_.year(), row.controls, row.state, calc::Outcome{});
  if (Status added = filling_.add(row.name, std::move(d)); !added) return added.reason();
  return std::nullopt;
}

Result<bool> storeRoster(store::YearBook& book, int year, const calc::BaseDataLines& base, std::FILE* roster) {
  auto filling = book.fill(year, base);
  if (!filling) return filling.failure();
  YearImport import(**filling);
  PassOptions options;
  options.needPersonnelNo = true;
  auto passed = passRoster(roster, base, options, {}, [&](const RowOutcome& row) { return import.onRow(row); });
  if (!passed) return passed;
  if (Status committed = (*filling)->commit(); !committed) return committed.failure();
  return passed;
}

Status exportYear(store::Records& records, int year, const std::filesystem::path& out) {
  std::string text;
  try {
    if (!records.yearBase(year)) return fail("the records file has no year " + std::to_string(year));
    // The roster is made in memory and written whole, through the safe writer.
    std::FILE* mem = nullptr;
    char* buffer = nullptr;
    std::size_t size = 0;
    mem = ::open_memstream(&buffer, &size);
    if (mem == nullptr) return fail("out of memory");
    bool ok;
    {
      CsvWriter w(mem);
      w.field(kPersonnelNoColumn);
      w.field(calc::controlName(calc::Control::Edit1));
      for (calc::Control c : store::inputControls()) w.field(calc::controlName(c));
      w.endRow();
      const auto controls = store::inputControls();
      records.forEachCurrent(year, [&](store::YearEntry& e) {
        w.field(e.employee.number);
        w.field(e.employee.name);
        for (std::size_t i = 0; i < controls.size(); ++i) w.field(store::rosterCell(controls[i], e.decree.inputs[i]));
        w.endRow();
      });
      ok = w.flush();
    }
    ok = std::fclose(mem) == 0 && ok;
    if (ok) text.assign(buffer, size);
    std::free(buffer);
    if (!ok) return fail("out of memory");
  } catch (const store::StoreError& e) {
    return fail(e.what());
  }
  if (const Status written = files::writeFileSafely(out, text); !written) {
    return fail("cannot write " + quotedForMessage(out.string()) + ": " + written.reason());
  }
  return {};
}

}  // namespace vestara::roster

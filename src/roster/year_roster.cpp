/*
 * Stores a year's roster into a YearBook and exports a year's records. storeRoster runs passRoster
 * with personnel numbers required, and a YearImport turns each row that ran to its end into a
 * stored decree; the filling is committed only after the whole pass succeeded. exportYear writes a
 * roster CSV of each current entry's inputs and base data. exportDecrees writes the table built by
 * decreeTable as CSV or as a workbook. Both CSV exports build their text in an open_memstream
 * buffer and write it whole with writeFileSafely.
 */
#include "roster/year_roster.h"

#include <algorithm>
#include <cstdlib>

#include "files/safe_file.h"
#include "roster/columns.h"
#include "roster/csv_writer.h"
#include "roster/roster.h"
#include "roster/workbook.h"

namespace vestara::roster {

std::optional<std::string> YearImport::onRow(const RowOutcome& row) {
  // Failed rows are not stored; their message reaches the caller only through onEachRow.
  if (!row.ok) return std::nullopt;
  // The decree takes its year from the filling and is given an empty calc::Outcome.
  store::Decree d = store::decreeFromPass(row.personnelNo, filling_.year(), row.controls, row.state, calc::Outcome{});
  // A refused add ends the whole run with its reason, through passRoster's row hook.
  if (Status added = filling_.add(row.name, std::move(d)); !added) return added.reason();
  return std::nullopt;
}

Result<bool> storeRoster(store::YearBook& book, int year, const calc::BaseDataLines& base, std::FILE* roster,
                         const std::function<void(const RowOutcome&)>& onEachRow) {
  auto filling = book.fill(year, base);
  if (!filling) return filling.failure();
  YearImport import(**filling);
  PassOptions options;
  options.needPersonnelNo = true;
  options.persianReasons = true;
  auto passed = passRoster(roster, base, options, {}, [&](const RowOutcome& row) {
    // onEachRow sees every row, failed ones too, before the import may stop the run.
    if (onEachRow) onEachRow(row);
    return import.onRow(row);
  });
  if (!passed) return passed;
  // This is reached only when the pass read the whole roster. Failed rows do not block the commit,
  // and passed still says whether any row failed.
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
    // open_memstream grows buffer as the CsvWriter writes; buffer and size hold the full text only
    // after the flush and fclose below.
    mem = ::open_memstream(&buffer, &size);
    if (mem == nullptr) return fail("out of memory");
    bool ok;
    {
      // A roster for spreadsheet programs: its names are guarded against
      // being taken for formulas, and read back without the guard.
      CsvWriter w(mem, true);
      w.field(kPersonnelNoColumn);
      w.field(calc::controlName(calc::Control::Edit1));
      for (calc::Control c : store::inputControls()) w.field(calc::controlName(c));
      for (calc::Control c : calc::kBaseDataControls) w.field(calc::controlName(c));
      w.endRow();
      const auto controls = store::inputControls();
      const auto yearBase = *records.yearBase(year);
      records.forEachCurrent(year, [&](store::YearEntry& e) {
        w.text(e.employee.number);
        w.text(e.employee.name);
        for (std::size_t i = 0; i < controls.size(); ++i) w.number(store::rosterCell(controls[i], e.decree.inputs[i]));
        // An entry with any nonempty base line of its own exports its own base lines whole;
        // otherwise the year's base lines are written.
        const bool ownBase = std::any_of(e.decree.base.begin(), e.decree.base.end(), [](const auto& l) { return !l.empty(); });
        for (std::size_t i = 0; i < yearBase.size(); ++i) w.number(ownBase ? e.decree.base[i] : yearBase[i]);
        w.endRow();
      });
      ok = w.flush();
    }
    // fclose runs even when the flush failed, and both must succeed. The buffer is freed on either
    // path.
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

std::pair<std::string_view, std::string> decreeStatus(const store::YearEntry& e) {
  // The checks run in order: a stored failure wins over stale, and stale wins over review. Only a
  // decree with none of them is "ok".
  if (e.decree.failure) return {"error", *e.decree.failure};
  if (e.stale) return {"stale", "حکم سال قبل اصلاح شده"};
  if (e.review) return {"review", "نیاز به بررسی: افزایش سنواتی مضاعف"};
  return {"ok", ""};
}

namespace {

// The export's columns that hold texts (PersonnelNo, Edit1, Type, the dates,
// Status, Message); the others hold numbers, as typed or computed.
bool isTextColumn(std::size_t column) { return column < 9 && column != 2 && column != 3; }

// The export's table, header first, every cell as text; `numeric` marks the
// columns a workbook shows as numbers.
struct DecreeTable {
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> numeric;
};

std::string exact(double v) {
  char buf[64];
  // %.17g gives enough significant digits for the text to read back as the same double; for
  // example, 0.1 gives "0.10000000000000001".
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

DecreeTable decreeTable(store::Records& records, int year) {
  DecreeTable t;
  std::vector<std::string> header = {std::string(kPersonnelNoColumn), "Edit1", "Year", "DecreeNo", "Type",
                                     "IssueDate", "EffectiveDate", "Status", "Message"};
  for (calc::Control c : store::inputControls()) header.emplace_back(calc::controlName(c));
  const std::size_t firstComponent = header.size();
  for (const auto& comp : calc::kComponents) header.emplace_back(comp.name);
  header.emplace_back("E16");
  t.numeric.assign(header.size(), false);
  // Only the component columns are numeric. The last column, E16, holds the decree's total text
  // and stays text in a workbook.
  for (std::size_t i = firstComponent; i + 1 < header.size(); ++i) t.numeric[i] = true;
  t.rows.push_back(header);
  const auto controls = store::inputControls();
  // Falls back to the first component column when no component is named Koll.
  std::size_t koll = firstComponent;
  for (std::size_t i = 0; i < calc::kComponents.size(); ++i) {
    if (calc::kComponents[i].name == std::string_view("Koll")) koll = firstComponent + i;
  }
  double total = 0;
  records.forEachCurrent(year, [&](store::YearEntry& e) {
    const auto [status, message] = decreeStatus(e);
    std::vector<std::string> row = {e.employee.number, e.decree.name.empty() ? e.employee.name : e.decree.name,
                                    std::to_string(e.decree.year), std::to_string(e.decree.number), e.decree.type,
                                    e.decree.issueDate, e.decree.effectiveDate, std::string(status), message};
    for (std::size_t i = 0; i < controls.size(); ++i) row.push_back(store::rosterCell(controls[i], e.decree.inputs[i]));
    // A decree that is not ok exports empty component cells.
    for (double v : e.decree.components) row.push_back(e.decree.ok() ? exact(v) : std::string());
    row.push_back(e.decree.total);
    // The sum counts Koll over ok decrees only.
    if (e.decree.ok()) total += e.decree.component("Koll");
    t.rows.push_back(std::move(row));
  });
  // The closing row puts the label under Edit1, the year under Year and the sum under the Koll
  // column, and leaves every other cell empty.
  std::vector<std::string> sum(header.size());
  sum[1] = "جمع";
  sum[2] = std::to_string(year);
  sum[koll] = exact(total);
  t.rows.push_back(std::move(sum));
  return t;
}

}  // namespace

Status exportDecrees(store::Records& records, int year, const std::filesystem::path& out) {
  DecreeTable table;
  try {
    if (!records.yearBase(year)) return fail("the records file has no year " + std::to_string(year));
    table = decreeTable(records, year);
  } catch (const store::StoreError& e) {
    return fail(e.what());
  }
  // An .xlsx target is written as a workbook from the same rows, and the CSV path below is
  // skipped.
  if (isWorkbookPath(out)) return writeTableWorkbook(out, "احکام " + std::to_string(year),
                                                      "احکام سال " + std::to_string(year), table.rows, table.numeric);
  std::string text;
  {
    std::FILE* mem = nullptr;
    char* buffer = nullptr;
    std::size_t size = 0;
    mem = ::open_memstream(&buffer, &size);
    if (mem == nullptr) return fail("out of memory");
    bool ok;
    {
      CsvWriter w(mem, true);  // for spreadsheet programs: texts guarded against formulas
      for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
          const std::string& cell = table.rows[r][c];
          // Header cells are written plain; text columns get the formula guard, and the other
          // columns are written as numbers.
          if (r == 0) w.field(cell);
          else if (isTextColumn(c)) w.text(cell);
          else w.number(cell);
        }
        w.endRow();
      }
      ok = w.flush();
    }
    ok = std::fclose(mem) == 0 && ok;
    if (ok) text.assign(buffer, size);
    std::free(buffer);
    if (!ok) return fail("out of memory");
  }
  if (const Status written = files::writeFileSafely(out, text); !written) {
    return fail("cannot write " + quotedForMessage(out.string()) + ": " + written.reason());
  }
  return {};
}

}  // namespace vestara::roster

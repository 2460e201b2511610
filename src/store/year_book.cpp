/*
 * Computes salary decrees and stores them through `Records`, turning each `StoreError` into a
 * failed `Status` or `Result` that carries its Persian message. A `Filling`, made by `fill()`,
 * holds one `Records::Writer` for one year, so the base change, any rebased decrees and every
 * added decree share one transaction that only `commit()` stores. `nextYear` and `carryForward`
 * run each employee through a `Pass`, show each outcome to an optional hook, and add the decrees
 * that came out well to the `Filling`. Their overloads that take only years make the `Filling`,
 * count the decrees and commit. Corrections, restores and base changes each open their own
 * `Writer` and commit it before returning.
 */
#include "store/year_book.h"

#include "calc/pass.h"
#include "calc/text_forms.h"
#include "files/text.h"
#include "store/jalali.h"
#include "store/sqlite.h"

namespace vestara::store {
namespace {

std::string noYear(int year) { return "سال " + std::to_string(year) + " در پرونده کارکنان نیست."; }
std::string yearText(int year) { return std::to_string(year); }

// Strips spaces, tabs, CR and LF from both ends, so "  12 \n" gives "12". A string made only of
// these characters gives "".
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The year's current decrees computed again with `base`, each that comes out
// different stored as a "rebase" decree that keeps the link to the decree
// it came from. The read ends before the writes begin.
int rebaseYear(Records& records, Records::Writer& writer, int year, const calc::BaseDataLines& base) {
  // The decrees are gathered first and saved only after `forEachCurrent` has returned.
  std::vector<Decree> changed;
  records.forEachCurrent(year, [&](YearEntry& e) {
    Decree d = computeDecree(e.employee.number, year, base, e.decree.inputs);
    // A decree is stored again when either its fingerprint or its version differs from the stored
    // one, so matching amounts with a different version still make a "rebase" decree.
    if (d.fingerprint != e.decree.fingerprint || d.version != e.decree.version) {
      d.type = "rebase";
      d.source = e.decree.source;
      d.name = e.decree.name;
      changed.push_back(std::move(d));
    }
  });
  for (auto& d : changed) writer.saveDecree(d);
  // The number of rebase decrees saved; it is 0 when every recomputed decree matched.
  return static_cast<int>(changed.size());
}

// Runs `f`, turning a failure to read or write the file into a Status.
template <typename F>
auto guarded(F&& f) -> decltype(f()) {
  // Only `StoreError` is caught; other exceptions, `sql::Error` among them, pass on to the caller.
  try {
    return f();
  } catch (const StoreError& e) {
    return fail(e.what());
  }
}

// One pass over the base data and inputs, as the main window would run it,
// with everything the pass left behind.
struct Pass {
  calc::PlainControls controls;
  calc::State state;
  calc::Trace trace;
  calc::Outcome outcome;
  Decree decree;

  // The base lines go onto the controls in `kBaseDataControls` order before the inputs are
  // applied. `runPass` receives a trace only when `traced` is true, and null otherwise.
  Pass(std::string employee, int year, const calc::BaseDataLines& base, const InputTexts& inputs, bool traced) {
    for (std::size_t i = 0; i < calc::kBaseDataControls.size(); ++i) controls.setText(calc::kBaseDataControls[i], base[i]);
    applyInputs(inputs, controls);
    outcome = calc::runPass(state, controls, traced ? &trace : nullptr);
    decree = decreeFromPass(std::move(employee), year, controls, state, outcome);
  }
};

}  // namespace

// Compares line by line, ignoring whitespace at either end, so "100 " and "100" count as the same.
bool YearBook::sameBase(const calc::BaseDataLines& a, const calc::BaseDataLines& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (trimmed(a[i]) != trimmed(b[i])) return false;
  }
  return true;
}

// A refused year is turned away before any read. An existing year keeps its stored base and gives
// false; true means the base was just stored.
Result<bool> YearBook::createYear(int year, const calc::BaseDataLines& base) {
  if (!isAcceptedYear(year)) return fail(yearRefused(year));
  return guarded([&]() -> Result<bool> {
    if (records_.yearBase(year)) return false;
    records_.putYear(year, base);
    return true;
  });
}

Result<calc::BaseDataLines> YearBook::base(int year) {
  return guarded([&]() -> Result<calc::BaseDataLines> {
    auto base = records_.yearBase(year);
    if (!base) return fail(noYear(year));
    return *base;
  });
}

// True when at least one current decree of the year has no failure. A year with no decrees, or
// whose decrees all failed, gives false.
Result<bool> YearBook::hasComputed(int year) {
  return guarded([&]() -> Result<bool> {
    bool any = false;
    records_.forEachSummary(year, [&](YearSummary& s) { any = any || !s.failure; });
    return any;
  });
}

YearBook::Filling::Filling(Records& records, int year, const calc::BaseDataLines& base)
    : records_(records), writer_(records), year_(year), base_(base) {}

YearBook::Filling::~Filling() = default;

// The `Filling` is made before anything is read, so its writer's transaction also covers the
// `putYear` and the rebase below.
Result<std::unique_ptr<YearBook::Filling>> YearBook::fill(int year, const calc::BaseDataLines& base, bool rebase) {
  if (!isAcceptedYear(year)) return fail(yearRefused(year));
  return guarded([&]() -> Result<std::unique_ptr<Filling>> {
    std::unique_ptr<Filling> filling(new Filling(records_, year, base));
    const auto stored = records_.yearBase(year);
    if (stored && sameBase(*stored, base)) return filling;  // the year's texts stay as they were written
    // The stored base differs and the year already has decrees. When `rebase` is false the
    // `Filling` is dropped, and its uncommitted transaction goes with it.
    if (stored && records_.currentCount(year) > 0) {
      if (!rebase) {
        return fail("اطلاعات پایه سال " + yearText(year) + " با اطلاعات پایه‌ای که حکم‌های این سال با آن محاسبه شده‌اند " +
                    "فرق دارد؛ تغییر آن همه حکم‌های سال را دوباره محاسبه می‌کند.");
      }
      filling->writer_.putYear(year, base);
      filling->rebased_ = rebaseYear(records_, filling->writer_, year, base);
      return filling;
    }
    // A new year, or a stored year without current decrees, takes the new base with no
    // recomputation.
    filling->writer_.putYear(year, base);
    return filling;
  });
}

// The decree always takes the `Filling`'s year. Its type falls back to `type_` only when it is
// empty. An empty `name` leaves the decree's own name and renames no one.
Status YearBook::Filling::add(std::string_view name, Decree decree) {
  return guarded([&]() -> Status {
    decree.year = year_;
    if (decree.type.empty()) decree.type = type_;
    if (!name.empty()) decree.name = std::string(name);
    if (auto was = writer_.touchEmployee(decree.employee, name)) {
      // The rename is recorded under the number as the file stores it, which may be the folded
      // form.
      renames_.push_back({writer_.storedNumber(decree.employee), *was, std::string(name)});
    }
    writer_.saveDecree(decree);
    return {};
  });
}

Status YearBook::Filling::commit() {
  return guarded([&]() -> Status {
    writer_.commit();
    return {};
  });
}

// Accepts only `into.year() == from + 1`. For example, from 1403 it accepts 1404 and refuses 1405
// and 1403.
Status YearBook::nextYear(int from, Filling& into, const ComputedHook& onDecree, bool traced, bool replace) {
  // A skipped year would skip a year of seniority; the same or an earlier
  // year would compound the raise on itself.
  if (into.year() != from + 1) {
    return fail("حکم‌های سال بعدِ " + yearText(from) + " فقط برای سال " + yearText(from + 1) + " ساخته می‌شوند، نه " +
                yearText(into.year()) + ".");
  }
  return guarded([&]() -> Status {
    if (!replace && records_.currentCount(into.year()) > 0) {
      return fail("سال " + yearText(into.year()) + " حکم دارد؛ حکم‌های آن جایگزین نشد.");
    }
    // The year is read a part at a time, in personnel-number order, so that
    // memory does not grow with the staff; each part's read has ended before
    // its passes and writes.
    constexpr std::size_t kPart = 4096;
    std::vector<YearEntry> entries;
    std::string after;
    for (;;) {
      entries.clear();
      std::size_t read = 0;
      // `after` moves to every number read, including skipped entries, so the next part starts
      // after the last row even when that row was skipped.
      records_.forEachCurrentAfter(from, after, kPart, [&](YearEntry& e) {
        ++read;
        after = e.employee.number;
        // Only decrees that came out well, for employees who did not leave service in `from`, go
        // on to the next year.
        if (e.decree.ok() && !e.leftOn) entries.push_back(std::move(e));
      });
      for (const YearEntry& e : entries) {
        Pass pass(e.employee.number, into.year(), into.base(), nextYearInputs(e.decree), traced);
        if (onDecree) {
          const Status seen = onDecree(Computed{e.employee, pass.decree, pass.state, pass.controls, pass.outcome,
                                                traced && pass.outcome.ok() ? &pass.trace : nullptr});
          // A failure from the hook stops the whole run. The `Filling` stays uncommitted, so
          // nothing from the run is stored unless the caller commits.
          if (!seen) return seen;
        }
        if (pass.outcome.ok()) {
          pass.decree.source = e.decree.id;
          // The type is "next-year-again" only when `replace` is set and the target year already
          // has a current decree for this employee.
          const bool again = replace && records_.currentDecree(e.employee.number, into.year()).has_value();
          pass.decree.type = again ? "next-year-again" : "next-year";
          if (Status added = into.add(e.employee.name, pass.decree); !added) return added;
        }
      }
      // A part shorter than `kPart` is the last one. A year with exactly 8192 decrees is read as
      // 4096, 4096 and then an empty part.
      if (read < kPart) break;
    }
    return {};
  });
}

// The checks run in this order: `from` must have a computed decree, then `fill` runs with `rebase`
// off, so a differing stored base for `to` that already has decrees is refused.
Result<int> YearBook::nextYear(int from, int to, const calc::BaseDataLines& base, bool replace) {
  const auto any = hasComputed(from);
  if (!any) return any.failure();
  if (!*any) return fail("سال " + std::to_string(from) + " حکمی ندارد که محاسبه شده باشد.");
  auto filling = fill(to, base);
  if (!filling) return filling.failure();
  int stored = 0;
  const Status made = nextYear(from, **filling, [&](const Computed& c) -> Status {
    if (c.decree.ok()) ++stored;
    return {};
  }, false, replace);
  if (!made) return made.failure();
  if (Status committed = (*filling)->commit(); !committed) return committed.failure();
  return stored;
}

// Only entries marked stale are redone. Their `EHGabl` and `EAGabl` inputs are replaced by what
// the previous year's current decree carries, and every other input stays.
Status YearBook::carryForward(Filling& into, const ComputedHook& onDecree, bool traced) {
  return guarded([&]() -> Status {
    std::vector<YearEntry> stale;
    records_.forEachCurrent(into.year(), [&](YearEntry& e) {
      if (e.stale) stale.push_back(std::move(e));
    });
    for (const YearEntry& e : stale) {
      const auto previous = records_.currentDecree(e.employee.number, into.year() - 1);
      // Skipped when the previous year has no current decree or its decree failed.
      if (!previous || !previous->ok()) continue;  // nothing computed to carry
      const InputTexts carried = nextYearInputs(*previous);
      InputTexts inputs = e.decree.inputs;
      inputText(inputs, calc::Control::EHGabl) = inputText(carried, calc::Control::EHGabl);
      inputText(inputs, calc::Control::EAGabl) = inputText(carried, calc::Control::EAGabl);
      Pass pass(e.employee.number, into.year(), into.base(), inputs, traced);
      if (onDecree) {
        const Status seen = onDecree(Computed{e.employee, pass.decree, pass.state, pass.controls, pass.outcome,
                                              traced && pass.outcome.ok() ? &pass.trace : nullptr});
        if (!seen) return seen;
      }
      if (pass.outcome.ok()) {
        pass.decree.source = previous->id;
        pass.decree.type = "carried";
        pass.decree.name = e.decree.name;
        // The empty name keeps `touchEmployee` from renaming anyone; the name comes from the
        // decree being replaced.
        if (Status added = into.add({}, pass.decree); !added) return added;
      }
    }
    return {};
  });
}

// The year's own stored base is passed, so `fill` finds it unchanged and writes no base.
Result<int> YearBook::carryForward(int year) {
  const auto stored = base(year);
  if (!stored) return stored.failure();
  auto filling = fill(year, *stored);
  if (!filling) return filling.failure();
  int carried = 0;
  const Status made = carryForward(**filling, [&](const Computed& c) -> Status {
    if (c.decree.ok()) ++carried;
    return {};
  });
  if (!made) return made.failure();
  if (Status committed = (*filling)->commit(); !committed) return committed.failure();
  return carried;
}

Result<bool> YearBook::addEmployee(int year, const Employee& employee, const InputTexts& inputs) {
  const auto holder = guarded([&]() -> Result<std::optional<Employee>> { return records_.holderOf(employee.number); });
  if (!holder) return holder.failure();
  // Any holder of the number, as written or folded, refuses the add. A new employee is stored
  // under the folded number.
  if (*holder) {
    return fail("شماره پرسنلی " + files::foldPersian(employee.number) + " از آنِ " + (*holder)->name + " است");
  }
  Employee folded = employee;
  folded.number = files::foldPersian(employee.number);
  return correct(year, folded, inputs);
}

Result<bool> YearBook::correct(int year, const Employee& employee, const InputTexts& inputs, const CorrectionNote& note) {
  // The effective date is checked before anything is read, and it is stored in `jalaliText` form.
  if (!note.effectiveDate.empty() && !parseJalali(note.effectiveDate)) {
    return fail("تاریخ اجرای «" + note.effectiveDate + "» تاریخ درستی نیست؛ آن را مانند 1404/01/01 بنویسید.");
  }
  return guarded([&]() -> Result<bool> {
    const auto yearBase = records_.yearBase(year);
    if (!yearBase) return fail(noYear(year));
    Decree decree = computeDecree(employee.number, year, *yearBase, inputs);
    decree.reason = note.reason;
    if (!note.effectiveDate.empty()) decree.effectiveDate = jalaliText(*parseJalali(note.effectiveDate));
    decree.name = employee.name;
    Records::Writer writer(records_);
    // The employee is put in the same transaction before the decree, which `saveDecree` requires.
    if (Status put = writer.putEmployee(employee); !put) return put.failure();
    // `storedNumber` is used so the lookup finds the number in the form the file holds it.
    const auto current = records_.currentDecree(writer.storedNumber(employee.number), year);
    // Saving the same decree again adds nothing to the history.
    const bool changed = !current || current->fingerprint != decree.fingerprint;
    if (changed) writer.saveDecree(decree);
    writer.commit();
    return changed;
  });
}

Status YearBook::keep(Decree decree) {
  return guarded([&]() -> Status {
    records_.saveDecree(std::move(decree));
    return {};
  });
}

// The copy's id, supersedes link, number, type, issue date and user are cleared so that
// `saveDecree` assigns new ones. The old effective date is kept. A decree that is already current
// is refused.
Result<std::int64_t> YearBook::restore(std::int64_t decreeId, const std::string& reason) {
  return guarded([&]() -> Result<std::int64_t> {
    auto old = records_.decree(decreeId);
    if (!old) return fail("حکم " + std::to_string(decreeId) + " در پرونده کارکنان نیست.");
    if (records_.isCurrent(decreeId)) return fail("این حکم هم‌اکنون حکم جاری است.");
    Decree d = *old;
    d.id = 0;
    d.supersedes.reset();
    d.number = 0;
    d.type = "restored";
    d.issueDate.clear();
    d.effectiveDate = old->effectiveDate;
    d.reason = reason;
    d.userName.clear();
    d.madeAt = utcNow();
    Records::Writer writer(records_);
    const std::int64_t id = writer.saveDecree(d);
    writer.commit();
    return id;
  });
}

// Unlike `fill`, this neither checks that the year is accepted nor compares against the stored
// base. The base and every rebase decree commit together.
Result<int> YearBook::changeBase(int year, const calc::BaseDataLines& base) {
  return guarded([&]() -> Result<int> {
    Records::Writer writer(records_);
    writer.putYear(year, base);
    const int changed = rebaseYear(records_, writer, year, base);
    writer.commit();
    return changed;
  });
}

Result<std::vector<InputTexts>> YearBook::currentInputs(int year) {
  return guarded([&]() -> Result<std::vector<InputTexts>> {
    std::vector<InputTexts> out;
    records_.forEachCurrentInputs(year, [&](const std::string&, InputTexts& inputs) { out.push_back(inputs); });
    return out;
  });
}

// The base controls are set once and copied for each input. One `calc::State` is reused across all
// the passes. A failed pass gives a total of 0, empty text and the outcome's message.
std::vector<Recomputed> YearBook::recompute(const calc::BaseDataLines& base, const std::vector<InputTexts>& inputs) {
  calc::PlainControls opened;
  for (std::size_t i = 0; i < base.size(); ++i) opened.setText(calc::kBaseDataControls[i], base[i]);
  std::vector<Recomputed> out;
  out.reserve(inputs.size());
  calc::State state;
  for (const InputTexts& in : inputs) {
    calc::PlainControls controls = opened;
    applyInputs(in, controls);
    const calc::Outcome outcome = calc::runPass(state, controls);
    Recomputed& r = out.emplace_back();
    r.ok = outcome.ok();
    r.total = r.ok ? state.Koll : 0;
    r.totalText = r.ok ? calc::totalText(state.Koll) : std::string();
    r.failure = r.ok ? std::string() : outcome.message;
  }
  return out;
}

Result<std::vector<Decree>> YearBook::history(std::string_view number) {
  return guarded([&]() -> Result<std::vector<Decree>> { return records_.history(number); });
}

// The date is parsed before any read. Both the employee and the year must exist before the leaving
// is recorded.
Status YearBook::leaveService(std::string_view number, int year, std::string_view date) {
  const auto day = parseJalali(date);
  if (!day) return fail("تاریخ «" + std::string(date) + "» تاریخ درستی نیست؛ آن را مانند 1404/01/01 بنویسید.");
  return guarded([&]() -> Status {
    if (!records_.employee(number)) return fail("شماره پرسنلی " + std::string(number) + " در پرونده کارکنان نیست.");
    if (!records_.yearBase(year)) return fail(noYear(year));
    records_.setLeftService(number, year, jalaliText(*day));
    return {};
  });
}

Status YearBook::confirmReview(std::string_view number, int year) {
  return guarded([&]() -> Status {
    const auto current = records_.currentDecree(number, year);
    if (!current) {
      return fail("شماره پرسنلی " + std::string(number) + " در سال " + yearText(year) + " حکمی ندارد.");
    }
    if (!records_.confirmReview(current->id)) {
      return fail("حکم سال " + yearText(year) + " شماره پرسنلی " + std::string(number) + " نیاز به بررسی ندارد.");
    }
    return {};
  });
}

Status YearBook::returnToService(std::string_view number, int year) {
  return guarded([&]() -> Status {
    if (!records_.leftService(number, year)) {
      return fail("شماره پرسنلی " + std::string(number) + " در سال " + yearText(year) + " از خدمت خارج نشده است.");
    }
    records_.setLeftService(number, year, std::nullopt);
    return {};
  });
}

// The year is ignored: an employee with any decree in any year is refused, and otherwise the
// employee is removed from the whole file.
Status YearBook::removeFromYear(std::string_view number, int) {
  return guarded([&]() -> Status {
    if (records_.decreeCount(number) > 0) {
      return fail("شماره پرسنلی " + std::string(number) +
                  " حکم دارد و حکم‌ها پاک نمی‌شوند؛ برای او «خروج از خدمت» را بزنید.");
    }
    // With no decrees found, false here can only mean there is no such employee.
    if (!records_.removeEmployee(number)) {
      return fail("شماره پرسنلی " + std::string(number) + " در پرونده کارکنان نیست.");
    }
    return {};
  });
}

}  // namespace vestara::store

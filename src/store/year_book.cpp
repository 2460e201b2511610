#include "store/year_book.h"

#include "calc/pass.h"
#include "calc/text_forms.h"
#include "store/sqlite.h"

namespace vestara::store {
namespace {

std::string noYear(int year) { return "سال " + std::to_string(year) + " در پرونده کارکنان نیست."; }

// Runs `f`, turning a failure to read or write the file into a Status.
template <typename F>
auto guarded(F&& f) -> decltype(f()) {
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

  Pass(std::string employee, int year, const calc::BaseDataLines& base, const InputTexts& inputs, bool traced) {
    for (std::size_t i = 0; i < calc::kBaseDataControls.size(); ++i) controls.setText(calc::kBaseDataControls[i], base[i]);
    applyInputs(inputs, controls);
    outcome = calc::runPass(state, controls, traced ? &trace : nullptr);
    decree = decreeFromPass(std::move(employee), year, controls, state, outcome);
  }
};

}  // namespace

Result<bool> YearBook::createYear(int year, const calc::BaseDataLines& base) {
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

Result<bool> YearBook::hasComputed(int year) {
  return guarded([&]() -> Result<bool> {
    bool any = false;
    records_.forEachSummary(year, [&](YearSummary& s) { any = any || !s.failure; });
    return any;
  });
}

YearBook::Filling::Filling(Records& records, int year, const calc::BaseDataLines& base)
    : records_(records), writer_(records), year_(year), base_(base) {
  writer_.putYear(year, base);
}

YearBook::Filling::~Filling() = default;

Result<std::unique_ptr<YearBook::Filling>> YearBook::fill(int year, const calc::BaseDataLines& base) {
  return guarded([&]() -> Result<std::unique_ptr<Filling>> {
    return std::unique_ptr<Filling>(new Filling(records_, year, base));
  });
}

Status YearBook::Filling::add(std::string_view name, Decree decree) {
  return guarded([&]() -> Status {
    decree.year = year_;
    writer_.touchEmployee(decree.employee, name);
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

Status YearBook::nextYear(int from, Filling& into, const ComputedHook& onDecree, bool traced) {
  return guarded([&]() -> Status {
    // The year's decrees are read first: the pass and the writes come after
    // the read has ended.
    std::vector<YearEntry> entries;
    records_.forEachCurrent(from, [&](YearEntry& e) {
      if (e.decree.ok()) entries.push_back(std::move(e));
    });
    for (const YearEntry& e : entries) {
      const Pass pass(e.employee.number, into.year(), into.base(), nextYearInputs(e.decree), traced);
      if (onDecree) {
        const Status seen = onDecree(Computed{e.employee, pass.decree, pass.state, pass.controls, pass.outcome,
                                              traced && pass.outcome.ok() ? &pass.trace : nullptr});
        if (!seen) return seen;
      }
      if (pass.outcome.ok()) {
        if (Status added = into.add(e.employee.name, pass.decree); !added) return added;
      }
    }
    return {};
  });
}

Result<int> YearBook::nextYear(int from, int to, const calc::BaseDataLines& base) {
  const auto any = hasComputed(from);
  if (!any) return any.failure();
  if (!*any) return fail("سال " + std::to_string(from) + " حکمی ندارد که محاسبه شده باشد.");
  auto filling = fill(to, base);
  if (!filling) return filling.failure();
  int stored = 0;
  const Status made = nextYear(from, **filling, [&](const Computed& c) -> Status {
    if (c.decree.ok()) ++stored;
    return {};
  });
  if (!made) return made.failure();
  if (Status committed = (*filling)->commit(); !committed) return committed.failure();
  return stored;
}

Result<bool> YearBook::correct(int year, const Employee& employee, const InputTexts& inputs) {
  return guarded([&]() -> Result<bool> {
    const auto yearBase = records_.yearBase(year);
    if (!yearBase) return fail(noYear(year));
    Decree decree = computeDecree(employee.number, year, *yearBase, inputs);
    Records::Writer writer(records_);
    if (Status put = writer.putEmployee(employee); !put) return put.failure();
    const auto current = records_.currentDecree(employee.number, year);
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

Result<int> YearBook::changeBase(int year, const calc::BaseDataLines& base) {
  return guarded([&]() -> Result<int> {
    Records::Writer writer(records_);
    writer.putYear(year, base);
    std::vector<Decree> changed;
    records_.forEachCurrent(year, [&](YearEntry& e) {
      Decree d = computeDecree(e.employee.number, year, base, e.decree.inputs);
      if (d.fingerprint != e.decree.fingerprint || d.version != e.decree.version) changed.push_back(std::move(d));
    });
    for (auto& d : changed) writer.saveDecree(d);
    writer.commit();
    return static_cast<int>(changed.size());
  });
}

Result<std::vector<InputTexts>> YearBook::currentInputs(int year) {
  return guarded([&]() -> Result<std::vector<InputTexts>> {
    std::vector<InputTexts> out;
    records_.forEachCurrentInputs(year, [&](const std::string&, InputTexts& inputs) { out.push_back(inputs); });
    return out;
  });
}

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

Status YearBook::removeFromYear(std::string_view number, int year) {
  return guarded([&]() -> Status {
    records_.removeFromYear(number, year);
    return {};
  });
}

}  // namespace vestara::store

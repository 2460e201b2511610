// One press of "محاسبه حکم": every conversion, every stage, the results texts.
#include <benchmark/benchmark.h>

#include "calc/pass.h"
#include "calc/results.h"

namespace {

using vestara::calc::Control;

// Fills a form once with fixed texts, two list choices and one ticked box; every iteration presses
// this same form.
vestara::calc::PlainControls filledForm() {
  vestara::calc::PlainControls f;
  const std::pair<Control, const char*> texts[] = {
      {Control::Edit11, "90000"},    {Control::Edit19, "18"},       {Control::Edit14, "104000000"},
      {Control::Edit15, "120000000"}, {Control::Edit17, "130000000"}, {Control::EAele, "9000000"},
      {Control::EOlad, "9000000"},   {Control::EHGabl, "72000000"},  {Control::EAGabl, "11000000"},
      {Control::Edit26, "5"},        {Control::Edit5, "50"},         {Control::Edit7, "100"},
      {Control::Edit8, "35"},        {Control::Edit44, "10"},        {Control::Edit12, "2"},
      {Control::Edit9, "2"},         {Control::Edit34, "3"},         {Control::Edit35, "100000"},
      {Control::Edit29, "10"},       {Control::Edit28, "5"},
  };
  for (const auto& [c, t] : texts) f.setText(c, t);
  f.select(Control::ComboBox2, 9);
  f.select(Control::ComboBox3, 1);
  f.setChecked(Control::CheckBox11, true);
  return f;
}

void BM_Pass(benchmark::State& st) {
  auto form = filledForm();
  // One State serves every iteration, so building it lies outside the timed loop.
  vestara::calc::State s;
  for (auto _ : st) {
    const auto outcome = vestara::calc::runPass(s, form);
    // Keeping the stop flag and Koll observable stops the compiler from dropping the pass as
    // unused.
    benchmark::DoNotOptimize(outcome.stop);
    benchmark::DoNotOptimize(s.Koll);
  }
}
BENCHMARK(BM_Pass);

// The same press recording its worked lines (the details window, --explain).
void BM_PassTraced(benchmark::State& st) {
  auto form = filledForm();
  vestara::calc::State s;
  // The Trace is made once and handed to runPass by pointer, so the difference from BM_Pass is the
  // cost of recording the worked lines.
  vestara::calc::Trace trace;
  for (auto _ : st) {
    const auto outcome = vestara::calc::runPass(s, form, &trace);
    benchmark::DoNotOptimize(outcome.stop);
    benchmark::DoNotOptimize(trace.steps().data());
  }
}
BENCHMARK(BM_PassTraced);

void BM_PassAndResultsTexts(benchmark::State& st) {
  auto form = filledForm();
  vestara::calc::State s;
  for (auto _ : st) {
    vestara::calc::runPass(s, form);
    // The results texts are built from the state the pass just left, so this measures the pass and
    // the texts together.
    auto shown = vestara::calc::shownResults(s, false);
    benchmark::DoNotOptimize(shown.data());
  }
}
BENCHMARK(BM_PassAndResultsTexts);

}  // namespace

BENCHMARK_MAIN();

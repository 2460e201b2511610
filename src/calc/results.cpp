#include "results.h"

#include <algorithm>

#include "components.h"
#include "text_forms.h"

namespace vestara::calc {
namespace {

bool inMode(const Component& c, bool mokhasesMode) {
  switch (c.mode) {
    case InMode::Either: return true;
    case InMode::Khas: return !mokhasesMode;
    case InMode::Makhsus: return mokhasesMode;
  }
  return false;
}

// The components the panel shows in this mode, in the order it writes them.
std::vector<const Component*> panelRows(bool mokhasesMode) {
  std::vector<const Component*> rows;
  for (const Component& c : kComponents) {
    if (c.box && inMode(c, mokhasesMode)) rows.push_back(&c);
  }
  std::sort(rows.begin(), rows.end(), [](const Component* a, const Component* b) { return a->written < b->written; });
  return rows;
}

}  // namespace

std::vector<ShownValue> shownResults(const State& s, bool mokhasesMode) {
  std::vector<ShownValue> out;
  for (const Component* c : panelRows(mokhasesMode)) {
    const double v = s.*c->field;
    switch (c->shown) {
      case Shown::No: break;
      case Shown::Amount: out.push_back({*c->box, amountText(v), std::nullopt}); break;
      case Shown::AmountAndHint: out.push_back({*c->box, amountText(v), exactHint(v)}); break;
      // The attraction line leaves out its two note-12 shares, which have lines of their own.
      case Shown::WithoutShares: out.push_back({*c->box, amountText(v - (s.TK + s.X1)), std::nullopt}); break;
      case Shown::Total: out.push_back({*c->box, totalText(v), std::nullopt}); break;
    }
  }
  return out;
}

std::string_view shownPart(Control c, bool mokhasesMode) {
  for (const Component& row : kComponents) {
    if (row.box == c && inMode(row, mokhasesMode)) return row.name;
  }
  return {};
}

}  // namespace vestara::calc

#include "components.h"

#include <algorithm>

namespace vestara::calc {
namespace {

// The table's own rules, checked when the engine is compiled.
constexpr bool eachRowConsistent() {
  for (const Component& c : kComponents) {
    const bool inPanel = c.box.has_value();
    if (inPanel != (c.shown != Shown::No) || inPanel != (c.written > 0)) return false;
    if ((c.mode != InMode::Either) && !inPanel) return false;
    // A component explained in another is not listed on its own.
    if (c.explainedIn.empty() != (c.listed > 0)) return false;
    if (c.words.empty()) return false;
  }
  return true;
}

// Two components share a Persian name only when one is worked out under the
// other and ends as its amount (the seniority increase and the copy the
// panel shows).
constexpr bool namesAndWordsUnique() {
  for (std::size_t i = 0; i < kComponents.size(); ++i) {
    for (std::size_t j = i + 1; j < kComponents.size(); ++j) {
      const Component& a = kComponents[i];
      const Component& b = kComponents[j];
      if (std::string_view(a.name) == b.name) return false;
      if (a.words == b.words && a.explainedIn != b.name && b.explainedIn != a.name) return false;
    }
  }
  return true;
}

// 1..n with no gap, each once; a place may be shared only by the two
// components of one box that the allowance mode chooses between.
constexpr bool placesRunFromOne(int Component::*place) {
  int count = 0, top = 0;
  for (const Component& c : kComponents) {
    if (c.*place == 0) continue;
    ++count;
    top = std::max(top, c.*place);
    for (const Component& d : kComponents) {
      if (&d == &c || d.*place != c.*place) continue;
      if (c.mode == InMode::Either || d.mode == InMode::Either || c.mode == d.mode || c.box != d.box) return false;
    }
  }
  for (int p = 1; p <= top; ++p) {
    if (std::none_of(kComponents.begin(), kComponents.end(), [&](const Component& c) { return c.*place == p; })) {
      return false;
    }
  }
  return count > 0;
}

// The listing runs group by group.
constexpr bool groupsListedTogether() {
  for (const Component& a : kComponents) {
    for (const Component& b : kComponents) {
      if (a.listed == 0 || b.listed == 0) continue;
      if (a.listed < b.listed && a.group > b.group) return false;
    }
  }
  return true;
}

constexpr bool explainedInAListedComponent() {
  for (const Component& c : kComponents) {
    if (c.explainedIn.empty()) continue;
    const auto host = std::find_if(kComponents.begin(), kComponents.end(),
                                   [&](const Component& d) { return d.name == c.explainedIn; });
    if (host == kComponents.end() || host->listed == 0) return false;
  }
  return true;
}

// The total is written last, so a shown total stands beside components that were all written.
constexpr bool totalWrittenLast() {
  int last = 0, total = 0;
  for (const Component& c : kComponents) {
    last = std::max(last, c.written);
    if (c.shown == Shown::Total) total = c.written;
  }
  return total == last;
}

static_assert(eachRowConsistent());
static_assert(namesAndWordsUnique(), "one name, one amount");
static_assert(placesRunFromOne(&Component::listed));
static_assert(placesRunFromOne(&Component::written));
static_assert(groupsListedTogether());
static_assert(explainedInAListedComponent());
static_assert(totalWrittenLast());

}  // namespace

const Component* component(std::string_view name) {
  for (const Component& c : kComponents) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::string_view explainedIn(const Component& c) { return c.explainedIn.empty() ? c.name : c.explainedIn; }

}  // namespace vestara::calc

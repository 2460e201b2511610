/*
 * Saves a copy, assigns a fresh State, then restores the seven kept fields.
 */
#include "state.h"

namespace vestara::calc {

void State::reset() {
  const State kept = *this;
  *this = State{};
  P1 = kept.P1;
  P2 = kept.P2;
  P3 = kept.P3;
  P4 = kept.P4;
  P5 = kept.P5;
  HP = kept.HP;
  DZ = kept.DZ;
}

}  // namespace vestara::calc

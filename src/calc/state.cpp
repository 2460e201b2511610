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

#define VESTARA_COMPONENT(f) ComponentField{#f, &State::f}
const std::array<ComponentField, 37> kComponents = {
    VESTARA_COMPONENT(Tarmim),     VESTARA_COMPONENT(Mabna),    VESTARA_COMPONENT(Sanavat),
    VESTARA_COMPONENT(Sanavat2),   VESTARA_COMPONENT(San),      VESTARA_COMPONENT(Tah2),
    VESTARA_COMPONENT(M26),        VESTARA_COMPONENT(TTashvigi), VESTARA_COMPONENT(Hogug),
    VESTARA_COMPONENT(Fsh),        VESTARA_COMPONENT(Barjastegi), VESTARA_COMPONENT(Th),
    VESTARA_COMPONENT(JG),         VESTARA_COMPONENT(TXX),      VESTARA_COMPONENT(TKK),
    VESTARA_COMPONENT(X1),         VESTARA_COMPONENT(TK),       VESTARA_COMPONENT(Fj),
    VESTARA_COMPONENT(Fv),         VESTARA_COMPONENT(FMA),      VESTARA_COMPONENT(Makh),
    VESTARA_COMPONENT(Mantage),    VESTARA_COMPONENT(AboHava),  VESTARA_COMPONENT(Isar),
    VESTARA_COMPONENT(Sakhti),     VESTARA_COMPONENT(Nobat),    VESTARA_COMPONENT(Mahal),
    VESTARA_COMPONENT(Ashae),      VESTARA_COMPONENT(Mahrum),   VESTARA_COMPONENT(FM),
    VESTARA_COMPONENT(Aele),       VESTARA_COMPONENT(Olad),     VESTARA_COMPONENT(Khas),
    VESTARA_COMPONENT(MTafavot),   VESTARA_COMPONENT(Koll),     VESTARA_COMPONENT(MMT),
    VESTARA_COMPONENT(Maskan),
};
#undef VESTARA_COMPONENT

}  // namespace vestara::calc

#include "game/M_Level.h"

namespace zel {

void M_Level::MoneyFunc(int) {}
void M_Level::MoneyShowEffect(int, Vec3, GameObject&, GameObject&, int) {}

}  // namespace zel

#include "board/Tower.h"

namespace zel {

void Tower::NewSetTower(float, bool) {}
int Tower::drawWaveNumber(float) { return 1; }
int Tower::chooseWaveNumber(float, bool, bool, int) { return 1; }
void Tower::throwTopBlock() {}

}  // namespace zel

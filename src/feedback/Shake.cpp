#include "feedback/Shake.h"

namespace zel {

void Shake::start() {}
void Shake::update() {}
void Shake::FinishShake() {}
Routine Shake::shaking() { co_return; }

}  // namespace zel

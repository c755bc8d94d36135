#include "Physics.h"

namespace zel {

void Physics::step(Scene&, float) {}

}  // namespace zel

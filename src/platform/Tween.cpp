#include "Tween.h"

namespace zel {

void TweenManager::update(float, float) {}
void TweenManager::killAll() {}

}  // namespace zel

// The state snapshot that the headless `state` command prints: the board, the controller's
// flags, the game manager's counters, what is shown and the texts shown.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace zel {

class Engine;
class Tower;

nlohmann::ordered_json stateSnapshot(Engine& engine);

// Where a tower is touched: the centre of its collider, in world space.
Vec3 towerTouchPoint(const Tower& tower);

}  // namespace zel

// The state snapshot that the headless `state` command prints: the board, the controller's
// flags, the game manager's counters, what is shown and the texts shown.
#pragma once

#include <nlohmann/json.hpp>

namespace zel {

class Engine;

nlohmann::ordered_json stateSnapshot(Engine& engine);

}  // namespace zel

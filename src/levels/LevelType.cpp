#include "levels/LevelType.h"

namespace zel {

nlohmann::ordered_json toJson(const LevelType&) { return {}; }
LevelType levelTypeFromJson(const nlohmann::json&) { return {}; }

}  // namespace zel

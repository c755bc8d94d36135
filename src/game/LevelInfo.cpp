#include "game/LevelInfo.h"

namespace zel {

LevelInfo* LevelInfo::I = nullptr;

}  // namespace zel

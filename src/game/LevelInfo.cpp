#include "game/LevelInfo.h"

namespace zel {

thread_local LevelInfo* LevelInfo::I = nullptr;

}  // namespace zel

#include "game/LevelInfo.h"

namespace zel {


}  // namespace zel

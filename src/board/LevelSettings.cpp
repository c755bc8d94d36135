#include "board/LevelSettings.h"

namespace zel {

LevelSettings* LevelSettings::I = nullptr;

void LevelSettings::LevelSetter() {}
Transform* LevelSettings::towerContainer() const { return transform().child(1); }

}  // namespace zel

#include "levels/LevelSaveSystem.h"

namespace zel {

LevelSaveSystem* LevelSaveSystem::I = nullptr;

void LevelSaveSystem::update() {}
void LevelSaveSystem::LevelSaveFunc() {}
void LevelSaveSystem::Json_Save(const LevelType&) {}
void LevelSaveSystem::Json_Load(const std::string&) {}
void LevelSaveSystem::LevelMakeFunc(const LevelType&) {}
void LevelSaveSystem::GroundBlockSizeSetter(const LevelType&) {}
void LevelSaveSystem::buildNewBoard() {}

}  // namespace zel

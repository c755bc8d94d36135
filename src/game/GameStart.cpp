#include "game/M_Level.h"

namespace zel {

M_Level* M_Level::I = nullptr;

void M_Level::awake() { I = this; }
void M_Level::onDestroy() {
    if (I == this) I = nullptr;
}
void M_Level::start() {}
void M_Level::PlayButton(int) {}
void M_Level::PlayButtonForLevel() {}
void M_Level::PlayButtonForLevelFake() {}
void M_Level::StartGame() {}
std::string M_Level::levelName() const { return "Level 001"; }
std::string M_Level::saveFileName() const { return "LevelObject.json"; }

}  // namespace zel

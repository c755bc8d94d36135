#include "board/Tower.h"

#include "board/Block.h"

namespace zel {

void Tower::update() {}
void Tower::TowerSizeSetter() {}
void Tower::TowerStarter(bool, int) {}
void Tower::TowerAllFailColorChange() {}
Block* Tower::blockAt(int index) const {
    if (index < 0 || index >= blockCount() || !Blocks[index]) return nullptr;
    return Blocks[index]->getComponent<Block>();
}
Block* Tower::topBlock() const { return blockAt(blockCount() - 1); }
Vec3 Tower::slotPosition(int) { return Vec3(0.0f); }
int Tower::drawStartNumber() { return 1; }

}  // namespace zel

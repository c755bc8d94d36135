// A tower's sizing to its height, its start fill, the re-collection of restored blocks and its
// failure state.
#include "board/Tower.h"

#include <algorithm>
#include <string>

#include "board/Block.h"
#include "board/BoardDef.h"
#include "board/LevelSettings.h"
#include "board/Slot.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace zel {

namespace {

constexpr float kColliderWidth = 1.7f;
constexpr float kColliderDepth = 1.0f;
// The outer towers' colliders reach this far below their base, so that a touch just under
// the row still finds them.
constexpr float kOuterColliderDrop = 0.65f;
constexpr float kColumnTopGap = 0.2f;
// Draws of a start number that may equal the number below before the fill gives up on it.
constexpr int kStartDrawLimit = 100;
const char* const kFirstOpenKey = "FirstOpen";

bool isSecondOfRow(const Transform& tower) {
    return tower.parent() && tower.siblingIndex() == 1;
}

}  // namespace

void Tower::update() {
    if (FailColor) TowerAllFailColorChange();
}

void Tower::TowerSizeSetter() {
    perYpos = boardDef().perYpos;
    startYpos = boardDef().startYpos;
    float h = startYpos + (perYpos * 0.5f * static_cast<float>(TowerHeight) - kColumnTopGap);

    if (TowerMesh) {
        Transform& mesh = TowerMesh->transform();
        Vec3 position = mesh.localPosition();
        Vec3 scale = mesh.localScale();
        mesh.setLocalPosition(Vec3(position.x, h, position.z));
        mesh.setLocalScale(Vec3(scale.x, h, scale.z));
    }

    float a = isSecondOfRow(transform()) ? 0.0f : kOuterColliderDrop;
    if (auto* collider = gameObject().getComponent<BoxCollider>()) {
        collider->size = Vec3(kColliderWidth, 2.0f * h + a, kColliderDepth);
        collider->centre = Vec3(0.0f, (2.0f * h + a) * 0.5f - a, 0.0f);
    }

    if (EntryPos) EntryPos->transform().setLocalPosition(Vec3(0.0f, 2.0f * h + perYpos, 0.0f));
}

void Tower::TowerStarter(bool LoadFromSave, int firstOpen) {
    if (!LoadFromSave) TowerSizeSetter();
    if (firstOpen == 0) engine().prefs().setInt(kFirstOpenKey, 1);

    for (const Handle<GameObject>& block : Blocks)
        if (block) scene().destroy(*block);
    LastNumber = 0;
    Blocks.clear();

    if (firstOpen == 1) {
        for (int i = 0; i < StartBlockAmount; ++i) {
            Block* block = addStartBlock(i);
            int n = drawStartNumber();
            if (block) block->BlockNumber = n;
            LastNumber = n;
        }
    } else if (firstOpen == 0) {
        for (int i = 0; i < StartBlockAmount; ++i)
            if (Block* block = addStartBlock(i)) block->BlockNumber = StartBlockAmount - i;
    }

    if (LoadFromSave) collectPlacedBlocks();
}

void Tower::TowerAllFailColorChange() {
    if (auto* collider = gameObject().getComponent<BoxCollider>()) collider->setEnabled(false);
    for (int i = 0; i < blockCount(); ++i)
        if (Block* block = blockAt(i)) block->FailColorAnim();
}

Vec3 Tower::touchPoint() const {
    const auto* collider = gameObject().getComponent<BoxCollider>();
    return collider ? transform().transformPoint(collider->centre) : transform().position();
}

Block* Tower::blockAt(int index) const {
    if (index < 0 || index >= blockCount() || !Blocks[index]) return nullptr;
    return Blocks[index]->getComponent<Block>();
}

Block* Tower::topBlock() const {
    return blockAt(blockCount() - 1);
}

Vec3 Tower::slotPosition(int index) {
    return slotLocalPosition(boardDef().startYpos, boardDef().perYpos, index);
}

Vec3 Tower::localSlot(int index) const {
    return slotLocalPosition(startYpos, perYpos, index);
}

GameObject* Tower::createBlockObject(Vec3 localPosition) {
    if (!BlockPrefab || !BlockParent) {
        engine().log().error("Tower " + gameObject().name() +
                             ": needs a BlockPrefab and a BlockParent to create blocks");
        return nullptr;
    }
    GameObject& object = scene().instantiate(BlockPrefab, transform().position(), kIdentityRotation,
                                             &BlockParent->transform());
    object.transform().setLocalPosition(localPosition);
    return &object;
}

Block* Tower::addStartBlock(int slot) {
    GameObject* object = createBlockObject(localSlot(slot));
    if (!object) return nullptr;
    Blocks.emplace_back(object);
    return object->getComponent<Block>();
}

int Tower::drawStartNumber() {
    int low = LevelSettings::I ? LevelSettings::I->StartMinNumber : 1;
    int high = LevelSettings::I ? LevelSettings::I->StartMaxNumber : 2;
    Random& random = engine().random();
    int n = 0;
    for (int draw = 0; draw < kStartDrawLimit; ++draw) {
        n = random.range(low, high + 1);
        if (n != LastNumber) return n;
    }
    // Only a range of one number keeps giving the number below; a wider one cannot get here
    // by chance. Take a neighbour inside the range if there is one, else accept the repeat.
    engine().log().warning("Tower " + gameObject().name() + ": start range " + std::to_string(low) +
                           " to " + std::to_string(high) + " cannot keep equal numbers apart");
    if (n + 1 <= high) return n + 1;
    if (n - 1 >= low) return n - 1;
    return n;
}

void Tower::collectPlacedBlocks() {
    if (!BlockParent) return;
    for (Transform* child : BlockParent->transform().children()) {
        GameObject& object = child->gameObject();
        // A block on its way out (an earlier fill) is no longer part of the tower.
        if (object.isDestroyRequested()) continue;
        bool listed = std::any_of(Blocks.begin(), Blocks.end(),
                                  [&](const Handle<GameObject>& b) { return b.get() == &object; });
        if (!listed) Blocks.emplace_back(&object);
    }
    std::stable_sort(Blocks.begin(), Blocks.end(),
                     [](const Handle<GameObject>& a, const Handle<GameObject>& b) {
                         return a->transform().localPosition().y < b->transform().localPosition().y;
                     });
}

}  // namespace zel

// One column of the board: the ordered stack of its blocks (index 0 at the bottom), the slot
// geometry, the column and touch collider sized to the tower's height, and the entry point
// above it through which lifted blocks travel.
#pragma once

#include <vector>

#include "board/TowerData.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace zel {

class Block;

// The height and start block count are the TowerData base.
class Tower : public Component, public TowerData {
  public:
    // Authored.
    Handle<GameObject> TowerMesh;
    std::vector<Handle<GameObject>> Blocks;
    Handle<GameObject> EntryPos;
    Handle<GameObject> BlockParent;
    ObjectTemplate BlockPrefab;
    bool FailColor = false;
    bool TowerTask = false;
    std::vector<Handle<GameObject>> fakeList;

    // Run-time state.
    int LastNumber = 0;
    float perYpos = 0.0f;
    float startYpos = 0.0f;

    void awake() override;
    void update() override;

    // Sizes the column, the collider and the entry point from TowerHeight and the slot
    // geometry of the controller.
    void TowerSizeSetter();
    // Prepares the tower for a game: a random start fill (firstOpen 1), the first-open fill
    // (firstOpen 0), or the blocks a restore has placed (LoadFromSave).
    void TowerStarter(bool LoadFromSave, int firstOpen);
    // Applies the failure state once: no more touches, every block turns grey.
    void TowerAllFailColorChange();
    // Adds one wave block at the bottom; the stack rises by one slot.
    void NewSetTower(float Avarage, bool helpSet);
    // Merges the lowest pair of equal neighbours inside the tower after a skill, and checks
    // again a quarter of a second later until none is left (board/TowerMerge.cpp). Scheduled
    // by name, "CheckMerge".
    void CheckMerge();
    // This tower's chain of merges after a skill is under way.
    bool isMergingAfterSkill() const { return skillChain_; }
    // A block of the tower still hops or falls into its slot after a skill.
    bool blocksSettling() const;
    // A block of the tower still rises with a wave or settles into its slot.
    bool blocksRising() const;

    // The Block of entry i of Blocks, or nullptr.
    Block* blockAt(int index) const;
    Block* topBlock() const;
    int blockCount() const { return static_cast<int>(Blocks.size()); }
    bool isFull() const { return blockCount() >= TowerHeight; }
    // Where the tower is touched: the centre of its collider, in world space.
    Vec3 touchPoint() const;
    // Local position of slot i under the block parent, from the controller's geometry.
    static Vec3 slotPosition(int index);
    // The block's place in Blocks, or -1.
    int indexOf(const GameObject& block) const;
    // Moves the block into the slot of its place in the stack if it is not there (a wave or a
    // merge changed its place while it moved); a block not in the tower or still carried by a
    // flight or a slide is left alone.
    void settleBlock(GameObject& block);

  private:
    // Slot i from this tower's own copy of the slot geometry.
    Vec3 localSlot(int index) const;
    // A new block object from BlockPrefab under BlockParent at a local position, or nullptr
    // (logged) when the tower has no template or block parent.
    GameObject* createBlockObject(Vec3 localPosition);
    // A start block in slot i, appended to Blocks.
    Block* addStartBlock(int slot);
    // After a restore: the blocks placed under BlockParent, ordered by height.
    void collectPlacedBlocks();
    int drawStartNumber();
    int drawWaveNumber(float average);
    int chooseWaveNumber(float average, bool helpSet, bool hadBlocks, int above);
    void throwTopBlock();
    // One merge of the chain: upper slides into lower, lower goes, the stack settles.
    Routine mergeNeighbours(Handle<GameObject> upper, Handle<GameObject> lower);
    // Something other than this tower's own chain holds the tower (a move, a drop's merge
    // chain, a wave being placed, a skill still running): the check waits for it.
    bool busyElsewhere() const;
    void endSkillChain();

    bool skillChain_ = false;
    // A merge is between its start and its landing: a check now would merge a second pair.
    bool mergeUnderWay_ = false;
};

}  // namespace zel

// The looks of the skills: the info panels that slide in and out, the wobble of the candidate
// blocks, the shuffle's shake, spin and particles.
#pragma once

#include "board/Block.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Random.h"
#include "platform/TweenRef.h"

namespace zel {

class Tower;

namespace skills {

// The panel shows and slides down from its rest place over a second.
void slideInfoIn(const Handle<GameObject>& panel);
// The panel slides back over a second and hides when it gets there.
void slideInfoOut(const Handle<GameObject>& panel);

// The block's turning part rocks from -5 to +5 degrees and back, each block at its own pace.
TweenRef startWobble(Block& block, Random& random);
void stopWobble(const TweenRef& wobble);
void standUpright(Block& block);

// The shuffle's look on a block: three shakes of its turning part, then a full turn.
void shakeAndSpin(Block& block, Random& random);
// Sparks in the block's new colour.
void shuffleSparks(Block& block);

// The tower whose stack lists the block, or nullptr.
Tower* towerHolding(const Block& block);

}  // namespace skills
}  // namespace zel

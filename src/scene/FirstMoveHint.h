// The first-move hint: on a player's first game a pointing hand hovers over a tower's top block,
// then over the tower to drop it on, until the first merge. A hand in the world, not on the
// interface, so it never stands between the player's finger and a tower. Remembered in the
// preference "FirstMoveHintDone".
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

namespace zel {

inline constexpr const char* kFirstMoveHintKey = "FirstMoveHintDone";

class FirstMoveHint : public Component {
  public:
    Handle<GameObject> hand;  // the hand's shape, pointing down at its own origin

    void start() override;
    void update() override;

  private:
    void finish();
    bool done_ = false;
};

}  // namespace zel

// What the start and end screens say beyond the game's own labels: the level's number and goal
// on the start screen of level mode; why the game ended and whether the score is a new best
// on the end screens.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace zel {

class M_Level;

// Why a lost game ended: a tower overflowed, or the level's waves ran out.
std::string endReason(const M_Level& level, bool anyTowerFailed);

class ScreenNotes : public Component {
  public:
    Handle<Text> levelTitle;  // start screen: "LEVEL 3"
    Handle<Text> levelGoal;   // start screen: "MAKE 2 BLOCKS OF"
    Handle<Text> goalNumber;  // start screen: the target number on its tile
    Handle<Image> goalTile;
    Handle<Text> failReason;  // fail screen
    // The badges of a new best on the fail and success screens.
    Handle<GameObject> failNewBest;
    Handle<GameObject> successNewBest;

    void start() override;
    void update() override;

  private:
    int bestAtStart_ = 0;
};

}  // namespace zel

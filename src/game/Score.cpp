// The score of the game in progress: every merge adds to it through one sum, held within the
// score's limit.
#include "game/Limits.h"
#include "game/M_Level.h"

namespace zel {

void M_Level::addScore(int points) {
    ScoreInt = limits::addHeld(ScoreInt, points, 0, limits::kMaxScore);
}

}  // namespace zel

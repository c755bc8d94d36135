// The score of the game in progress: every merge adds to it through one sum, held within the
// score's limit; and the bests the game ends with.
#include <algorithm>

#include "game/Limits.h"
#include "game/M_Level.h"
#include "platform/Engine.h"

namespace zel {

void M_Level::addScore(int points) {
    ScoreInt = limits::addHeld(ScoreInt, points, 0, limits::kMaxScore);
}

void M_Level::storeBests() {
    HighScoreInt = std::max(HighScoreInt, ScoreInt);
    FinishBlockAmountBest = std::max(FinishBlockAmountBest, FinishBlockAmount);
    Prefs& prefs = engine().prefs();
    prefs.setInt("HighScore", HighScoreInt);
    prefs.setInt("BestFinishScore", FinishBlockAmountBest);
}

}  // namespace zel

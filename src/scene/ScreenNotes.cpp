/*
 * Keeps the level and result notes current by polling the game manager every frame. The stored
 * best is read once at the start, then compared with the running score. Texts are rebuilt only
 * while their screen's label is visible, and empty handles are skipped.
 */
#include "scene/ScreenNotes.h"

#include "board/ColorScriptable.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/LevelInfo.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace zel {

namespace {

bool shown(const Handle<Text>& t) {
    return t && t->gameObject().activeInHierarchy();
}

void setText(const Handle<Text>& t, const std::string& text) {
    if (t) t->text = text;
}

void showIf(const Handle<GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

std::string endReason(const M_Level& level, bool anyTowerFailed) {
    // A failed tower is tested before the mode, so a level lost that way does not blame the waves.
    if (anyTowerFailed) return "A TOWER OVERFLOWED";
    if (level.LevelSystem) return "THE WAVES RAN OUT";
    return "NO MOVES LEFT";
}

void ScreenNotes::start() {
    // Kept for the whole run, so that a best saved during play cannot hide the new-best notes.
    bestAtStart_ = engine().prefs().getInt("HighScore");
}

void ScreenNotes::update() {
    M_Level* level = M_Level::I;
    if (!level) return;
    if (shown(levelTitle)) {
        setText(levelTitle, "LEVEL " + std::to_string(level->LevelNumber + 1));
        const auto& info = level->levelInfo;
        setText(levelGoal, "MAKE " + std::to_string(info.TargetAmount) +
                               (info.TargetAmount == 1 ? " BLOCK OF" : " BLOCKS OF"));
        setText(goalNumber, std::to_string(info.Target));
        const LevelInfo* table = LevelInfo::I;
        // The play scene fills the colours from number 1, so target 5 uses index 4. A target
        // outside the table leaves the tile's colour alone.
        int picture = info.Target - 1;
        if (goalTile && table && picture >= 0 &&
            picture < static_cast<int>(table->CheckPointBlockImages.size())) {
            goalTile->color = table->CheckPointBlockImages[picture];
            if (goalNumber) goalNumber->color = labelColorOn(goalTile->color, goalNumber->color);
        }
    }
    // A tie does not count: with 500 stored, 501 is the first new best.
    bool newBest = level->ScoreInt > bestAtStart_ && level->ScoreInt > 0;
    if (shown(failReason)) {
        bool towerFailed = false;
        for (Tower* t : scene().findComponents<Tower>()) towerFailed = towerFailed || t->FailColor;
        setText(failReason, endReason(*level, towerFailed));
    }
    showIf(failNewBest, newBest);
    showIf(successNewBest, newBest);
}

}  // namespace zel

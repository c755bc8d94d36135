#include "scene/FirstMoveHint.h"

#include <cmath>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Engine.h"

namespace zel {

namespace {

// How far above a block the fingertip hovers, and how far it bobs.
constexpr float kHover = 0.55f;
constexpr float kBob = 0.12f;
constexpr float kBobsPerSecond = 1.6f;

Tower* towerAt(const M_Input& input, std::size_t i) {
    if (i >= input.TowerList.size() || !input.TowerList[i]) return nullptr;
    return input.TowerList[i]->getComponent<Tower>();
}

int topNumber(Tower& tower) {
    if (tower.Blocks.empty() || !tower.Blocks.back()) return 0;
    const Block* b = tower.Blocks.back()->getComponent<Block>();
    return b ? b->BlockNumber : 0;
}

// The move to show: from a tower onto a neighbour with the same top number, or else from the
// first tower onto the second.
std::pair<Tower*, Tower*> moveToShow(const M_Input& input) {
    std::size_t n = input.TowerList.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            Tower *a = towerAt(input, i), *b = towerAt(input, j);
            if (i == j || !a || !b) continue;
            int top = topNumber(*a);
            if (top != 0 && top == topNumber(*b)) return {a, b};
        }
    return {towerAt(input, 0), towerAt(input, 1)};
}

// Where to drop the held block: on a tower whose top matches it, or else on the origin's
// neighbour.
Tower* dropFor(const M_Input& input) {
    const Block* held = blockOf(input.Block_);
    std::size_t n = input.TowerList.size(), origin = n;
    for (std::size_t i = 0; i < n; ++i)
        if (input.TowerList[i] && input.TowerList[i] == input.Tower_) origin = i;
    for (std::size_t i = 0; i < n; ++i) {
        Tower* t = towerAt(input, i);
        if (i != origin && t && held && topNumber(*t) == held->BlockNumber) return t;
    }
    if (origin == n) return nullptr;
    return towerAt(input, origin + 1 < n ? origin + 1 : origin - 1);
}

// Where the fingertip points over a tower: above its top block, or its foot when empty.
Vec3 pointOver(const Tower& tower) {
    if (!tower.Blocks.empty() && tower.Blocks.back())
        return tower.Blocks.back()->transform().position() + Vec3(0.0f, kHover, 0.0f);
    return tower.transform().position() + Vec3(0.0f, kHover, 0.0f);
}

}  // namespace

void FirstMoveHint::start() {
    done_ = engine().prefs().getInt(kFirstMoveHintKey) == 1;
    if (hand) hand->setActive(false);
}

void FirstMoveHint::finish() {
    done_ = true;
    engine().prefs().setInt(kFirstMoveHintKey, 1);
    if (hand) hand->setActive(false);
}

void FirstMoveHint::update() {
    if (done_ || !hand) return;
    M_Level* level = M_Level::I;
    M_Input* input = M_Input::I;
    if (!level || !input) return;
    // The first merge ends the hint for good (a resumed game with a score has had one).
    if (level->ScoreInt > 0) return finish();
    bool playing = input->isGameStarted && !input->isGameEnded && !input->SkillPart &&
                   engine().time().timeScale() > 0.0f &&
                   !(level->StartScene && level->StartScene->activeInHierarchy());
    bool holding = static_cast<bool>(input->Block_);
    Tower* target = holding ? dropFor(*input) : moveToShow(*input).first;
    if (!playing || !target) {
        hand->setActive(false);
        return;
    }
    Vec3 point = pointOver(*target);
    float bob = kBob * std::sin(static_cast<float>(engine().time().unscaledTime()) *
                                kBobsPerSecond * 6.2831853f);
    hand->transform().setPosition(point + Vec3(0.0f, bob, 0.0f));
    hand->setActive(true);
}

}  // namespace zel

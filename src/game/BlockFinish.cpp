// A block that reaches the target number is finished: it leaves its tower, shows the finish
// pop-up, and flies off the board into the finished-blocks icon, paying coins on the way.
#include "game/BlockFinish.h"

#include <algorithm>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/Limits.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/TweenAnimation.h"
#include "platform/Wiring.h"

namespace zel {

namespace {

// The stages of the finish flight, in seconds; each starts when the one before completes.
constexpr float kFirstPause = 0.2f;
constexpr float kToEntry = 0.3f;
constexpr float kToCentre = 0.2f;
constexpr float kSecondPause = 0.5f;
constexpr float kIntoIcon = 0.5f;
constexpr float kShrunkScale = 0.025f;

// The world point under the finished-blocks icon on the main camera's near clip plane.
Vec3 finishPointFor(const M_Level& level, Vec3 fallback) {
    const Camera* camera = Camera::main();
    if (!camera || !level.FinishBlockTarget) return fallback;
    Vec3 screen = M_Level::screenPositionOf(*level.FinishBlockTarget);
    return camera->screenToWorldPoint(Vec3(screen.x, screen.y, camera->nearClipPlane));
}

// The coins of the flight start where the block shows on screen.
void payFlightCoins(M_Level& level, const Block& block) {
    GameObject* landing = level.coinCounterTarget();
    Transform* layer = level.CheckPointScreens.empty() || !level.CheckPointScreens[0]
                           ? nullptr
                           : level.CheckPointScreens[0]->transform().parent();
    Vec3 start(0.0f);
    if (const Camera* camera = Camera::main()) {
        Vec3 p = camera->worldToScreenPoint(block.transform().position());
        start = Vec3(p.x, p.y, 0.0f);
    }
    if (landing && layer) {
        level.MoneyShowEffect(50, start, *landing, layer->gameObject(), 5);
    } else {
        level.engine().log().warning(
            "no coin counter or coin layer for a finished block; "
            "its 50 coins are paid at once");
        level.MoneyFunc(50);
    }
}

// The block has reached the icon: it is gone, the icon bumps and the game is saved.
void landInIcon(Block& block) {
    block.scene().destroy(block.gameObject());
    if (M_Input::I) M_Input::I->isFinishBlockAnim = false;
    M_Level* level = M_Level::I;
    if (level && level->FinishBlockTarget)
        if (Transform* icon = level->FinishBlockTarget->transform().parent())
            if (auto* animation = icon->gameObject().getComponent<TweenAnimation>())
                animation->restart();
    LevelSaveSystem::requestSave("after a finished block");
    if (level) level->SendFinishEvent();
}

void shrinkIntoIcon(Block& block, Vec3 finishPoint) {
    if (M_Level* level = M_Level::I) payFlightCoins(*level, block);
    Transform& t = block.transform();
    tween::scale(t, Vec3(kShrunkScale), kIntoIcon);
    tween::move(t, finishPoint, kIntoIcon).onComplete([&block] { landInIcon(block); });
}

void flyOff(Block& block, Vec3 entryPoint, Vec3 finishPoint) {
    Transform& t = block.transform();
    tween::move(t, t.position(), kFirstPause).onComplete([&block, &t, entryPoint, finishPoint] {
        tween::move(t, entryPoint, kToEntry).onComplete([&block, &t, finishPoint] {
            Vec3 centre(0.0f, t.position().y, 0.0f);
            tween::move(t, centre, kToCentre).onComplete([&block, &t, finishPoint] {
                tween::move(t, t.position(), kSecondPause).onComplete([&block, finishPoint] {
                    shrinkIntoIcon(block, finishPoint);
                });
            });
        });
    });
}

}  // namespace

void finishBlock(Block& block) {
    // Without a game manager nothing is counted, and the log says so.
    M_Level* level = wired(M_Level::I, "M_Level for a finished block");
    if (level) {
        level->levelInfo.TargetCounter += 1;
        block.startRoutine(level->CheckPointShowLevelSystem());
        level->MaksNumberInGame = block.TargetInt;
    }

    Tower* tower = block.tower();
    Vec3 entryPoint = block.transform().position();
    if (tower) {
        std::erase_if(tower->Blocks, [&block](const Handle<GameObject>& b) {
            return b.get() == &block.gameObject();
        });
        if (tower->EntryPos) entryPoint = tower->EntryPos->transform().position();
    }

    if (level)
        level->FinishBlockAmount =
            limits::addHeld(level->FinishBlockAmount, 1, 0, limits::kMaxFinished);
    if (M_Input::I) M_Input::I->isFinishBlockAnim = true;

    Vec3 finishPoint = level ? finishPointFor(*level, entryPoint) : entryPoint;
    flyOff(block, entryPoint, finishPoint);
}

}  // namespace zel

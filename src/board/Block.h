// One numbered cube of the board: its number, its label and colour, and the small effects
// played on it (merge pulse, merge particles, the grey of a lost game, the finish flight).
#pragma once

#include <memory>

#include "platform/Drawables.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/TweenRef.h"

namespace zel {

class Tower;

class Block : public Component {
  public:
    // Authored and set by the creator.
    int BlockNumber = 0;
    Handle<TextLabel3D> NumberText;
    Handle<GameObject> MeshObject;

    // Run-time state.
    Vec3 bigNumberSize{0.0f};
    std::shared_ptr<Material> objectMat;
    bool FailColor = false;
    bool BlockReachTarget = false;
    int TargetInt = 0;
    // A flight or a merge chain's slide is carrying the block to its slot; waves leave it to
    // them, and it settles into the slot of its place when they end.
    bool InMotion = false;
    // The wave's rise or a settle moving the block into its slot; a lift, a flight or a slide
    // that takes the block over stops it.
    TweenRef restTween;
    // The block is taken over by a lift, a flight or a slide.
    void startCarried();
    // The tower whose block parent holds the block (null while it is lifted or flying free).
    Tower* tower() const;

    void start() override;
    void update() override;

    // Shows the number on the label and colours the block.
    void TextUpdate();
    // The merge pulse of the cube.
    void MergeAnim();
    // Merge particles in the block's colour.
    void MergeEffect();
    // The game is lost: the block turns grey, frame by frame.
    void FailColorAnim() { FailColor = true; }

    // A block that reached the target number is finished, once: the game counts it and flies
    // it off the board (BoardDef::blockFinished).
    void BlockFinishCheck();
    void BlockFinish();

    // What the skills do to a single block (the bomb and the relabel in skills/BlockSkills.cpp,
    // the moves in board/BlockMoves.cpp).
    // Takes the block out of its tower, shrinks it away into the bomb effect and drops the
    // blocks above it by one slot. Started as a routine of the controller, so that it goes on
    // once the block itself is gone.
    Routine BombFunc();
    // Hops and drops the block by MoveLevel slots; delay spaces several blocks out.
    void BombFuncMove(float delay, int MoveLevel);
    // Hops and settles the block into slot MoveLevel of its tower.
    void SkillMergeMove(int MoveLevel);
    // Shows a number given by a skill: the label, and the colour fading to the new one.
    void ShuffleTextUpdate();
    // Stops a hop or fall under way (the block is taken by another move).
    void stopSkillMove();
    bool isSkillMoving() const;
    // The block's own scale, as its template made it.
    Vec3 restScale() const { return restScale_; }

    // The text the label shows for a number (plain or power-of-two mode).
    static std::string labelFor(int number, bool powerOfTwo);

  private:
    // The label for BlockNumber, with the smaller size once a power-of-two label grows long.
    void writeLabel();
    // A hop of 0.3 up from where the block stands, then a fall to localEnd.
    void hopAndFall(Vec3 localEnd, float hopDelay, float fallDelay, float fallSeconds);

    Vec3 restScale_{1.0f};
    // The hop or fall under way, and where it ends.
    TweenRef skillMove_;
    Vec3 skillMoveEnd_{0.0f};
    void keepLabelOnFace(float pulseDepth, float restDepth);

    // The grey fade of a lost game, replaced by a fresh one each frame.
    TweenRef greyTween_;
};

// The block of an object that may be gone: null when it is gone or is not a block.
inline Block* blockOf(const Handle<GameObject>& object) {
    return object ? object->getComponent<Block>() : nullptr;
}

}  // namespace zel

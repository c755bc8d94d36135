// One numbered cube of the board: its number, its label and colour, and the small effects
// played on it (merge pulse, merge particles, the grey of a lost game, the finish flight).
#pragma once

#include <memory>

#include "platform/Drawables.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

namespace zel {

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

    // Finishing a block that reached the target number (game flow).
    void BlockFinishCheck();
    void BlockFinish();

    // The text the label shows for a number (plain or power-of-two mode).
    static std::string labelFor(int number, bool powerOfTwo);

  private:
    void keepLabelOnFace(float pulseDepth, float restDepth);

    // The grey fade of a lost game, replaced by a fresh one each frame.
    TweenRef greyTween_;
};

}  // namespace zel

// What the player is shown when the game refuses a move or a skill: the refused tower or
// button wiggles, a short sound plays, and a word over it says why ("FULL"). The move's own
// rules stay as they are; this only tells. Nothing here draws on the game's random numbers, so
// a refused tap leaves the game to come exactly as it would have been.
#pragma once

#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Ui.h"

namespace zel {

enum class RefusalReason {
    TowerFull,     // a full tower takes no block, not even onto an equal top
    TowerBusy,     // a move, a merge or a skill holds the tower
    TooFewBlocks,  // a bomb or a swap needs two blocks to pick
    TooFewCoins,   // the coins are below the skill's price
};

// A reason's name in the state snapshot and the word the player reads.
struct RefusalText {
    RefusalReason reason;
    const char* key;
    const char* word;
};
const RefusalText& refusalText(RefusalReason reason);

// The sound group every refusal plays.
inline constexpr const char* kRefusalSound = "Refuse";

class RefusalFeedback : public Component {
  public:
    static inline thread_local RefusalFeedback* I = nullptr;

    // Authored: the word's pill (a canvas element anchored at the canvas's bottom left, hidden
    // at rest) and its text.
    Handle<GameObject> word;
    Handle<Text> wordText;
    float wordSeconds = 1.1f;    // how long the word shows (real time: it fades out at its end)
    float wordRise = 50.0f;      // how far it rises meanwhile, in reference units
    float wiggleSeconds = 0.3f;  // the wiggle of what refused
    float towerWiggle = 0.07f;   // in world units
    float buttonWiggle = 16.0f;  // in reference units

    // The refusal shown now: the last one, while its word shows.
    struct Shown {
        RefusalReason reason;
        Handle<GameObject> tower;  // the refusing tower, for a refused block
        std::string button;        // the handler of the refusing buttons, for a skill
    };
    const std::optional<Shown>& shown() const { return shown_; }

    // A tower refused a block: it wiggles, and the word shows over wordAt (world space).
    static void refuseTower(RefusalReason reason, GameObject& tower, Vec3 wordAt);
    // The shown buttons bound to the handler refused: they wiggle, the word shows over them.
    static void refuseButton(RefusalReason reason, const std::string& handler);

    void awake() override;
    void onDestroy() override;
    void update() override;

  private:
    void show(Shown refusal, Vec2 screenPoint);
    // The word's place, size and fade for the time it has shown.
    void applyLook();
    float shownFor_ = 0.0f;
    Vec2 wordBase_{0.0f};  // where the word shows, in reference units from the bottom left
    std::optional<Shown> shown_;
};

// Moves the object to and fro along offset (its local position), dying away over seconds of
// game time. Wiggles add up and each takes away exactly what it added, so the object ends
// where it would be without them, even if something moved it meanwhile.
void wiggle(Transform& target, Vec3 offset, float seconds);

}  // namespace zel

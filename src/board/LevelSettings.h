// The board settings on the level object: creates the row of towers, spaces them, applies an
// optional height override and pulls the camera back for rows wider than three towers.
#pragma once

#include "board/LevelSettingsData.h"
#include "platform/GameObject.h"
#include "platform/Template.h"

namespace zel {

// The start range and tower count are the LevelSettingsData base.
class LevelSettings : public Component, public LevelSettingsData {
  public:
    static inline thread_local LevelSettings* I = nullptr;

    ObjectTemplate TowerPrefab;
    int ManuelTowerHeight = 0;
    float ManuelGapPerTower = 0.0f;

    // Clears I also when the scene goes without telling its components (engine shutdown).
    ~LevelSettings() override;
    void awake() override { I = this; }
    void onDestroy() override {
        if (I == this) I = nullptr;
    }

    void LevelSetter();
    // The tower container: the level object's child at index 1.
    Transform* towerContainer() const;
};

}  // namespace zel

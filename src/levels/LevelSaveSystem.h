// The saved-game system on the level object: builds a new board or rebuilds a saved one, and
// saves the game in progress periodically and whenever asked.
#pragma once

#include <string>
#include <vector>

#include "levels/LevelType.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Template.h"

namespace zel {

class LevelSaveSystem : public Component {
  public:
    static constinit thread_local LevelSaveSystem* I;

    ObjectTemplate BlockPrefab;
    Handle<GameObject> LevelObject;
    float perTime = 5.0f;
    float timeCounter = 0.0f;
    Handle<GameObject> TopGroundBlock;
    Handle<GameObject> BottomGroundBlock;
    std::vector<float> TopBlockSizes;
    std::vector<float> BottomBlockSizes;

    void awake() override { I = this; }
    void onDestroy() override {
        if (I == this) I = nullptr;
    }
    // The autosave check.
    void update() override;

    void LevelSaveFunc();
    void Json_Save(const LevelType& levelType);
    void Json_Load(const std::string& levelName);
    void LevelMakeFunc(const LevelType& levelType);
    void GroundBlockSizeSetter(const LevelType& levelType);

    static std::string fileNameFor(const std::string& levelName) { return levelName + ".json"; }

  private:
    void buildNewBoard();
    // Builds the towers and fills them until the board passes the test of the start number.
    void buildBoard(int startNumber);
};

}  // namespace zel

// The saved-game system on the level object: builds a new board or rebuilds a saved one, and
// saves the game in progress periodically and whenever asked.
//
// A save is taken only while the board is at rest: no block lifted, flying, merging or rising
// with a wave, no lost game and no end screen. A due save waits for that moment. A saved file
// that cannot be used is moved aside (kept, with a warning naming what is wrong) and the game
// starts as if there were none. One that cannot be read at all (its permissions, a disk error,
// not a plain file) is left where it is: the game starts anew and neither saves over it nor
// deletes it. A record past kMaxFileBytes is not written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levels/AutosaveData.h"
#include "levels/LevelType.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Template.h"

namespace zel {

class Tower;
struct SaveDef;

// The autosave period and the ground pieces' widths are the AutosaveData base. What it reads and
// restores of the game in progress comes from the game's SaveDef (levels/SaveDef.h).
class LevelSaveSystem : public Component, public AutosaveData {
  public:
    static inline thread_local LevelSaveSystem* I = nullptr;

    ObjectTemplate BlockPrefab;
    Handle<GameObject> LevelObject;
    float timeCounter = 0.0f;
    Handle<GameObject> TopGroundBlock;
    Handle<GameObject> BottomGroundBlock;
    // The height of the tower template: a saved tower may hold no more (the game never saves a
    // lost board, the only one with a tower over its height).
    int TowerHeight = 0;

    void awake() override { I = this; }
    void onDestroy() override {
        if (I == this) I = nullptr;
    }
    // The autosave check.
    void update() override;

    // Captures the board and the counters and writes them.
    void LevelSaveFunc();
    // Writes a record to its file; false (logged) when it could not be written.
    bool Json_Save(const LevelType& levelType);
    // Resumes the saved game of levelName, or builds a new board when there is none to resume.
    void Json_Load(const std::string& levelName);
    void LevelMakeFunc(const LevelType& levelType);
    void GroundBlockSizeSetter(const LevelType& levelType);

    // Whether the board may be saved at this moment.
    bool saveAllowed() const;
    // Asks for a save at the next moment at which saving is allowed (timeCounter set to 999);
    // without a save system in the scene (a wiring error, reported) nothing is saved.
    static void requestSave(const std::string& after);
    // Saves now if that is allowed (the app quits, closes or is put aside); true if it saved.
    bool saveIfAllowed();
    // Rebuilds the saved game of levelName and marks it started; false, with nothing built,
    // when there is no file or it cannot be used (then it is moved aside).
    bool resumeSavedGame(const std::string& levelName);
    // The board and counters as they stand.
    LevelType captureLevel() const;

    static std::string fileNameFor(const std::string& levelName) { return levelName + ".json"; }
    // A saved game is a few kilobytes; a file past this is not one the game wrote, and the
    // game writes none.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  private:
    void saveNow();
    // The record of a saved file's text, or why it cannot be resumed on this board.
    std::optional<LevelType> readSavedGame(const std::string& text, const SaveDef& def,
                                           std::string& problem);
    void leaveUnreadableSave(const std::string& fileName, const std::string& problem);
    GameObject* levelObjectOrSelf();
    void buildNewBoard();
    // Builds the towers and fills them until the board passes the test of the start number.
    void buildBoard(int startNumber);
    void placeSavedBlocks(Tower& tower, const BlockInfos& info);

    bool tooLargeReported_ = false;
};

}  // namespace zel

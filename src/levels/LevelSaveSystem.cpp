// The saved-game system on the level object: a new board for a new game, the autosave of a game
// in progress, and the rebuilding of a saved game.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "board/Block.h"
#include "board/LevelSettings.h"
#include "board/Tower.h"
#include "levels/LevelSaveSystem.h"
#include "levels/SaveDef.h"
#include "platform/Engine.h"
#include "platform/Wiring.h"

namespace zel {

namespace {

// A board that can never pass its start-number test (towers that start empty, or the
// first-open fill with a start number) is kept after this many fills.
constexpr int kMaxBoardFills = 1000;
// The block numbers a board can hold: from 1 up to the largest whose power of two the game
// can still show.
constexpr int kSmallestBlockNumber = 1;
constexpr int kLargestBlockNumber = 62;
// No tower of the authored data holds more blocks than this.
constexpr std::size_t kMaxBlocksPerTower = 50;
// Blocks stand within a few slots of their tower.
constexpr float kMaxBlockHeight = 1000.0f;
// The counter value through which the game asks for a save at the next allowed moment.
constexpr float kSaveRequested = 999.0f;

std::vector<Tower*> towersOf(Transform* container) {
    std::vector<Tower*> towers;
    if (!container) return towers;
    for (Transform* child : container->children())
        if (auto* tower = child->gameObject().getComponent<Tower>()) towers.push_back(tower);
    return towers;
}

// With a start number the board must hold exactly one block of it; without one (0) it must
// hold a block at all.
bool passesStartNumberTest(const std::vector<Tower*>& towers, int startNumber) {
    bool anyBlock = false;
    int count = 0;
    for (const Tower* tower : towers)
        for (int k = 0; k < tower->blockCount(); ++k) {
            const Block* block = tower->blockAt(k);
            if (!block) continue;
            anyBlock = true;
            if (block->BlockNumber == startNumber) ++count;
        }
    bool found = (startNumber == 0 && anyBlock) || count > 0;
    return found && count < 2;
}

// A block that is part of the board: not on its way out of the scene, and not a finished
// block flying off to its icon.
const Block* standingBlock(Transform& child) {
    GameObject& object = child.gameObject();
    if (object.isDestroyRequested()) return nullptr;
    const Block* block = object.getComponent<Block>();
    return block && !block->BlockReachTarget ? block : nullptr;
}

BlockInfos recordOf(const Tower& tower) {
    BlockInfos info;
    if (!tower.BlockParent) return info;
    for (Transform* child : tower.BlockParent->transform().children())
        if (const Block* block = standingBlock(*child)) {
            info.BlockYPos.push_back(child->localPosition().y);
            info.BlockNumber.push_back(block->BlockNumber);
        }
    info.BlockAmount = static_cast<int>(info.BlockNumber.size());
    return info;
}

std::string where(int tower, const char* field, std::size_t k) {
    return "BlockInfos[" + std::to_string(tower) + "]." + field + "[" + std::to_string(k) + "]";
}

// Why a record cannot be rebuilt on a row of towerCount towers of towerHeight blocks (0: as many
// as the authored data allows), or "" when it can.
std::string problemWith(const LevelType& level, int towerCount, int towerHeight,
                        const SaveDef& def) {
    if (level.TowerAmount < 0 || level.TowerAmount > towerCount)
        return "TowerAmount: " + std::to_string(level.TowerAmount) + " towers, the board has " +
               std::to_string(towerCount);
    if (static_cast<std::size_t>(level.TowerAmount) != level.BlockInfos_.size())
        return "BlockInfos: " + std::to_string(level.BlockInfos_.size()) +
               " towers where TowerAmount says " + std::to_string(level.TowerAmount);
    for (const auto& [field, value, largest] :
         {std::tuple{"ScoreInt", level.ScoreInt, def.maxScore},
          std::tuple{"FinishBlockAmount", level.FinishBlockAmount, def.maxFinishBlockAmount},
          std::tuple{"LevelRemainWaveAmount", level.LevelRemainWaveAmount, def.maxWaves}})
        if (value < 0 || value > largest)
            return std::string(field) + ": " + std::to_string(value) + " is outside 0 to " +
                   std::to_string(largest);
    for (int t = 0; t < level.TowerAmount; ++t) {
        const BlockInfos& info = level.BlockInfos_[t];
        std::size_t most =
            towerHeight > 0 ? static_cast<std::size_t>(towerHeight) : kMaxBlocksPerTower;
        if (info.BlockNumber.size() > most)
            return "BlockInfos[" + std::to_string(t) +
                   "].BlockAmount: " + std::to_string(info.BlockNumber.size()) +
                   " blocks, more than a tower holds (" + std::to_string(most) + ")";
        for (std::size_t k = 0; k < info.BlockNumber.size(); ++k)
            if (info.BlockNumber[k] < kSmallestBlockNumber ||
                info.BlockNumber[k] > kLargestBlockNumber)
                return where(t, "BlockNumber", k) + ": " + std::to_string(info.BlockNumber[k]) +
                       " is not a block number (" + std::to_string(kSmallestBlockNumber) + " to " +
                       std::to_string(kLargestBlockNumber) + ")";
        for (std::size_t k = 0; k < info.BlockYPos.size(); ++k)
            if (!std::isfinite(info.BlockYPos[k]) || std::fabs(info.BlockYPos[k]) > kMaxBlockHeight)
                return where(t, "BlockYPos", k) + ": " + std::to_string(info.BlockYPos[k]) +
                       " is not a height on a tower";
    }
    return "";
}

}  // namespace

void LevelSaveSystem::update() {
    timeCounter += engine().time().deltaTime();
    // A save asked for by setting the counter to 999 is due whatever the period is.
    if (timeCounter >= std::min(perTime, kSaveRequested) && saveAllowed()) saveNow();
}

bool LevelSaveSystem::saveAllowed() const {
    // The game manager hands the save its level object when a game starts or resumes.
    if (!LevelObject) return false;
    const SaveDef* def = filledSaveDef("to tell whether the board is at rest");
    return def && def->boardAtRest();
}

void LevelSaveSystem::requestSave(const std::string& after) {
    if (LevelSaveSystem* save = wired(I, "LevelSaveSystem to save " + after))
        save->timeCounter = 999.0f;
}

bool LevelSaveSystem::saveIfAllowed() {
    if (!saveAllowed()) return false;
    saveNow();
    return true;
}

void LevelSaveSystem::saveNow() {
    // A failed write waits for the next period rather than being retried every frame.
    timeCounter = 0.0f;
    LevelSaveFunc();
}

LevelType LevelSaveSystem::captureLevel() const {
    LevelType level;
    GameObject* levelObject = wired(LevelObject.get(), "LevelSaveSystem.LevelObject");
    if (!levelObject) return level;
    level.LevelName = levelObject->name();
    std::vector<Tower*> towers = towersOf(levelObject->transform().child(1));
    level.TowerAmount = static_cast<int>(towers.size());
    if (const SaveDef* def = filledSaveDef("to save the counters")) def->recordCounters(level);
    level.BlockInfos_.reserve(towers.size());
    for (const Tower* tower : towers) level.BlockInfos_.push_back(recordOf(*tower));
    return level;
}

void LevelSaveSystem::LevelSaveFunc() {
    if (!wired(LevelObject.get(), "LevelSaveSystem.LevelObject")) return;
    // A record without the game's counters would put a score of 0 over the player's.
    const SaveDef* def = filledSaveDef("to save the counters");
    if (!def) return;
    LevelType level = captureLevel();
    if (std::optional<BestScores> bests = def->bestScores()) {
        Prefs& prefs = engine().prefs();
        prefs.setInt("HighScore", bests->HighScore);
        prefs.setInt("BestFinishScore", bests->BestFinishScore);
    }
    if (Json_Save(level)) engine().log().warning("Saved");
}

bool LevelSaveSystem::Json_Save(const LevelType& levelType) {
    std::string fileName = fileNameFor(levelType.LevelName);
    std::string text = toJson(levelType).dump();
    // Held to the limit the reader keeps: a file the game could not resume is not written, and
    // the one on disk stays.
    if (text.size() > kMaxFileBytes) {
        if (!tooLargeReported_)
            engine().log().error("the saved game is " + std::to_string(text.size()) +
                                 " bytes, more than the " + std::to_string(kMaxFileBytes) +
                                 " bytes " + fileName + " may hold: it is not written, and " +
                                 fileName + " stays as it was");
        tooLargeReported_ = true;
        return false;
    }
    tooLargeReported_ = false;
    return engine().files().write(fileName, text);
}

void LevelSaveSystem::Json_Load(const std::string& levelName) {
    if (!resumeSavedGame(levelName)) buildNewBoard();
}

bool LevelSaveSystem::resumeSavedGame(const std::string& levelName) {
    std::string fileName = fileNameFor(levelName);
    Files& files = engine().files();
    FileRead file = files.readFile(fileName, kMaxFileBytes);
    if (file.status == FileRead::Status::Missing) return false;
    if (file.outOfReach()) {
        leaveUnreadableSave(fileName, file.problem);
        return false;
    }
    // Without the game the file is left as it is, for a game that can resume it.
    const SaveDef* def = filledSaveDef("to resume " + fileName);
    if (!def) return false;
    std::string problem = file.problem;
    std::optional<LevelType> level =
        file.ok() ? readSavedGame(file.text, *def, problem) : std::nullopt;
    if (!level) {
        auto aside = files.moveAside(fileName);
        engine().log().warning(fileName + ": " + problem + "; a new game starts and the file " +
                               (aside ? "is kept as " + aside->filename().string()
                                      : std::string("could not be moved aside")));
        return false;
    }
    LevelMakeFunc(*level);
    def->markGameStarted();
    return true;
}

// A saved game that is there but cannot be read is no sign of damage: it stays where it is,
// this run neither writes over it nor deletes it, and a new game starts.
void LevelSaveSystem::leaveUnreadableSave(const std::string& fileName, const std::string& problem) {
    Files& files = engine().files();
    files.leaveAlone(fileName);
    engine().log().warning((files.dataDir() / fileName).string() + ": " + problem +
                           "; it is left as it is, a new game starts, and it is not saved over");
    files.notePlayer("THE SAVED GAME CANNOT BE READ:\nTHIS GAME IS NOT SAVED");
}

std::optional<LevelType> LevelSaveSystem::readSavedGame(const std::string& text, const SaveDef& def,
                                                        std::string& problem) {
    LevelType level;
    try {
        level = levelTypeFromJson(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        // Bad JSON, and numbers too large for a double.
        problem = std::string("not JSON (") + e.what() + ")";
        return std::nullopt;
    } catch (const std::runtime_error& e) {
        problem = e.what();
        return std::nullopt;
    }
    auto* settings = levelObjectOrSelf()->getComponent<LevelSettings>();
    int height =
        settings && settings->ManuelTowerHeight != 0 ? settings->ManuelTowerHeight : TowerHeight;
    problem = problemWith(level, settings ? settings->TowerNumber : 0, height, def);
    if (!problem.empty()) return std::nullopt;
    return level;
}

void LevelSaveSystem::LevelMakeFunc(const LevelType& levelType) {
    auto* settings = levelObjectOrSelf()->getComponent<LevelSettings>();
    if (!settings) {
        engine().log().error(levelObjectOrSelf()->name() +
                             " has no LevelSettings; no board is built");
        return;
    }
    settings->LevelSetter();
    // Every tower the settings create is prepared; towers past the record's count start empty.
    std::vector<Tower*> towers = towersOf(settings->towerContainer());
    for (Tower* tower : towers) tower->TowerSizeSetter();
    GroundBlockSizeSetter(levelType);
    for (std::size_t t = 0; t < towers.size() && t < levelType.BlockInfos_.size(); ++t)
        placeSavedBlocks(*towers[t], levelType.BlockInfos_[t]);
    for (Tower* tower : towers) {
        tower->StartBlockAmount = 0;
        tower->TowerStarter(true, 1);
    }

    if (const SaveDef* def = filledSaveDef("to restore the counters"))
        def->restoreCounters(levelType);
}

// The saved blocks at their saved heights, not snapped to slots; the tower takes them into its
// stack in height order.
void LevelSaveSystem::placeSavedBlocks(Tower& tower, const BlockInfos& info) {
    if (!tower.BlockParent || !BlockPrefab) {
        engine().log().error("Tower " + tower.gameObject().name() +
                             ": no block parent or block template to restore blocks into");
        return;
    }
    Transform& parent = tower.BlockParent->transform();
    for (Transform* child : parent.children()) scene().destroy(child->gameObject());
    std::size_t count = std::min({static_cast<std::size_t>(std::max(info.BlockAmount, 0)),
                                  info.BlockYPos.size(), info.BlockNumber.size()});
    for (std::size_t k = 0; k < count; ++k) {
        GameObject& object = scene().instantiate(BlockPrefab, &parent);
        object.transform().setLocalPosition(Vec3(0.0f, info.BlockYPos[k], 0.0f));
        if (auto* block = object.getComponent<Block>()) {
            block->BlockNumber = info.BlockNumber[k];
            block->TextUpdate();
        }
    }
}

void LevelSaveSystem::GroundBlockSizeSetter(const LevelType& levelType) {
    int j = levelType.TowerAmount - 3;
    if (j < 0 || j > 2) return;
    std::size_t index = static_cast<std::size_t>(j);
    if (TopGroundBlock && index < TopBlockSizes.size())
        TopGroundBlock->transform().setLocalScale(Vec3(TopBlockSizes[index], 1.0f, 1.0f));
    if (BottomGroundBlock && index < BottomBlockSizes.size())
        BottomGroundBlock->transform().setLocalScale(Vec3(BottomBlockSizes[index], 1.0f, 1.3f));
}

GameObject* LevelSaveSystem::levelObjectOrSelf() {
    if (GameObject* levelObject = LevelObject.get()) return levelObject;
    engine().log().error("LevelSaveSystem.LevelObject is not set; the board is built on " +
                         gameObject().name());
    return &gameObject();
}

void LevelSaveSystem::buildNewBoard() {
    const SaveDef* def = filledSaveDef("for the start number");
    buildBoard(def ? def->startNumber() : 0);
}

void LevelSaveSystem::buildBoard(int startNumber) {
    auto* settings = levelObjectOrSelf()->getComponent<LevelSettings>();
    if (!settings) {
        engine().log().error(levelObjectOrSelf()->name() +
                             " has no LevelSettings; no board is built");
        return;
    }
    int firstOpen = engine().prefs().getInt("FirstOpen");

    settings->LevelSetter();
    std::vector<Tower*> towers = towersOf(settings->towerContainer());
    for (int fill = 1;; ++fill) {
        for (Tower* tower : towers) tower->TowerStarter(false, firstOpen);
        if (passesStartNumberTest(towers, startNumber)) return;
        if (fill == kMaxBoardFills) {
            engine().log().warning("no start fill in " + std::to_string(kMaxBoardFills) +
                                   " tries holds exactly one block of the start number " +
                                   std::to_string(startNumber) + "; the last fill is kept");
            return;
        }
    }
}

}  // namespace zel

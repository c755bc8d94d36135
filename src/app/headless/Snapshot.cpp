/*
 * Builds one JSON object describing the running game, for a script to read. stateSnapshot takes
 * the engine's clock, the M_Input and M_Level instances and the scene's components, and small
 * helpers turn each part into JSON. Controller and level values go straight into the top-level
 * object, while towers, screens, labels, refusal and buttons have keys of their own. Parts of the
 * game that are absent give null, false, empty text or missing keys, not an error.
 */
#include "app/headless/Snapshot.h"

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "feedback/M_Settings.h"
#include "feedback/Refusals.h"
#include "game/Labels.h"
#include "game/M_Level.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "scene/StorageNote.h"

namespace zel {

using nlohmann::ordered_json;

namespace {

// An empty handle counts as not shown, so callers can pass fields that the scene has not filled
// in.
bool shown(const Handle<GameObject>& object) {
    return object && object->activeInHierarchy();
}

std::string textOf(const Handle<Text>& text) {
    return text ? text->text : std::string();
}

// The text on the block is reported beside BlockNumber, so a script can compare what the player
// reads with the value the game holds.
std::string labelOf(const Block& block) {
    return block.NumberText ? block.NumberText->text : std::string();
}

ordered_json screenPoint(const Vec3& world) {
    Camera* camera = Camera::main();
    // Without a main camera there is no place on the screen, and the point becomes JSON null.
    // Otherwise only x and y are kept.
    if (!camera) return nullptr;
    Vec3 p = camera->worldToScreenPoint(world);
    return ordered_json::array({p.x, p.y});
}

// Blocks are listed in index order from 0. An index without a block adds no entry.
ordered_json towerJson(Tower& tower) {
    ordered_json blocks = ordered_json::array();
    for (int k = 0; k < tower.blockCount(); ++k) {
        Block* block = tower.blockAt(k);
        if (!block) continue;
        blocks.push_back({{"n", block->BlockNumber},
                          {"y", block->transform().localPosition().y},
                          {"label", labelOf(*block)}});
    }
    // nlohmann's JSON turns a braced list of pairs into an object when the first item of each pair
    // is a string, which is why these nested braces do not become arrays.
    return {{"height", tower.TowerHeight},
            {"task", tower.TowerTask},
            {"fail", tower.FailColor},
            {"x", tower.transform().position().x},
            {"screen", screenPoint(towerTouchPoint(tower))},
            {"blocks", blocks}};
}

// Adds its keys to out, the caller's object. "lifted" is written even when no block is held, as
// null.
ordered_json controllerJson(const M_Input& in, ordered_json& out) {
    ordered_json lifted = nullptr;
    if (Block* block = in.liftedBlock()) {
        // The tower is given by its place in TowerList, and stays -1 when Tower_ is not in the
        // list.
        int origin = -1;
        for (std::size_t i = 0; i < in.TowerList.size(); ++i)
            if (in.TowerList[i] == in.Tower_) origin = static_cast<int>(i);
        // This position is a world position, unlike the y of the blocks in towerJson, which is
        // local.
        Vec3 at = block->transform().position();
        lifted = {
            {"n", block->BlockNumber}, {"tower", origin}, {"x", at.x}, {"y", at.y}, {"z", at.z}};
    }
    out["lifted"] = lifted;
    out["isAvailable"] = in.isAvailable;
    out["isBlockTask"] = in.isBlockTask;
    out["NewSetWait"] = in.NewSetWait;
    out["NewSetAnim"] = in.NewSetAnim;
    out["MergeTime"] = in.MergeTime;
    out["Freeze"] = in.Freeze;
    out["SkillPart"] = in.SkillPart;
    out["isFinishBlockAnim"] = in.isFinishBlockAnim;
    out["isSaveAvailable"] = in.isSaveAvailable;
    out["isGameStarted"] = in.isGameStarted;
    out["isGameEnded"] = in.isGameEnded;
    out["ComboInt"] = in.ComboInt;
    out["TimeCounter"] = in.TimeCounter;
    out["SetTime"] = in.SetTime;
    out["LevelWaveCounter"] = in.LevelWaveCounter;
    return out;
}

// These keys share the top-level object with those of controllerJson, so a new key must differ
// from both sets: assigning to an existing one would replace its value.
void levelJson(const M_Level& lv, ordered_json& out) {
    out["ScoreInt"] = lv.ScoreInt;
    out["HighScoreInt"] = lv.HighScoreInt;
    out["MoneyAmount"] = lv.MoneyAmount;
    out["FinishBlockAmount"] = lv.FinishBlockAmount;
    out["FinishBlockAmountBest"] = lv.FinishBlockAmountBest;
    out["MaksNumberInGame"] = lv.MaksNumberInGame;
    out["MinNumberInGame"] = lv.MinNumberInGame;
    out["CheckPointBools"] = lv.CheckPointBools;
    out["IsFail"] = lv.IsFail;
    out["IsSuccess"] = lv.IsSuccess;
    out["IsScreen"] = lv.IsScreen;
    out["LevelNumber"] = lv.LevelNumber;
}

// The refusal shown now: why, and what refused (a tower by its place in the row, or the
// handler of the refusing buttons); null when none shows.
ordered_json refusalJson(const RefusalFeedback* feedback, const M_Input* input) {
    if (!feedback || !feedback->shown()) return nullptr;
    const RefusalFeedback::Shown& shown = *feedback->shown();
    // Reason and word come from the same refusalText entry. The button and tower keys are added
    // only when the refusal has them, so a reader has to test for their presence.
    ordered_json out = {{"reason", refusalText(shown.reason).key},
                        {"word", refusalText(shown.reason).word}};
    if (!shown.button.empty()) out["button"] = shown.button;
    if (shown.tower) {
        // A -1 says that a tower refused but has no place in the list, or that there is no M_Input
        // to search.
        int index = -1;
        if (input)
            for (std::size_t i = 0; i < input->TowerList.size(); ++i)
                if (input->TowerList[i] == shown.tower) index = static_cast<int>(i);
        out["tower"] = index;
    }
    return out;
}

// Every button a tap at its centre would reach, in drawing order, with that centre in pixels.
ordered_json buttonsJson(const Scene& scene) {
    ordered_json buttons = ordered_json::array();
    for (Button* button : UiEvents::activeButtons(scene)) {
        if (!UiEvents::reachable(scene, *button)) continue;
        Vec2 centre = UiEvents::centreOf(*button);
        // An empty argument is written as null, so a button without one is easy to tell apart.
        buttons.push_back({{"handler", button->handler},
                           {"arg", button->argument.empty() ? ordered_json(nullptr)
                                                            : ordered_json(button->argument)},
                           {"centre", {centre.x, centre.y}}});
    }
    return buttons;
}

}  // namespace

// The script runner uses this function too, for its tower commands, so a change here moves both
// the reported "screen" point and the place where those commands press.
Vec3 towerTouchPoint(const Tower& tower) {
    return tower.touchPoint();
}

// The ordered JSON type keeps keys in the order they are assigned, so the order of the statements
// here is the order of the output.
ordered_json stateSnapshot(Engine& engine) {
    ordered_json out;
    out["time"] = engine.time().time();
    out["frame"] = engine.time().frameCount();
    out["timeScale"] = engine.time().timeScale();
    const M_Level* level = M_Level::I;
    // "endless" is also the answer when there is no M_Level at all.
    out["mode"] = level && level->LevelSystem ? "levels" : "endless";

    ordered_json towers = ordered_json::array();
    const M_Input* input = M_Input::I;
    if (input) {
        // A slot without a tower adds no entry, so a tower's place in this array can be lower than
        // its index in TowerList: with slots A, empty, B, the entry for B is number 1 while its
        // index is 2.
        for (const auto& t : input->TowerList)
            if (t)
                if (auto* tower = t->getComponent<Tower>()) towers.push_back(towerJson(*tower));
    }
    out["towers"] = towers;
    // Without an M_Input or an M_Level, the keys of that part are missing from the output
    // altogether.
    if (input) controllerJson(*input, out);
    if (level) levelJson(*level, out);

    M_Settings* settings = engine.scene().findComponent<M_Settings>();
    ordered_json screens;
    screens["start"] = level && shown(level->StartScene);
    screens["inGameBar"] = level && shown(level->InGameBar);
    screens["fail"] = level && shown(level->FailScreen);
    screens["success"] = level && shown(level->SuccessScreen);
    screens["pause"] = level && shown(level->playScreen);
    // Several screens are folded into one answer: it is true if the level system's checkpoint
    // screen or at least one in CheckPointScreens is shown.
    bool checkpoint = level && shown(level->CheckPointScreenLevelSystem);
    if (level)
        for (const auto& s : level->CheckPointScreens) checkpoint = checkpoint || shown(s);
    screens["checkpoint"] = checkpoint;
    // Either of the two skill bars being shown is enough.
    screens["skillBar"] = level && (shown(level->SkillBar) || shown(level->SkillBarFirst));
    screens["settings"] = settings && shown(settings->SettingsBar);
    const StorageNote* note = engine.scene().findComponent<StorageNote>();
    screens["storageNote"] = note && note->shown();
    out["screens"] = screens;

    ordered_json labels;
    // A label that does not exist is reported as empty text, so each value under "labels" is a
    // string.
    labels["score"] = level ? textOf(level->ScoreText) : "";
    labels["highScore"] = level ? textOf(level->HighScoreText) : "";
    labels["coins"] = level ? textOf(level->MoneyText) : "";
    labels["wave"] = input ? textOf(input->LevelWaveCounterText) : "";
    labels["level"] = level ? textOf(level->LevelText) : "";
    labels["target"] = level ? textOf(level->levelInfo.TargetAmountText) : "";
    labels["finished"] = level ? textOf(level->FinishBlockAmountText) : "";
    labels["storageNote"] = note ? note->text() : "";
    const RefusalFeedback* refusals = RefusalFeedback::I;
    // The word's text is read only while its object is shown, so a refusal that is no longer on
    // the screen is not reported from text left behind.
    labels["refusal"] = refusals && shown(refusals->word) ? textOf(refusals->wordText) : "";
    out["labels"] = labels;
    out["refusal"] = refusalJson(refusals, input);

    std::string saveName = level && level->LevelObject ? level->saveFileName() : "";
    // This gives where the save belongs, not whether the file exists. It is null when there is no
    // name or when pathOf has no path for it.
    auto path = saveName.empty() ? std::nullopt : engine.files().pathOf(saveName);
    out["saveFile"] = path ? ordered_json(path->string()) : ordered_json(nullptr);
    out["buttons"] = buttonsJson(engine.scene());
    return out;
}

}  // namespace zel

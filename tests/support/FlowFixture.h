// The game flow under test: the real play scene (its shipped data optionally changed first),
// with the analytics events recorded, and small helpers to read screens, labels and coins, to
// click the scene's buttons and to put a tower of known blocks beside the board.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "board/Block.h"
#include "board/LevelSettings.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "platform/BoxCollider.h"
#include "scene/PlayScene.h"

namespace zel::test {

class FlowHarness : public Harness {
  public:
    using DataChange = std::function<void(GameData&)>;

    // The data directory of an earlier run may be given, as a restart of the game would.
    explicit FlowHarness(bool levelMode, DataChange change = {}, std::uint32_t seed = 1,
                         std::shared_ptr<TempDir> dir = nullptr)
        : Harness(dir ? std::move(dir) : std::make_shared<TempDir>(), seed),
          events(engine().analytics().record()) {
        auto data = std::make_shared<GameData>(GameData::shipped());
        if (change) change(*data);
        engine().loadScene(
            [levelMode, data](Scene& scene) { buildPlayScene(scene, levelMode, *data); });
    }

    M_Level& level() { return *M_Level::I; }
    M_Input& input() { return *M_Input::I; }

    // Preferences as a returning player has them; set before begin().
    void setPrefs(std::initializer_list<std::pair<const char*, int>> values) {
        for (const auto& [key, value] : values) engine().prefs().setInt(key, value);
    }
    int pref(const std::string& key) { return engine().prefs().getInt(key); }

    // The first frame: the start sequence runs.
    void begin() { frames(1); }

    // Clicks the active button bound to the handler (and argument); false if there is none.
    bool click(const std::string& handler, const std::string& argument = {}) {
        std::vector<Button*> found = UiEvents::findButtons(scene(), handler, argument);
        if (found.empty()) return false;
        return found.back()->click();
    }

    std::vector<AnalyticsEvent> eventsNamed(const std::string& name) const {
        std::vector<AnalyticsEvent> out;
        for (const AnalyticsEvent& e : events.events())
            if (e.name == name) out.push_back(e);
        return out;
    }

    // The towers of the board, left to right.
    std::vector<Tower*> towers() {
        std::vector<Tower*> out;
        if (!level().LevelObject) return out;
        Transform* container = level().LevelObject->transform().child(1);
        for (Transform* t : container->children())
            if (auto* tower = t->gameObject().getComponent<Tower>()) out.push_back(tower);
        return out;
    }

    LevelSettings& levelSettings() { return *level().LevelObject->getComponent<LevelSettings>(); }

    // Coins now flying (created and not yet landed).
    int coinsInFlight() {
        int count = 0;
        for (const auto& object : scene().objects())
            if (object->name() == "Coin" && !object->isDestroyRequested()) ++count;
        return count;
    }

    // A tower of the test's own beside the board, made from the board's tower template: its
    // entry point two units above the given blocks (numbers bottom to top). It is none of the
    // row's towers: without the tag the controller does not list it, and it takes no touches.
    Tower& standAloneTower(Vec3 position, const std::vector<int>& numbers) {
        GameObject& root = scene().instantiate(levelSettings().TowerPrefab);
        root.setName("TestTower");
        root.setTag("Untagged");
        root.transform().setPosition(position);
        if (auto* collider = root.getComponent<BoxCollider>()) collider->setEnabled(false);
        auto& tower = *root.getComponent<Tower>();
        tower.TowerHeight = 7;
        tower.EntryPos->transform().setLocalPosition(
            Vec3(0.0f, static_cast<float>(numbers.size()) + 2.0f, 0.0f));
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            GameObject& block =
                scene().instantiate(tower.BlockPrefab, &tower.BlockParent->transform());
            block.transform().setLocalPosition(Vec3(0.0f, 0.5f + static_cast<float>(i), 0.0f));
            block.getComponent<Block>()->BlockNumber = numbers[i];
            tower.Blocks.push_back(block);
        }
        return tower;
    }

    RecordingSink& events;
};

inline bool shown(const Handle<GameObject>& object) {
    return object && object->activeInHierarchy();
}

inline std::string textOf(const Handle<Text>& label) {
    return label ? label->text : std::string();
}

}  // namespace zel::test

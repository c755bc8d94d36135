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
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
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

    // Coins now flying (created and not yet landed).
    int coinsInFlight() {
        int count = 0;
        for (const auto& object : scene().objects())
            if (object->name() == "Coin" && !object->isDestroyRequested()) ++count;
        return count;
    }

    // A tower of the test's own beside the board: child 0 its column, child 1 the block parent,
    // child 2 the entry point two units above, and blocks of the given numbers bottom to top.
    Tower& standAloneTower(Vec3 position, const std::vector<int>& numbers) {
        GameObject& root = scene().createObject("TestTower");
        root.transform().setPosition(position);
        scene().createObject("Column", &root.transform());
        GameObject& blockParent = scene().createObject("BlockParent", &root.transform());
        GameObject& entry = scene().createObject("EntryPos", &root.transform());
        entry.transform().setLocalPosition(
            Vec3(0.0f, static_cast<float>(numbers.size()) + 2.0f, 0.0f));
        auto& tower = root.addComponent<Tower>();
        tower.TowerHeight = 7;
        tower.BlockParent = blockParent;
        tower.EntryPos = entry;
        const ObjectTemplate& blockTemplate =
            level().LevelObject->getComponent<LevelSaveSystem>()->BlockPrefab;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            GameObject& block = scene().instantiate(blockTemplate, &blockParent.transform());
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

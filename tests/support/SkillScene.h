// The real endless scene with a game started from 10 (coins and the unlock given through the
// preferences, so that the skill bar shows), its board replaced by blocks of known numbers,
// and helpers to buy skills, tap blocks and read the board.
#pragma once

#include <string>
#include <vector>

#include "FlowFixture.h"
#include "platform/Camera.h"
#include "platform/Physics.h"

namespace zel::test {

class SkillScene {
  public:
    explicit SkillScene(std::vector<std::vector<int>> board, int coins = 1000,
                        FlowHarness::DataChange change = {})
        : h(false, std::move(change)) {
        h.setPrefs({{"MoneyAmount", coins + startPrice()},
                    {"StartPointsCheck5", 1},
                    {"StartPointsCheck10", 1},
                    {"FirstOpen", 1}});
        h.begin();
        h.click("PlayButton", "10");
        h.frames(1);
        // No timed wave gets in the way of what a test watches.
        input().SetTime = 1.0e6f;
        setBoard(board);
    }

    M_Input& input() { return h.input(); }
    M_Level& level() { return h.level(); }
    Tower& tower(int i) { return *h.towers().at(i); }

    // Replaces every tower's blocks by new ones of the given numbers, bottom first.
    void setBoard(const std::vector<std::vector<int>>& board) {
        std::vector<Tower*> towers = h.towers();
        const ObjectTemplate& blockTemplate =
            level().LevelObject->getComponent<LevelSaveSystem>()->BlockPrefab;
        for (std::size_t t = 0; t < towers.size(); ++t) {
            Tower& tower = *towers[t];
            for (const Handle<GameObject>& b : tower.Blocks)
                if (b) h.scene().destroy(*b);
            tower.Blocks.clear();
            if (t >= board.size()) continue;
            for (std::size_t i = 0; i < board[t].size(); ++i) {
                GameObject& block =
                    h.scene().instantiate(blockTemplate, &tower.BlockParent->transform());
                block.transform().setLocalPosition(Tower::slotPosition(static_cast<int>(i)));
                block.getComponent<Block>()->BlockNumber = board[t][i];
                tower.Blocks.push_back(block);
            }
        }
        input().NewSetWait = false;
        h.frames(1);
    }

    std::vector<std::vector<int>> board() {
        std::vector<std::vector<int>> out;
        for (Tower* tower : h.towers()) out.push_back(BoardNumbers(*tower));
        return out;
    }
    static std::vector<int> BoardNumbers(const Tower& tower) {
        std::vector<int> out;
        for (int i = 0; i < tower.blockCount(); ++i)
            out.push_back(tower.blockAt(i) ? tower.blockAt(i)->BlockNumber : -1);
        return out;
    }
    // Local heights of tower i's blocks, bottom first.
    std::vector<float> heights(int i) {
        std::vector<float> out;
        for (const Handle<GameObject>& b : tower(i).Blocks)
            out.push_back(b->transform().localPosition().y);
        return out;
    }
    static float slotY(int i) { return Tower::slotPosition(i).y; }
    // Every block under any tower's block parent that is not listed in that tower: a block left
    // standing on no tower.
    int strayBlocks() {
        int stray = 0;
        for (Tower* tower : h.towers())
            for (Transform* child : tower->BlockParent->transform().children()) {
                GameObject& object = child->gameObject();
                if (object.isDestroyRequested()) continue;
                bool listed = false;
                for (const Handle<GameObject>& b : tower->Blocks) listed |= b.get() == &object;
                if (!listed) ++stray;
            }
        return stray;
    }

    bool buy(const std::string& handler) { return h.click(handler); }
    Vec2 screenOf(const Block& block) {
        return Vec2(Camera::main()->worldToScreenPoint(block.transform().position()));
    }
    Vec2 towerScreen(int i) {
        Tower& t = tower(i);
        Vec3 centre = t.transform().position() + Vec3(0.0f, 1.0f, 0.0f);
        if (auto* collider = t.gameObject().getComponent<BoxCollider>())
            centre = t.transform().transformPoint(collider->centre);
        return Vec2(Camera::main()->worldToScreenPoint(centre));
    }
    Block& block(int t, int k) { return *tower(t).blockAt(k); }
    void tapBlock(int t, int k) { h.tap(screenOf(block(t, k))); }
    void tapTower(int t) { h.tap(towerScreen(t)); }
    // A point of the screen above the board where nothing can be hit.
    void tapNowhere() { h.tap(Vec2(40.0f, 40.0f)); }

    void seconds(double s) { h.frames(static_cast<int>(h.engine().framesIn(s))); }
    double now() { return h.engine().time().time(); }

    FlowHarness h;

  private:
    static int startPrice() { return GameData::shipped().game.StartPrices.at(1); }
};

}  // namespace zel::test

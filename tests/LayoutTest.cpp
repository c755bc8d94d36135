// The play scene's layout on every board of the level table and at every screen shape from a
// tall 9:21 phone to a 4:3 landscape tablet, from the camera's projection and the interface's
// rectangles: the top bar stays above the highest point a lifted or flying block reaches, the
// level's goal panel and the combo label cover no tower's blocks, and the combo label lies
// between the score and the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "board/Tower.h"
#include "controller/M_Input.h"
#include "platform/Camera.h"
#include "platform/Ui.h"
#include "support/PlayHarness.h"

namespace zel {
namespace {

const Vec2 kScreens[] = {{540, 960}, {540, 1260}, {1080, 2400}, {768, 1024}, {1280, 960}};
const Vec3 kBlockSize(0.8f, 0.65f, 0.8f);
// Where the game puts a combo label, from the centre of the canvas's top edge.
const Vec3 kComboPosition(0.0f, 550.0f, 0.0f);
// The elements of the top bar.
const char* const kTopBar[] = {"PauseButton", "CoinCounter",    "FinishCounter",
                               "LevelText",   "ScoreText",      "HighScore",
                               "TargetPanel", "SettingsButton", "FinishBlockAmountBest"};

std::string describe(Vec2 screen, const std::string& board) {
    return board + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
           std::to_string(static_cast<int>(screen.y));
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The screen rectangle a block covers with its centre at a world point.
Rect blockOnScreen(const Camera& camera, Vec3 centre) {
    Rect r{Vec2(1e9f), Vec2(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 d((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
               (corner & 4) ? 0.5f : -0.5f);
        Vec3 p = camera.worldToScreenPoint(centre + d * kBlockSize);
        r.min = glm::min(r.min, Vec2(p));
        r.max = glm::max(r.max, Vec2(p));
    }
    return r;
}

// A board in play: the harness, started in its mode on a screen of the given size.
struct Board {
    std::string name;
    bool levelMode;
    int levelNumber;
};

std::vector<Board> everyBoard() {
    std::vector<Board> boards{{.name = "endless", .levelMode = false, .levelNumber = 0}};
    std::set<int> towerCounts;
    const auto& table = GameData::shipped().levelTable;
    for (int i = 0; i < static_cast<int>(table.size()); ++i)
        if (towerCounts.insert(table[i].TowerAmount).second)
            boards.push_back({"level " + std::to_string(i + 1), true, i});
    return boards;
}

class Layout {
  public:
    Layout(const Board& board, Vec2 screen) : h_(board.levelMode) {
        h_.engine().setScreenSize(screen);
        h_.engine().prefs().setInt("LevelNumber", board.levelNumber);
        h_.frames(1);
        h_.script(board.levelMode ? "button PlayButtonForLevelFake\nframes 2\n"
                                  : "button PlayButton 1\nframes 2\n");
    }

    Camera& camera() { return *Camera::main(); }
    std::vector<Tower*> towers() { return h_.scene().findComponents<Tower>(); }

    Rect element(const std::string& name) {
        GameObject* o = h_.scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? screenRect(*o->getComponent<RectTransform>()) : Rect{};
    }
    bool shown(const std::string& name) {
        GameObject* o = h_.scene().find(name);
        return o && o->activeInHierarchy();
    }

    // The lowest edge of what the top bar shows.
    float topBarBottom() {
        float bottom = 1e9f;
        for (const char* name : kTopBar)
            if (shown(name)) bottom = std::min(bottom, element(name).min.y);
        return bottom;
    }

    // The highest screen point of a block held at any tower's entry point: lifted blocks wait
    // there and flights pass through it.
    float highestHeldBlock() {
        float top = -1e9f;
        for (Tower* t : towers())
            top = std::max(top, blockOnScreen(camera(), t->EntryPos->transform().position()).max.y);
        return top;
    }

    // Every place a block of a tower can stand, full height, and its entry point.
    std::vector<Rect> everyBlockPlace() {
        std::vector<Rect> places;
        M_Input& input = *M_Input::I;
        for (Tower* t : towers()) {
            Transform& parent = t->BlockParent->transform();
            for (int slot = 0; slot < t->TowerHeight; ++slot) {
                Vec3 local(0.0f, input.startYpos + input.perYpos * slot, 0.0f);
                places.push_back(blockOnScreen(camera(), parent.transformPoint(local)));
            }
            places.push_back(blockOnScreen(camera(), t->EntryPos->transform().position()));
        }
        return places;
    }

    // A combo label placed as the game places it.
    Rect comboLabel() {
        GameObject& label = h_.scene().instantiate(M_Input::I->ComboEffectPrefab);
        label.transform().setParent(&h_.scene().findWithTag("Canvas")->transform(), true);
        label.transform().setLocalPosition(kComboPosition);
        return screenRect(*label.getComponent<RectTransform>());
    }

  private:
    test::PlayHarness h_;
};

TEST(Layout, TheTopBarStaysAboveEveryHeldBlock) {
    for (const Board& board : everyBoard())
        for (Vec2 screen : kScreens) {
            Layout l(board, screen);
            EXPECT_LT(l.highestHeldBlock(), l.topBarBottom()) << describe(screen, board.name);
        }
}

TEST(Layout, BlocksStayOnScreenAndClearOfTheBottomBar) {
    for (const Board& board : everyBoard())
        for (Vec2 screen : kScreens) {
            Layout l(board, screen);
            float bottomBar = l.element("WaveBar").max.y;
            if (l.shown("LevelWaveCounterText"))
                bottomBar = std::max(bottomBar, l.element("LevelWaveCounterText").max.y);
            for (const Rect& place : l.everyBlockPlace()) {
                EXPECT_GE(place.min.x, 0.0f) << describe(screen, board.name);
                EXPECT_LE(place.max.x, screen.x) << describe(screen, board.name);
                EXPECT_GT(place.min.y, bottomBar) << describe(screen, board.name);
            }
        }
}

TEST(Layout, GoalPanelAndComboLabelLeaveEveryTowerVisible) {
    for (const Board& board : everyBoard())
        for (Vec2 screen : kScreens) {
            Layout l(board, screen);
            Rect combo = l.comboLabel();
            std::vector<Rect> places = l.everyBlockPlace();
            for (const Rect& place : places) {
                EXPECT_FALSE(overlaps(combo, place)) << describe(screen, board.name);
                if (board.levelMode) {
                    EXPECT_FALSE(overlaps(l.element("TargetPanel"), place))
                        << describe(screen, board.name);
                }
            }
            EXPECT_LE(combo.max.y, l.element("HighScore").min.y) << describe(screen, board.name);
            EXPECT_LE(combo.max.y, l.topBarBottom()) << describe(screen, board.name);
        }
}

}  // namespace
}  // namespace zel

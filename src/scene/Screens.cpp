#include "game/M_Level.h"
#include "platform/TweenAnimation.h"
#include "scene/Animations.h"
#include "scene/SceneParts.h"
#include "scene/Style.h"
#include "scene/UiKit.h"

namespace zel {

namespace {

using ui::Place;

const Vec2 kCenter{0.5f, 0.5f};

GameObject& overlay(Scene& scene, GameObject& canvas, const std::string& name) {
    Image& dim = ui::panel(scene, canvas, name, {kCenter, {0, 0}}, style::kOverlay, 0);
    dim.gameObject().getComponent<RectTransform>()->stretch();
    return dim.gameObject();
}

void addPunch(GameObject& object) {
    auto& anim = object.addComponent<TweenAnimation>();
    anim.playOnStart = false;
    anim.steps = {
        scaleStep(Vec3(1.0f), Vec3(1.2f), 0.08f, Ease::OutQuad),
        scaleStep(Vec3(1.2f), Vec3(1.0f), 0.14f, Ease::OutBack, 0.08f),
    };
}

// A start card: a paid start with its price and the cover shown while it is locked.
void startCard(Scene& scene, GameObject& parent, int index, int from, const Handlers& on,
               M_Level& level) {
    float x = index == 0 ? -230.0f : 230.0f;
    Button& card =
        ui::button(scene, parent, "StartFrom" + std::to_string(from),
                   {kCenter, {400, 300}, {x, -430}}, style::kPanelLight, "", 0, "PlayButton",
                   std::to_string(from), [on, from] { on.level()->PlayButton(from); });
    GameObject& c = card.gameObject();
    ui::label(scene, c, "Caption", {kCenter, {380, 70}, {0, 90}}, "START FROM", 44,
              style::kTextDim);
    ui::label(scene, c, "Number", {kCenter, {380, 110}, {0, 10}}, std::to_string(from), 110,
              style::kAccent);
    Image& pill = ui::panel(scene, c, "Price", {kCenter, {220, 70}, {0, -95}},
                            style::rgb(0, 0, 0, 0.25f), 35);
    ui::circle(scene, pill.gameObject(), "CoinIcon", {{0.0f, 0.5f}, {48, 48}, {36, 0}},
               style::kCoin);
    level.StartPricesTexts[index] = ui::label(scene, pill.gameObject(), "PriceText",
                                              {kCenter, {150, 70}, {22, 0}}, "0", 46, style::kText);
    Image& cover = ui::panel(scene, c, "Cover", {kCenter, {400, 300}}, style::kLock, 90);
    ui::label(scene, cover.gameObject(), "Lock", {kCenter, {380, 80}, {0, 40}}, "LOCKED", 50,
              style::kTextDim);
    ui::label(scene, cover.gameObject(), "Hint", {kCenter, {380, 60}, {0, -40}},
              "reach " + std::to_string(from) + " to unlock", 34, style::kTextDim);
    cover.gameObject().setActive(false);
    level.StartButtonsCloseObjects[index] = cover.gameObject();
}

void buildStartScreen(Scene& scene, GameObject& canvas, bool levelMode, const Handlers& on,
                      M_Level& level) {
    GameObject& start = overlay(scene, canvas, "StartScene");
    level.StartScene = start;
    ui::label(scene, start, "Title", {kCenter, {1000, 200}, {0, 560}}, "ZELVORA", 190,
              style::kAccent);
    ui::label(scene, start, "Tagline", {kCenter, {1000, 80}, {0, 430}}, "stack  -  drop  -  merge",
              50, style::kTextDim);
    Image& coins =
        ui::panel(scene, start, "StartCoins", {kCenter, {300, 100}, {0, 250}}, style::kPanel, 50);
    ui::circle(scene, coins.gameObject(), "CoinIcon", {{0.0f, 0.5f}, {70, 70}, {52, 0}},
               style::kCoin);
    level.StartMoneyText = ui::label(scene, coins.gameObject(), "StartMoneyText",
                                     {kCenter, {200, 90}, {30, 0}}, "0", 56, style::kText);
    if (levelMode) {
        ui::button(scene, start, "PlayButton", {kCenter, {560, 190}, {0, -60}}, style::kPlay,
                   "PLAY", 96, "PlayButtonForLevelFake", "",
                   [on] { on.level()->PlayButtonForLevelFake(); });
    } else {
        ui::button(scene, start, "PlayButton", {kCenter, {560, 190}, {0, -60}}, style::kPlay,
                   "PLAY", 96, "PlayButton", "1", [on] { on.level()->PlayButton(1); });
    }
    startCard(scene, start, 0, 5, on, level);
    startCard(scene, start, 1, 10, on, level);
    // Level mode starts from its own start rule: the paid starts belong to endless mode.
    if (levelMode) {
        for (const char* card : {"StartFrom5", "StartFrom10"})
            if (GameObject* o = scene.find(card)) o->setActive(false);
    }
    start.setActive(false);
}

// Score, best, coins and finished blocks of an end screen.
struct EndTexts {
    Handle<Text> score, best, money, finished;
};

EndTexts endPanel(Scene& scene, GameObject& screen, const std::string& title, Color titleColor) {
    Image& panel =
        ui::panel(scene, screen, "Panel", {kCenter, {860, 980}, {0, 80}}, style::kPanel, 60);
    GameObject& p = panel.gameObject();
    ui::label(scene, p, "Title", {kCenter, {820, 140}, {0, 370}}, title, 110, titleColor);
    EndTexts t;
    ui::label(scene, p, "ScoreCaption", {kCenter, {400, 60}, {0, 240}}, "SCORE", 44,
              style::kTextDim);
    t.score = ui::label(scene, p, "Score", {kCenter, {800, 150}, {0, 150}}, "0", 140, style::kText);
    ui::label(scene, p, "BestCaption", {kCenter, {300, 60}, {-120, 40}}, "BEST", 42,
              style::kTextDim);
    t.best = ui::label(scene, p, "Best", {kCenter, {300, 60}, {100, 40}}, "0", 42, style::kAccent);
    Image& coins =
        ui::panel(scene, p, "Coins", {kCenter, {320, 100}, {-170, -90}}, style::kPanelLight, 50);
    addPunch(coins.gameObject());
    ui::circle(scene, coins.gameObject(), "CoinIcon", {{0.0f, 0.5f}, {70, 70}, {52, 0}},
               style::kCoin);
    t.money = ui::label(scene, coins.gameObject(), "Money", {kCenter, {200, 90}, {30, 0}}, "0", 56,
                        style::kText);
    Image& done =
        ui::panel(scene, p, "Finished", {kCenter, {260, 100}, {190, -90}}, style::kPanelLight, 50);
    ui::panel(scene, done.gameObject(), "Icon", {{0.0f, 0.5f}, {64, 64}, {50, 0}}, style::kAccent,
              14);
    t.finished = ui::label(scene, done.gameObject(), "FinishedText", {kCenter, {150, 90}, {30, 0}},
                           "x0", 52, style::kText);
    return t;
}

void buildEndScreens(Scene& scene, GameObject& canvas, const Handlers& on, M_Level& level) {
    GameObject& fail = overlay(scene, canvas, "FailScreen");
    EndTexts f = endPanel(scene, fail, "GAME OVER", style::kDanger);
    level.FailScreen = fail;
    level.FailScoreText = f.score;
    level.FailBestScoreText = f.best;
    level.FailMoneyText = f.money;
    level.FailFinishBlockText = f.finished;
    ui::button(scene, fail, "RestartButton", {kCenter, {560, 170}, {0, -340}}, style::kPlay,
               "RESTART", 80, "restartButton", "", [on] { on.level()->restartButton(); });
    fail.setActive(false);

    GameObject& success = overlay(scene, canvas, "SuccessScreen");
    EndTexts s = endPanel(scene, success, "WELL DONE!", style::kPlay);
    level.SuccessScreen = success;
    level.SuccessScoreText = s.score;
    level.SuccessBestScoreText = s.best;
    level.SuccessMoneyText = s.money;
    level.SuccessFinishBlockText = s.finished;
    ui::button(scene, success, "NextButton", {kCenter, {560, 170}, {0, -340}}, style::kPlay, "NEXT",
               80, "nextButton", "", [on] { on.level()->nextButton(); });
    ui::button(scene, success, "ReplayButton", {kCenter, {360, 110}, {0, -520}}, style::kPanelLight,
               "REPLAY", 52, "restartButton", "", [on] { on.level()->restartButton(); });
    success.setActive(false);
}

// Pop-ups over the board: the checkpoint banners and the finish screen. Coins of their
// rewards fly in this layer.
void buildPopups(Scene& scene, GameObject& canvas, M_Level& level) {
    GameObject& popups = ui::stretched(scene, canvas, "Popups");
    level.CheckPointScreens.clear();
    const int numbers[] = {5, 10, 15};
    const int coins[] = {50, 100, 250};
    for (int i = 0; i < 3; ++i) {
        Image& banner = ui::panel(scene, popups, "CheckPoint" + std::to_string(numbers[i]),
                                  {kCenter, {820, 300}, {0, 250}}, style::kPanelLight, 60);
        ui::label(scene, banner.gameObject(), "Title", {kCenter, {800, 120}, {0, 60}},
                  "REACHED " + std::to_string(numbers[i]) + "!", 100, style::kAccent);
        ui::label(scene, banner.gameObject(), "Reward", {kCenter, {800, 80}, {0, -60}},
                  "+" + std::to_string(coins[i]) + " coins", 60, style::kText);
        banner.gameObject().setActive(false);
        level.CheckPointScreens.push_back(banner.gameObject());
    }
    // Child 1 the picture of the target block, child 2 its number.
    Image& finish = ui::panel(scene, popups, "FinishScreen", {kCenter, {820, 360}, {0, 250}},
                              style::kPanelLight, 60);
    GameObject& f = finish.gameObject();
    ui::label(scene, f, "Title", {kCenter, {800, 100}, {0, 110}}, "BLOCK FINISHED!", 80,
              style::kAccent);
    Image& tile =
        ui::panel(scene, f, "Picture", {kCenter, {150, 150}, {0, -50}}, style::kAccent, 26);
    ui::label(scene, f, "Number", {kCenter, {150, 150}, {0, -50}}, "0", 80, style::kBlockLabel);
    (void)tile;
    f.setActive(false);
    level.CheckPointScreenLevelSystem = f;
}

void buildPause(Scene& scene, GameObject& canvas, const Handlers& on, M_Level& level) {
    GameObject& pause = overlay(scene, canvas, "PauseScreen");
    ui::label(scene, pause, "Title", {kCenter, {800, 160}, {0, 200}}, "PAUSED", 140, style::kText);
    ui::button(scene, pause, "ResumeButton", {kCenter, {560, 180}, {0, -60}}, style::kPlay,
               "RESUME", 84, "PauseButton", "0", [on] { on.level()->PauseButton(false); });
    pause.setActive(false);
    level.playScreen = pause;
}

}  // namespace

void buildScreens(Scene& scene, GameObject& canvas, bool levelMode, const GameData&,
                  const Handlers& on, M_Level& level) {
    level.StartPricesTexts.assign(2, {});
    level.StartButtonsCloseObjects.assign(2, {});
    buildPopups(scene, canvas, level);
    buildEndScreens(scene, canvas, on, level);
    buildStartScreen(scene, canvas, levelMode, on, level);
    buildPause(scene, canvas, on, level);
}

}  // namespace zel

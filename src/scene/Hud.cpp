#include "controller/M_Input.h"
#include "controller/WaveBarColors.h"
#include "feedback/M_Settings.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "scene/Icons.h"
#include "scene/KeyboardControls.h"
#include "scene/SceneParts.h"
#include "scene/Style.h"
#include "scene/UiKit.h"

namespace zel {

namespace {

using ui::Place;

const Vec2 kTopLeft{0.0f, 1.0f};
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kTopRight{1.0f, 1.0f};
const Vec2 kBottom{0.5f, 0.0f};

// How much the coin and finish counters swell when something lands on them.
constexpr float kCounterPunch = 0.18f;

// The top bar keeps to the top of the screen, above the highest point a lifted or flying
// block reaches on any board: a row of counters and buttons, then the score with its best.
void buildTopBar(Scene& scene, GameObject& bar, bool levelMode, const Handlers& on,
                 M_Level& level) {
    const Vec2 leftPivot{0.0f, 0.5f}, rightPivot{1.0f, 0.5f};
    // Pause.
    Button& pause = ui::button(scene, bar, "PauseButton", {kTopLeft, {110, 110}, {85, -85}},
                               style::kPanelLight, "II", 56, on, "PauseButton", "1");
    level.pauseButton = pause.gameObject();

    // Coins: the counter's first child is where flying coins land; the counter punches.
    Image& counter = ui::panel(scene, bar, "CoinCounter",
                               {kTopLeft, {300, 96}, {165, -85}, leftPivot}, style::kPanel, 48);
    ui::addPunch(counter.gameObject(), kCounterPunch);
    ui::coinIcon(scene, counter.gameObject(), {{0.0f, 0.5f}, {70, 70}, {50, 0}});
    Text& money = ui::label(scene, counter.gameObject(), "MoneyText",
                            {{0.0f, 0.5f}, {190, 90}, {100, 0}, leftPivot}, "0", 54, style::kText,
                            Text::Alignment::Left);
    // Whole up to seven digits: the counter grows towards the middle as the coins do.
    ui::keepCompact(money, 7);
    ui::growWithText(money, *counter.gameObject().getComponent<RectTransform>(), 110);
    level.MoneyText = money;

    // Finished blocks: the icon they fly into, inside a counter that punches; its best under it.
    Image& finished = ui::panel(scene, bar, "FinishCounter",
                                {kTopRight, {230, 96}, {-165, -85}, rightPivot}, style::kPanel, 48);
    ui::addPunch(finished.gameObject(), kCounterPunch);
    Image& icon = ui::panel(scene, finished.gameObject(), "FinishBlockTarget",
                            {{0.0f, 0.5f}, {64, 64}, {48, 0}}, style::kAccent, 14);
    level.FinishBlockTarget = icon.gameObject();
    Text& done = ui::label(scene, finished.gameObject(), "FinishBlockAmountText",
                           {{0.0f, 0.5f}, {140, 90}, {92, 0}, leftPivot}, "x0", 50, style::kText,
                           Text::Alignment::Left);
    ui::keepCompact(done, 4);
    ui::growWithText(done, *finished.gameObject().getComponent<RectTransform>(), 112);
    level.FinishBlockAmountText = done;
    ui::captionAndValue(scene, bar, "FinishBlockAmountBest", {kTopRight, {230, 44}, {-280, -160}},
                        30, &level.FinishBlockAmountBestText);

    // Level name and score.
    level.LevelText = ui::label(scene, bar, "LevelText", {kTop, {400, 50}, {0, -150}},
                                levelMode ? "LEVEL 1" : "ENDLESS", 36, style::kTextDim);
    Text& score =
        ui::label(scene, bar, "ScoreText", {kTop, {440, 124}, {0, -228}}, "0", 116, style::kText);
    ui::keepCompact(score, 7);
    level.ScoreText = score;
    ui::captionAndValue(scene, bar, "HighScore", {kTop, {440, 48}, {0, -310}}, 36,
                        &level.HighScoreText);

    // The level's goal, beside the score: a tile of the target block with its number, and how
    // many are left. Clear of every tower, whatever the row.
    Image& goal = ui::panel(scene, bar, "TargetPanel",
                            {kTopLeft, {240, 110}, {30, -240}, leftPivot}, style::kPanel, 40);
    goal.gameObject().setActive(levelMode);
    Image& tile = ui::panel(scene, goal.gameObject(), "BlockImage",
                            {{0.0f, 0.5f}, {84, 84}, {60, 0}}, style::kAccent, 18);
    level.levelInfo.BlockImage = tile;
    level.levelInfo.TargetIntText =
        ui::label(scene, tile.gameObject(), "TargetIntText", {{0.5f, 0.5f}, {84, 84}}, "0", 46,
                  style::kBlockLabel);
    level.levelInfo.TargetAmountText = ui::label(scene, goal.gameObject(), "TargetAmountText",
                                                 {{0.0f, 0.5f}, {120, 90}, {112, 0}, leftPivot},
                                                 "x0", 56, style::kText, Text::Alignment::Left);
}

// The wave bar: child 0 the fill (tagged "fillImage"), child 1 the frozen fill, child 2 the
// companion bar, child 3 the freeze indicator.
void buildWaveBar(Scene& scene, GameObject& bar, bool levelMode, const Handlers& on, M_Input& input,
                  M_Level& level) {
    // The bar's picture, a stack of rows (a wave of new blocks), where the freeze countdown
    // takes its place while it runs.
    ui::waveIcon(scene, bar, {kBottom, {70, 60}, {-460, 320}}, style::kTextDim);
    Image& track =
        ui::panel(scene, bar, "WaveBar", {kBottom, {700, 46}, {-40, 320}}, style::kWaveTrack, 23);
    Image& fill = ui::panel(scene, track.gameObject(), "WaveFill", {{0.5f, 0.5f}, {700, 46}},
                            style::kWaveFill, 23);
    fill.gameObject().setTag("fillImage");
    fill.fillAmount = 0.0f;
    Image& frozen = ui::panel(scene, track.gameObject(), "WaveFillFrozen",
                              {{0.5f, 0.5f}, {700, 46}}, kFreezeColor, 23);
    frozen.gameObject().setActive(false);
    Image& extra = ui::panel(scene, track.gameObject(), "WaveTimeLeft",
                             {{0.5f, 0.0f}, {660, 10}, {0, -22}}, style::kTextDim, 5);
    input.ExtraFillImage = extra;

    GameObject& freezeBar =
        ui::element(scene, track.gameObject(), "FreezeBar", {{0.0f, 0.5f}, {120, 120}, {-70, 0}});
    ui::addPunch(freezeBar, 0.3f);
    level.FreezeBar = freezeBar;
    Image& snow =
        ui::circle(scene, freezeBar, "FreezeImage", {{0.5f, 0.5f}, {96, 96}}, kFreezeColor);
    snow.gameObject().setActive(false);
    input.freezeImage = snow.gameObject();
    input.freezeTimeText = ui::label(scene, snow.gameObject(), "FreezeTimeText",
                                     {{0.5f, 0.5f}, {96, 96}}, "10", 48, style::kBlockLabel);
    ui::label(scene, snow.gameObject(), "FreezeCaption", {{0.5f, 0.0f}, {160, 40}, {0, -22}},
              "FREEZE", 28, kFreezeColor);

    Text& waves = ui::label(scene, bar, "LevelWaveCounterText", {kBottom, {400, 60}, {-40, 385}},
                            "WAVE 0", 44, style::kTextDim);
    input.LevelWaveCounterText = waves;
    // Only level mode counts its waves; endless mode keeps the label but does not show it.
    waves.gameObject().setActive(levelMode);

    Button& next = ui::button(scene, bar, "NewSetButton", {kBottom, {130, 130}, {430, 320}},
                              style::kPlay, "+", 80, on, "NewSetButton");
    ui::addPunch(next.gameObject(), 0.25f);
    input.NewSetButtonObject = next.gameObject();
}

struct SkillSlot {
    const char* name;
    const char* caption;
    const char* handler;
    int price;
    Color color;
};

// One bar of the three skills; its price labels and closed images are handed back in parts.
GameObject& buildSkillBar(Scene& scene, GameObject& parent, const std::string& name,
                          const GameData& data, const Handlers& on, M_Input::SkillBarParts& parts) {
    GameObject& bar = ui::element(scene, parent, name, {kBottom, {960, 210}, {0, 150}});
    const SkillSlot slots[] = {
        {"Bomb", "BOMB", "BombSkillButton", data.controller.BombPrice, style::kDanger},
        {"Change", "SWAP", "ChangeSkillButton", data.controller.ChangePrice,
         style::rgb(76, 201, 240)},
        {"Shuffle", "MIX", "ShuffleSkillButton", data.controller.ShufflePrice,
         style::rgb(199, 125, 255)},
    };
    for (int i = 0; i < 3; ++i) {
        const SkillSlot& s = slots[i];
        Button& b = ui::button(scene, bar, std::string(s.name) + "Button",
                               {{0.5f, 0.5f}, {280, 190}, {-320.0f + 320.0f * i, 0}}, s.color, "",
                               0, on, s.handler);
        GameObject& button = b.gameObject();
        ui::label(scene, button, "Caption", {{0.5f, 0.5f}, {280, 80}, {0, 30}}, s.caption, 64,
                  style::kText);
        Image& pricePill = ui::panel(scene, button, "Price", {{0.5f, 0.5f}, {170, 60}, {0, -50}},
                                     style::rgb(0, 0, 0, 0.25f), 30);
        ui::coinIcon(scene, pricePill.gameObject(), {{0.0f, 0.5f}, {40, 40}, {30, 0}});
        Text& price = ui::label(scene, pricePill.gameObject(), "PriceText",
                                {{0.5f, 0.5f}, {110, 60}, {18, 0}}, std::to_string(s.price), 40,
                                style::kText);
        Image& closed =
            ui::panel(scene, button, "Closed", {{0.5f, 0.5f}, {280, 190}}, style::kLock, 56);
        ui::label(scene, closed.gameObject(), "Lock", {{0.5f, 0.5f}, {280, 80}, {0, 30}}, "LOCKED",
                  44, style::kTextDim);
        if (i == 0) {
            parts.bombPrice = price;
            parts.bombClosed = closed.gameObject();
        } else if (i == 1) {
            parts.changePrice = price;
            parts.changeClosed = closed.gameObject();
        } else {
            parts.shufflePrice = price;
            parts.shuffleClosed = closed.gameObject();
        }
    }
    return bar;
}

// The info panel of a skill: rests hidden at (0, 0) and slides to (0, -500) while its skill
// runs.
GameObject& skillInfo(Scene& scene, GameObject& parent, const std::string& name,
                      const std::string& text) {
    Image& panel =
        ui::panel(scene, parent, name, {{0.5f, 1.0f}, {760, 150}, {0, 0}}, style::kPanelLight, 40);
    ui::label(scene, panel.gameObject(), "InfoText", {{0.5f, 0.5f}, {740, 140}}, text, 48,
              style::kText);
    panel.gameObject().setActive(false);
    return panel.gameObject();
}

}  // namespace

void settingsGear(Scene& scene, GameObject& parent, const Handlers& on) {
    ui::gearButton(scene, parent, "SettingsButton", {kTopRight, {110, 110}, {-85, -85}}, on,
                   "SettingsBarButton");
}

void buildHud(Scene& scene, GameObject& canvas, bool levelMode, const GameData& data,
              const Handlers& on, M_Input& input, M_Level& level, M_Settings&) {
    GameObject& bar = ui::stretched(scene, canvas, "InGameBar");
    level.InGameBar = bar;
    buildTopBar(scene, bar, levelMode, on, level);
    buildWaveBar(scene, bar, levelMode, on, input, level);

    // Both skill bars follow the coins: the controller shows the first through its own fields
    // and the other with them.
    M_Input::SkillBarParts parts;
    GameObject& skills = buildSkillBar(scene, bar, "SkillBar", data, on, parts);
    skills.setActive(false);
    level.SkillBar = skills;
    input.BombPriceText = parts.bombPrice;
    input.BombCloseImage = parts.bombClosed;
    input.ChangePriceText = parts.changePrice;
    input.ChangeCloseImage = parts.changeClosed;
    input.ShufflePriceText = parts.shufflePrice;
    input.ShuffleCloseImage = parts.shuffleClosed;
    M_Input::SkillBarParts firstParts;
    GameObject& first = buildSkillBar(scene, bar, "SkillBarFirst", data, on, firstParts);
    first.setActive(false);
    level.SkillBarFirst = first;
    input.moreSkillBars.push_back(firstParts);

    input.BombInfo = skillInfo(scene, bar, "BombInfo", "Tap two blocks to blow them up");
    input.ChangeInfo = skillInfo(scene, bar, "ChangeInfo", "Tap two blocks to swap them");
    input.ShuffleInfo = skillInfo(scene, bar, "ShuffleInfo", "Shuffling the board");

    settingsGear(scene, bar, on);
}

void buildSettingsPanel(Scene& scene, GameObject& bar, const Handlers& on, M_Settings& settings) {
    // Sized for the rows it shows: the haptic row under the sound row only on a device with
    // haptics.
    bool haptics = Engine::hasCurrent() && Engine::current().haptics().available();
    float rows = haptics ? 320.0f : 190.0f;
    // On a device with a keyboard, what its keys do.
    bool keyboard = Engine::hasCurrent() && Engine::current().input().hasKeyboard();
    float height = rows + (keyboard ? keyboardHelpHeight() : 0.0f);
    Image& panel =
        ui::panel(scene, bar, "SettingsBar", {kTopRight, {420, height}, {-230, -155 - height / 2}},
                  style::kPanel, 40);
    GameObject& p = panel.gameObject();
    settings.SettingsBar = p;

    // A row: caption, a toggle button, and the on and off looks laid over the toggle as
    // children of the row (hiding the row hides all of it).
    auto row = [&](const std::string& name, float y, const std::string& caption,
                   const std::string& handler) -> GameObject& {
        GameObject& r = ui::element(scene, p, name, {{0.5f, 1.0f}, {380, 120}, {0, y}});
        ui::label(scene, r, "Caption", {{0.0f, 0.5f}, {200, 100}, {110, 0}}, caption, 46,
                  style::kText, Text::Alignment::Left);
        ui::button(scene, r, handler, {{1.0f, 0.5f}, {150, 80}, {-85, 0}}, style::kPanelLight, "",
                   0, on, handler);
        return r;
    };
    auto look = [&](GameObject& r, const std::string& name, const std::string& text,
                    Color color) -> GameObject& {
        return ui::label(scene, r, name, {{1.0f, 0.5f}, {150, 80}, {-85, 0}}, text, 44, color)
            .gameObject();
    };
    GameObject& sound = row("SoundRow", -90, "SOUND", "SoundButton");
    settings.SoundOn = look(sound, "SoundOn", "ON", style::kPlay);
    settings.SoundOff = look(sound, "SoundOff", "OFF", style::kDanger);
    GameObject& haptic = row("HapticRow", -220, "HAPTIC", "HapticButton");
    settings.HapticOn = look(haptic, "HapticOn", "ON", style::kPlay);
    settings.HapticOff = look(haptic, "HapticOff", "OFF", style::kDanger);
    if (keyboard) addKeyboardHelp(scene, p, -rows + 10.0f);
    p.setActive(false);
}

}  // namespace zel

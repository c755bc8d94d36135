/*
 * Builds the start, fail, success and pause overlays and the board's pop-ups under one canvas, and
 * stores handles to their live parts in M_Level and ScreenNotes. buildScreens is the entry: it
 * sizes the start-card lists, adds ScreenNotes to the canvas, then runs the group builders. The
 * overlays, the banners and the finish panel are left inactive, so each shows only once something
 * activates it through its handle. Taps go the other way: a button carries a handler name and an
 * argument that are resolved against the Handlers passed in.
 */
#include "game/Checkpoints.h"
#include "game/M_Level.h"
#include "scene/Icons.h"
#include "scene/SceneParts.h"
#include "scene/ScreenNotes.h"
#include "scene/Style.h"
#include "scene/UiKit.h"

namespace zel {

namespace {

using ui::Place;

const Vec2 kCenter{0.5f, 0.5f};

// The panel is placed with zero size because stretch() then fits it to its parent. It comes back
// active; the caller fills it and switches it off afterwards.
GameObject& overlay(Scene& scene, GameObject& canvas, const std::string& name) {
    Image& dim = ui::panel(scene, canvas, name, {kCenter, {0, 0}}, style::kOverlay, 0);
    dim.gameObject().getComponent<RectTransform>()->stretch();
    return dim.gameObject();
}

// A start card: a paid start with its price and the cover shown while it is locked.
void startCard(Scene& scene, GameObject& parent, int index, int from, const Handlers& on,
               M_Level& level) {
    // Index 0 is the left card, and any other index lands on the right one's place.
    float x = index == 0 ? -230.0f : 230.0f;
    // With an empty caption ui::button adds no label, so the card lays out its own texts. A tap
    // runs PlayButton with the start number as its argument, "5" or "10".
    Button& card = ui::button(scene, parent, "StartFrom" + std::to_string(from),
                              {kCenter, {400, 300}, {x, -430}}, style::kPanelLight, "", 0, on,
                              "PlayButton", std::to_string(from));
    GameObject& c = card.gameObject();
    ui::label(scene, c, "Caption", {kCenter, {380, 70}, {0, 90}}, "START FROM", 44,
              style::kTextDim);
    ui::label(scene, c, "Number", {kCenter, {380, 110}, {0, 10}}, std::to_string(from), 110,
              style::kAccent);
    Image& pill = ui::panel(scene, c, "Price", {kCenter, {220, 70}, {0, -95}},
                            style::rgb(0, 0, 0, 0.25f), 35);
    ui::coinIcon(scene, pill.gameObject(), {{0.0f, 0.5f}, {48, 48}, {36, 0}});
    // The index writes straight into the list, so the list must already hold two entries; the same
    // goes for the cover's list below.
    level.StartPricesTexts[index] = ui::label(scene, pill.gameObject(), "PriceText",
                                              {kCenter, {150, 70}, {22, 0}}, "0", 46, style::kText);
    // Created after the card's texts, so it follows them among the card's children. Radius 90
    // matches the card's own corners, which ui::button rounds at 0.3 of the height: 0.3 * 300.
    Image& cover = ui::panel(scene, c, "Cover", {kCenter, {400, 300}}, style::kLock, 90);
    ui::label(scene, cover.gameObject(), "Lock", {kCenter, {380, 80}, {0, 40}}, "LOCKED", 50,
              style::kTextDim);
    ui::label(scene, cover.gameObject(), "Hint", {kCenter, {380, 60}, {0, -40}},
              "reach " + std::to_string(from) + " to unlock", 34, style::kTextDim);
    cover.gameObject().setActive(false);
    level.StartButtonsCloseObjects[index] = cover.gameObject();
}

// Level mode's start screen says which level is next and what it asks for.
void levelGoal(Scene& scene, GameObject& start, ScreenNotes& notes) {
    Image& card =
        ui::panel(scene, start, "LevelGoal", {kCenter, {760, 330}, {0, -380}}, style::kPanel, 60);
    GameObject& c = card.gameObject();
    notes.levelTitle = ui::label(scene, c, "LevelTitle", {kCenter, {700, 110}, {0, 90}}, "LEVEL 1",
                                 96, style::kText);
    // Right-aligned so that the sentence ends beside the tile whatever its length: centred at -80
    // and 480 wide, the label ends at -80 + 240 = 160, and the tile starts at 250 - 55 = 195.
    notes.levelGoal = ui::label(scene, c, "Goal", {kCenter, {480, 80}, {-80, -60}, {0.5f, 0.5f}},
                                "MAKE 1 BLOCK OF", 46, style::kTextDim, Text::Alignment::Right);
    Image& tile =
        ui::panel(scene, c, "GoalTile", {kCenter, {110, 110}, {250, -60}}, style::kAccent, 22);
    notes.goalTile = tile;
    notes.goalNumber = ui::label(scene, tile.gameObject(), "GoalNumber", {kCenter, {110, 110}}, "0",
                                 60, style::kBlockLabel);
}

void buildStartScreen(Scene& scene, GameObject& canvas, bool levelMode, const Handlers& on,
                      M_Level& level, ScreenNotes& notes) {
    GameObject& start = overlay(scene, canvas, "StartScene");
    level.StartScene = start;
    ui::label(scene, start, "Title", {kCenter, {1000, 200}, {0, 560}}, "ZELVORA", 190,
              style::kAccent);
    ui::label(scene, start, "Tagline", {kCenter, {1000, 80}, {0, 430}}, "stack  -  drop  -  merge",
              50, style::kTextDim);
    Image& coins =
        ui::panel(scene, start, "StartCoins", {kCenter, {300, 100}, {0, 250}}, style::kPanel, 50);
    ui::coinIcon(scene, coins.gameObject(), {{0.0f, 0.5f}, {70, 70}, {52, 0}});
    Text& money = ui::label(scene, coins.gameObject(), "StartMoneyText",
                            {{0.0f, 0.5f}, {200, 90}, {100, 0}, {0.0f, 0.5f}}, "0", 56,
                            style::kText, Text::Alignment::Left);
    // Seven digits stay as they are; an eighth shortens the text, so 12345678 becomes 12.3M.
    ui::keepCompact(money, 7);
    // The 120 is the text's left offset of 100 plus 20 units of space after it. Four digits need
    // 120 + 4 * 0.696 * 56, about 276, so the pill keeps its 300; five need about 315 and widen
    // it.
    ui::growWithText(money, *coins.gameObject().getComponent<RectTransform>(), 120);
    level.StartMoneyText = money;
    if (levelMode) levelGoal(scene, start, notes);
    // Both buttons look alike and share a name; only the action differs. Endless mode passes "1"
    // as the start number, while level mode uses a separate handler without an argument.
    if (levelMode) {
        ui::button(scene, start, "PlayButton", {kCenter, {560, 190}, {0, -60}}, style::kPlay,
                   "PLAY", 96, on, "PlayButtonForLevelFake");
    } else {
        ui::button(scene, start, "PlayButton", {kCenter, {560, 190}, {0, -60}}, style::kPlay,
                   "PLAY", 96, on, "PlayButton", "1");
    }
    // Built in both modes, so M_Level's price and cover handles are filled even where the cards
    // stay hidden.
    startCard(scene, start, 0, 5, on, level);
    startCard(scene, start, 1, 10, on, level);
    // Level mode starts from its own start rule: the paid starts belong to endless mode.
    if (levelMode) {
        // The names must match those startCard makes from its start number; a changed number here
        // or there would leave a card lying over the level goal, which takes up the same area.
        for (const char* card : {"StartFrom5", "StartFrom10"})
            if (GameObject* o = scene.find(card)) o->setActive(false);
    }
    settingsGear(scene, start, on);
    start.setActive(false);
}

// Score, best, coins and finished blocks of an end screen, with a line under the title and a
// badge for a new best.
struct EndTexts {
    Handle<Text> score, best, money, finished, subtitle;
    Handle<GameObject> newBest;
};

// Both end screens use this layout, so names such as "Score" and "Panel" occur twice in the scene.
// Callers should reach the parts through the returned handles, not by name.
EndTexts endPanel(Scene& scene, GameObject& screen, const std::string& title, Color titleColor,
                  const std::string& subtitle) {
    Image& panel =
        ui::panel(scene, screen, "Panel", {kCenter, {860, 980}, {0, 80}}, style::kPanel, 60);
    GameObject& p = panel.gameObject();
    ui::label(scene, p, "Title", {kCenter, {820, 140}, {0, 380}}, title, 110, titleColor);
    EndTexts t;
    t.subtitle = ui::label(scene, p, "Reason", {kCenter, {820, 60}, {0, 290}}, subtitle, 42,
                           style::kTextDim);
    ui::label(scene, p, "ScoreCaption", {kCenter, {400, 60}, {0, 200}}, "SCORE", 44,
              style::kTextDim);
    Text& score =
        ui::label(scene, p, "Score", {kCenter, {800, 150}, {0, 110}}, "0", 140, style::kText);
    // Eight digits at size 140 take 8 * 0.696 * 140, about 780 of the 800 units; a ninth would not
    // fit, so 123456789 is shown as 123M.
    ui::keepCompact(score, 8);
    t.score = score;
    ui::captionAndValue(scene, p, "Best", {kCenter, {600, 60}, {0, 10}}, 42, &t.best);
    Image& badge =
        ui::panel(scene, p, "NewBest", {kCenter, {380, 76}, {0, -70}}, style::kAccent, 38);
    ui::label(scene, badge.gameObject(), "Text", {kCenter, {380, 76}}, "NEW BEST!", 46,
              style::kBlockLabel);
    // Off by default, so the screen claims no new best until the badge is switched on through its
    // handle.
    badge.gameObject().setActive(false);
    Image& coins =
        ui::panel(scene, p, "Coins", {kCenter, {320, 100}, {-170, -190}}, style::kPanelLight, 50);
    // Adds the animation without starting it; when played, the pill swells to 1.2 times its size
    // and settles back.
    ui::addPunch(coins.gameObject(), 0.2f);
    ui::coinIcon(scene, coins.gameObject(), {{0.0f, 0.5f}, {70, 70}, {52, 0}});
    Text& money = ui::label(scene, coins.gameObject(), "Money",
                            {{0.0f, 0.5f}, {200, 90}, {100, 0}, {0.0f, 0.5f}}, "0", 56,
                            style::kText, Text::Alignment::Left);
    ui::keepCompact(money, 7);
    ui::growWithText(money, *coins.gameObject().getComponent<RectTransform>(), 120);
    t.money = money;
    Image& done =
        ui::panel(scene, p, "Finished", {kCenter, {260, 100}, {190, -190}}, style::kPanelLight, 50);
    ui::panel(scene, done.gameObject(), "Icon", {{0.0f, 0.5f}, {64, 64}, {50, 0}}, style::kAccent,
              14);
    t.finished = ui::label(scene, done.gameObject(), "FinishedText",
                           {{0.0f, 0.5f}, {150, 90}, {96, 0}, {0.0f, 0.5f}}, "x0", 52, style::kText,
                           Text::Alignment::Left);
    // No keepCompact here, so a long count is met by widening alone: "x1234" needs 110 + 3.429 *
    // 52, about 288, against the authored 260.
    ui::growWithText(*t.finished, *done.gameObject().getComponent<RectTransform>(), 110);
    t.newBest = badge.gameObject();
    return t;
}

void buildEndScreens(Scene& scene, GameObject& canvas, const Handlers& on, M_Level& level,
                     ScreenNotes& notes) {
    GameObject& fail = overlay(scene, canvas, "FailScreen");
    // The score's coins fly under the screen's texts.
    fail.getComponent<RectTransform>()->textsOnTop = true;
    // The subtitle is only the starting text: failReason below keeps a handle to it, so another
    // reason can replace it. The success screen's subtitle is not handed out.
    EndTexts f = endPanel(scene, fail, "GAME OVER", style::kDanger, "A TOWER OVERFLOWED");
    level.FailScreen = fail;
    level.FailScoreText = f.score;
    level.FailBestScoreText = f.best;
    level.FailMoneyText = f.money;
    level.FailFinishBlockText = f.finished;
    notes.failReason = f.subtitle;
    notes.failNewBest = f.newBest;
    // A child of the screen, not of the panel, so its position counts from the screen's centre. It
    // spans -425 to -255 and straddles the panel's lower edge at -410.
    ui::button(scene, fail, "RestartButton", {kCenter, {560, 170}, {0, -340}}, style::kPlay,
               "RESTART", 80, on, "restartButton");
    fail.setActive(false);

    GameObject& success = overlay(scene, canvas, "SuccessScreen");
    EndTexts s = endPanel(scene, success, "WELL DONE!", style::kPlay, "LEVEL COMPLETE");
    level.SuccessScreen = success;
    level.SuccessScoreText = s.score;
    level.SuccessBestScoreText = s.best;
    level.SuccessMoneyText = s.money;
    level.SuccessFinishBlockText = s.finished;
    notes.successNewBest = s.newBest;
    ui::button(scene, success, "NextButton", {kCenter, {560, 170}, {0, -340}}, style::kPlay, "NEXT",
               80, on, "nextButton");
    // Runs the same handler as the fail screen's RESTART button.
    ui::button(scene, success, "ReplayButton", {kCenter, {360, 110}, {0, -520}}, style::kPanelLight,
               "REPLAY", 52, on, "restartButton");
    success.setActive(false);
}

// Pop-ups over the board: the checkpoint banners and the finish screen. Coins of their
// rewards fly in this layer.
void buildPopups(Scene& scene, GameObject& canvas, M_Level& level) {
    GameObject& popups = ui::stretched(scene, canvas, "Popups");
    // The rewards' coins fly under the banners' texts.
    popups.getComponent<RectTransform>()->textsOnTop = true;
    // Emptied first so that entry i belongs to kCheckpoints[i] even if the list held something
    // before.
    level.CheckPointScreens.clear();
    for (const Checkpoint& checkpoint : kCheckpoints) {
        Image& banner = ui::panel(scene, popups, "CheckPoint" + std::to_string(checkpoint.number),
                                  {kCenter, {820, 300}, {0, 250}}, style::kPanelLight, 60);
        ui::label(scene, banner.gameObject(), "Title", {kCenter, {800, 120}, {0, 60}},
                  "REACHED " + std::to_string(checkpoint.number) + "!", 100, style::kAccent);
        ui::label(scene, banner.gameObject(), "Reward", {kCenter, {800, 80}, {0, -60}},
                  "+" + std::to_string(checkpoint.coins) + " coins", 60, style::kText);
        banner.gameObject().setActive(false);
        level.CheckPointScreens.push_back(banner.gameObject());
    }
    // Child 1 the picture of the target block, child 2 its number. Below the banners: a block
    // finished at 15 shows both at once, and neither may hide the other.
    Image& finish = ui::panel(scene, popups, "FinishScreen", {kCenter, {820, 360}, {0, -100}},
                              style::kPanelLight, 60);
    // The banners reach down to 250 - 150 = 100 and this panel up to -100 + 180 = 80, which leaves
    // 20 units between them.
    GameObject& f = finish.gameObject();
    // The title has to be created first: it takes child index 0 and so puts the picture at 1 and
    // the number at 2.
    ui::label(scene, f, "Title", {kCenter, {800, 100}, {0, 110}}, "BLOCK FINISHED!", 80,
              style::kAccent);
    Image& tile =
        ui::panel(scene, f, "Picture", {kCenter, {150, 150}, {0, -50}}, style::kAccent, 26);
    // A sibling of the picture, laid over it at the same place and size; nesting it in the tile
    // would take away its index.
    ui::label(scene, f, "Number", {kCenter, {150, 150}, {0, -50}}, "0", 80, style::kBlockLabel);
    (void)tile;
    f.setActive(false);
    level.CheckPointScreenLevelSystem = f;
}

void buildPause(Scene& scene, GameObject& canvas, const Handlers& on, M_Level& level) {
    GameObject& pause = overlay(scene, canvas, "PauseScreen");
    ui::label(scene, pause, "Title", {kCenter, {800, 160}, {0, 200}}, "PAUSED", 140, style::kText);
    // Resuming goes through the PauseButton handler with the argument "0".
    ui::button(scene, pause, "ResumeButton", {kCenter, {560, 180}, {0, -60}}, style::kPlay,
               "RESUME", 84, on, "PauseButton", "0");
    pause.setActive(false);
    // Despite its name, playScreen holds the pause overlay.
    level.playScreen = pause;
}

}  // namespace

void buildScreens(Scene& scene, GameObject& canvas, bool levelMode, const GameData&,
                  const Handlers& on, M_Level& level) {
    // Must come before buildStartScreen, because startCard assigns by index and does not grow the
    // lists.
    level.StartPricesTexts.assign(2, {});
    level.StartButtonsCloseObjects.assign(2, {});
    // Lives on the canvas rather than on a screen, since the screens are switched off. The
    // builders below fill in its handles.
    auto& notes = canvas.addComponent<ScreenNotes>();
    buildPopups(scene, canvas, level);
    buildEndScreens(scene, canvas, on, level, notes);
    buildStartScreen(scene, canvas, levelMode, on, level, notes);
    buildPause(scene, canvas, on, level);
}

}  // namespace zel

#include "RandomPlay.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "app/headless/ScriptRunner.h"
#include "app/headless/Snapshot.h"
#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "levels/LevelType.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "scene/PlayScene.h"

namespace zel::test {

namespace {

// How long the board must have been still before it counts as quiet, and how long a block may
// be off every tower (a merge's partner, a finished block's flight) before it counts as lost.
constexpr double kQuietSeconds = 1.2;
constexpr double kOffBoardSeconds = 3.0;
// A wave is placed within half a second; its flag set much longer than that is stuck.
constexpr double kWaveRoutineSeconds = 1.5;
// The highest block number the game may show in a tower.
constexpr int kHighestNumber = 15;
constexpr float kMoved = 1e-4f;
// How long saving must have been allowed before a missing save counts, and how late a save may
// be: a few physics steps and frames.
constexpr double kSaveSlack = 0.1;
constexpr std::size_t kMaxFindings = 50;

// Checks at every physics step of the scene it is in; it outlives scene reloads.
class InvariantProbe : public Component {
  public:
    InvariantChecker* checker = nullptr;
    void fixedUpdate() override {
        if (checker) checker->check(engine());
    }
};

std::vector<Tower*> towersOf(const M_Input& input) {
    std::vector<Tower*> out;
    for (const auto& t : input.TowerList)
        if (t)
            if (auto* tower = t->getComponent<Tower>()) out.push_back(tower);
    return out;
}

// Every block object of the scene that is not on its way out (the thrown block of a lost game
// counts as on its tower).
std::vector<const GameObject*> liveBlocks(const Scene& scene) {
    std::vector<const GameObject*> out;
    for (const auto& object : scene.objects())
        if (!object->isDestroyRequested() && object->getComponent<Block>())
            out.push_back(object.get());
    return out;
}

std::string name(const GameObject* block) {
    const Block* b = block ? block->getComponent<Block>() : nullptr;
    return b ? "block " + std::to_string(b->BlockNumber) : std::string("a block");
}

}  // namespace

void InvariantChecker::attach(Engine& engine) {
    // A new engine has a log of its own.
    logEngine_ = &engine;
    logLinesSeen_ = 0;
    GameObject& object = engine.scene().createObject("InvariantProbe");
    object.keepAcrossReloads();
    object.addComponent<InvariantProbe>().checker = this;
}

void InvariantChecker::report(Engine& engine, const std::string& what) {
    if (findings_.size() >= kMaxFindings) return;
    findings_.push_back({engine.time().fixedStepCount(), command_, what});
}

void InvariantChecker::check(Engine& engine) {
    checkAlways(engine);
    checkQuiet(engine);
    checkAutosave(engine);
}

// The start sequence of a new game manager has run once its level object is there: a game
// after an ended one starts afresh, and every game starts with the stored bests.
void InvariantChecker::checkNewGameManager(Engine& engine, M_Level& level) {
    if (managerChecked_ || !level.LevelObject) return;
    managerChecked_ = true;
    if (previousEnded_ && (level.ScoreInt != 0 || level.FinishBlockAmount != 0))
        report(engine, "the game after an ended one came back with a score of " +
                           std::to_string(level.ScoreInt) + " and " +
                           std::to_string(level.FinishBlockAmount) + " finished");
    const Prefs& prefs = engine.prefs();
    if (level.HighScoreInt != prefs.getInt("HighScore") ||
        level.FinishBlockAmountBest != prefs.getInt("BestFinishScore"))
        report(engine, "a new game shows the bests " + std::to_string(level.HighScoreInt) +
                           " and " + std::to_string(level.FinishBlockAmountBest) +
                           ", the stored ones are " + std::to_string(prefs.getInt("HighScore")) +
                           " and " + std::to_string(prefs.getInt("BestFinishScore")));
}

// A game that has ended is gone from the data folder, and its bests are stored.
void InvariantChecker::checkEndedGame(Engine& engine, M_Level& level) {
    if (engine.files().exists(level.saveFileName()))
        report(engine,
               "the game has ended and its saved game " + level.saveFileName() + " is still there");
    const Prefs& prefs = engine.prefs();
    if (prefs.getInt("HighScore") < level.HighScoreInt ||
        prefs.getInt("BestFinishScore") < level.FinishBlockAmountBest)
        report(engine, "the game has ended with the bests " + std::to_string(level.HighScoreInt) +
                           " and " + std::to_string(level.FinishBlockAmountBest) +
                           ", the stored ones are " + std::to_string(prefs.getInt("HighScore")) +
                           " and " + std::to_string(prefs.getInt("BestFinishScore")));
}

// While the board of a running game may be saved, the last save is never older than the
// autosave's period (and a little).
void InvariantChecker::checkAutosave(Engine& engine) {
    double now = engine.time().time();
    const auto& lines = engine.log().lines();
    if (logEngine_ != &engine || logLinesSeen_ > lines.size()) {
        logEngine_ = &engine;
        logLinesSeen_ = 0;
    }
    for (; logLinesSeen_ < lines.size(); ++logLinesSeen_)
        if (lines[logLinesSeen_].text == "Saved") lastSave_ = now;

    const M_Level* level = M_Level::I;
    const M_Input* input = M_Input::I;
    const LevelSaveSystem* save = LevelSaveSystem::I;
    // A game that does not own its data folder saves into its own view of it, silently: its
    // save shows as the autosave's counter starting again.
    if (save && !engine.files().storing() && save->timeCounter < lastCounter_) lastSave_ = now;
    lastCounter_ = save ? save->timeCounter : 0.0f;
    bool running = level && input && input->isGameStarted && !input->isGameEnded && !ended_;
    if (!running || !save || !save->saveAllowed()) {
        saveAllowedSince_ = -1.0;
        return;
    }
    if (saveAllowedSince_ < 0.0) saveAllowedSince_ = now;
    if (now - saveAllowedSince_ < kSaveSlack || saveLateReported_) return;
    if (now - lastSave_ > save->perTime + kSaveSlack) {
        saveLateReported_ = true;
        report(engine,
               "the game in progress was not saved within one save period: the last save "
               "was " +
                   std::to_string(now - lastSave_) + " s ago, the period is " +
                   std::to_string(save->perTime) + " s");
    }
}

void InvariantChecker::checkReopened(Engine& engine, std::optional<int> savedScore) {
    const M_Level* level = M_Level::I;
    const M_Input* input = M_Input::I;
    if (!level || !input) return;
    // In level mode a new level stands behind its start screen, started and at a score of 0.
    bool resumed = input->isGameStarted && (level->ScoreInt != 0 || !level->LevelSystem);
    if (savedScore && !input->isGameStarted)
        report(engine, "the saved game was not resumed when the program opened again");
    if (savedScore && input->isGameStarted && level->ScoreInt != *savedScore)
        report(engine, "the resumed game's score is " + std::to_string(level->ScoreInt) +
                           ", the saved one " + std::to_string(*savedScore));
    if (!savedScore && resumed)
        report(engine, "a game came back when the program opened again, with nothing saved");
}

void InvariantChecker::checkAlways(Engine& engine) {
    M_Level* level = M_Level::I;
    M_Input* input = M_Input::I;
    if (!level || !input) return;

    // A new game manager is a new game: its score starts afresh.
    if (game_.get() != level) {
        game_ = level;
        previousEnded_ = ended_;
        managerChecked_ = false;
        started_ = false;
        ended_ = false;
        liveBlocks_ = -1;
        positions_.clear();
        offBoardSince_.clear();
        stillSince_ = engine.time().time();
        waveRoutineSince_ = -1.0;
    }
    checkNewGameManager(engine, *level);
    if (!input->isGameStarted) {
        liveBlocks_ = -1;
        return;
    }
    if (!started_) {
        started_ = true;
        ++gamesStarted_;
        score_ = level->ScoreInt;
        // A new board is saved at once, a resumed one a period after it is rebuilt.
        lastSave_ = engine.time().time();
        saveLateReported_ = false;
    }
    if (input->isGameEnded && !ended_) {
        ended_ = true;
        ++gamesEnded_;
        checkEndedGame(engine, *level);
    }

    if (level->ScoreInt < score_)
        report(engine, "the score fell from " + std::to_string(score_) + " to " +
                           std::to_string(level->ScoreInt));
    score_ = level->ScoreInt;
    if (level->MoneyAmount < 0 || engine.prefs().getInt("MoneyAmount") < 0)
        report(engine, "coins below zero: " + std::to_string(level->MoneyAmount));
    if (!std::isfinite(input->TimeCounter) || input->TimeCounter < 0.0f)
        report(engine, "wave timer " + std::to_string(input->TimeCounter));
    if (input->ComboInt < 1) report(engine, "ComboInt " + std::to_string(input->ComboInt));
    if (level->MaksNumberInGame < 0 || level->MaksNumberInGame > kHighestNumber ||
        level->MinNumberInGame < 0 || level->MinNumberInGame > level->MaksNumberInGame)
        report(engine, "highest and lowest numbers " + std::to_string(level->MaksNumberInGame) +
                           " and " + std::to_string(level->MinNumberInGame));

    // Where each block is: on one tower, or lifted.
    std::set<const GameObject*> placed;
    int t = 0;
    for (Tower* tower : towersOf(*input)) {
        bool thrown = tower->FailColor && tower->blockCount() == tower->TowerHeight + 1;
        if (tower->blockCount() > tower->TowerHeight && !thrown)
            report(engine, "tower " + std::to_string(t) + " holds " +
                               std::to_string(tower->blockCount()) + " blocks, its height is " +
                               std::to_string(tower->TowerHeight));
        for (int i = 0; i < tower->blockCount(); ++i) {
            const GameObject* block = tower->Blocks[static_cast<std::size_t>(i)].get();
            if (!block) {
                report(engine,
                       "tower " + std::to_string(t) + " has a gone block at " + std::to_string(i));
                continue;
            }
            if (!placed.insert(block).second)
                report(engine, name(block) + " is in two places (tower " + std::to_string(t) + ")");
            int n = block->getComponent<Block>() ? block->getComponent<Block>()->BlockNumber : 0;
            if (n < 1 || n > kHighestNumber)
                report(engine, "tower " + std::to_string(t) + " holds a block numbered " +
                                   std::to_string(n));
        }
        ++t;
    }
    if (const GameObject* lifted = input->Block_.get())
        if (!placed.insert(lifted).second) report(engine, "the lifted block is also on a tower");

    // Blocks off the board leave the scene soon; new blocks come only with a wave.
    double now = engine.time().time();
    std::vector<const GameObject*> live = liveBlocks(engine.scene());
    std::map<const GameObject*, double> offBoard;
    for (const GameObject* block : live) {
        if (placed.count(block)) continue;
        auto since = offBoardSince_.find(block);
        double from = since == offBoardSince_.end() ? now : since->second;
        offBoard[block] = from;
        if (now - from > kOffBoardSeconds && now - from <= kOffBoardSeconds + 0.021)
            report(engine, name(block) + " left the board without leaving the scene");
    }
    offBoardSince_ = std::move(offBoard);
    bool wave = input->NewSetAnim;
    if (liveBlocks_ >= 0 && static_cast<int>(live.size()) > liveBlocks_ && !wave && !waveRecently_)
        report(engine, "blocks appeared outside a wave: " + std::to_string(liveBlocks_) + " to " +
                           std::to_string(live.size()));
    liveBlocks_ = static_cast<int>(live.size());
    waveRecently_ = wave;
}

bool InvariantChecker::boardMoved(Engine& engine) {
    bool moved = false;
    std::map<const GameObject*, Vec3> now;
    for (const GameObject* block : liveBlocks(engine.scene())) {
        Vec3 p = block->transform().position();
        now[block] = p;
        auto before = positions_.find(block);
        if (before == positions_.end() || glm::length(before->second - p) > kMoved) moved = true;
    }
    if (now.size() != positions_.size()) moved = true;
    positions_ = std::move(now);
    return moved;
}

void InvariantChecker::checkQuiet(Engine& engine) {
    M_Level* level = M_Level::I;
    M_Input* input = M_Input::I;
    if (!level || !input) return;
    double now = engine.time().time();
    bool running = input->isGameStarted && !input->isGameEnded && !level->IsFail &&
                   !level->IsSuccess && engine.time().timeScale() > 0.0f;

    if (input->NewSetAnim) {
        if (waveRoutineSince_ < 0.0) waveRoutineSince_ = now;
        if (running && now - waveRoutineSince_ > kWaveRoutineSeconds &&
            now - waveRoutineSince_ <= kWaveRoutineSeconds + 0.021)
            report(engine,
                   "a wave has been placed for over " + std::to_string(kWaveRoutineSeconds) + " s");
    } else {
        waveRoutineSince_ = -1.0;
    }

    bool still = !boardMoved(engine) && !input->Block_ && !engine.input().getMouseButton(0) &&
                 engine.input().touchCount() == 0;
    if (!running || !still) {
        stillSince_ = now;
        return;
    }
    if (now - stillSince_ < kQuietSeconds) return;
    ++quietChecks_;

    int t = 0;
    for (Tower* tower : towersOf(*input)) {
        if (tower->TowerTask) report(engine, "tower " + std::to_string(t) + " left reserved");
        for (int i = 0; i < tower->blockCount(); ++i) {
            const Block* block = tower->blockAt(i);
            float y = block ? block->transform().localPosition().y : 0.0f;
            if (block && std::abs(y - Tower::slotPosition(i).y) > 1e-3f)
                report(engine, "tower " + std::to_string(t) + " rests with block " +
                                   std::to_string(i) + " at height " + std::to_string(y) +
                                   " off its slot");
        }
        for (int i = 1; i < tower->blockCount(); ++i) {
            const Block* below = tower->blockAt(i - 1);
            const Block* above = tower->blockAt(i);
            if (below && above && below->BlockNumber == above->BlockNumber)
                report(engine, "tower " + std::to_string(t) + " rests with two " +
                                   std::to_string(above->BlockNumber) + "s on each other");
        }
        ++t;
    }
    const std::pair<const char*, bool> flags[] = {
        {"isBlockTask", input->isBlockTask},
        {"MergeTime", input->MergeTime},
        {"isFinishBlockAnim", input->isFinishBlockAnim},
        {"SkillPart", input->SkillPart},
        {"isSavedInput", input->isSavedInput},
        {"not isAvailable", !input->isAvailable},
        {"ComboInt above 1", input->ComboInt != 1},
        {"NewSetWait with nothing in its way", input->NewSetWait && !input->Freeze},
    };
    for (const auto& [flag, set] : flags)
        if (set) report(engine, std::string(flag) + " left set on a quiet board");
    // One report per quiet spell.
    stillSince_ = now + 1e9;
}

std::string RandomPlayReport::script() const {
    std::string out;
    for (const std::string& c : commands) out += c + '\n';
    return out;
}

std::string RandomPlayReport::describe() const {
    std::ostringstream out;
    for (const Finding& f : findings) {
        out << "step " << f.physicsStep << ", command " << f.command;
        if (f.command >= 0 && f.command < static_cast<int>(commands.size()))
            out << " (" << commands[static_cast<std::size_t>(f.command)] << ")";
        out << ": " << f.what << '\n';
    }
    return out.str();
}

namespace {

// Every handler a button of the scene is bound to, with the arguments they take.
const std::vector<std::string> kButtons = {
    "PlayButton 1",      "PlayButton 5",    "PlayButton 10",     "PlayButtonForLevelFake",
    "nextButton",        "restartButton",   "PauseButton 1",     "PauseButton 0",
    "NewSetButton",      "BombSkillButton", "ChangeSkillButton", "ShuffleSkillButton",
    "SettingsBarButton", "SoundButton",     "HapticButton",
};

class Driver {
  public:
    Driver(Engine& engine, std::uint32_t seed, bool reopens)
        : engine_(&engine), rng_(seed), reopens_(reopens) {}
    // The program was opened again: its new engine.
    void drive(Engine& engine) { engine_ = &engine; }

    // The next command lines to play.
    std::vector<std::string> next() {
        nlohmann::json state = nlohmann::json::parse(stateSnapshot(*engine_).dump());
        const auto& screens = state["screens"];
        bool screen = screens["start"].get<bool>() || screens["fail"].get<bool>() ||
                      screens["success"].get<bool>() || screens["pause"].get<bool>();
        // Screens wait for a button: press one of those shown most of the time.
        if (screen && chance(0.8)) return tapListedButton(state);

        int towers = static_cast<int>(state["towers"].size());
        int pick = uniform(0, 99);
        if (pick < 28) return {"tap-tower " + std::to_string(towerIndex(towers))};
        if (pick < 33) return tapBlock(state);
        if (pick < 41) return drag(towers);
        if (pick < 45) return rawPointer();
        if (pick < 50) return {fingerTap(state)};
        if (pick < 58) return {"frames " + std::to_string(uniform(1, 40))};
        if (pick < 65) return {"wait " + std::to_string(uniform(2, 25) / 10.0)};
        // The wave button keeps games short.
        if (pick < 88) return {"button NewSetButton"};
        if (pick < 91)
            return {"button " + kButtons[static_cast<std::size_t>(
                                    uniform(0, static_cast<int>(kButtons.size()) - 1))]};
        if (pick < 96) return tapListedButton(state);
        if (pick < 98) return {"focus-lost"};
        if (pick < 99) return {reopens_ ? "#reopen" : "state"};
        return {"state"};
    }

  private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float uniformFloat(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // Mostly a tower of the board, now and then one that is not there.
    int towerIndex(int towers) {
        if (towers == 0 || chance(0.03)) return uniform(-1, towers + 1);
        return uniform(0, towers - 1);
    }

    Vec2 randomPoint() {
        Vec2 size = engine_->screenSize();
        return {uniformFloat(0.0f, size.x), uniformFloat(0.0f, size.y)};
    }

    static std::string point(Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }

    std::vector<std::string> tapBlock(const nlohmann::json& state) {
        int towers = static_cast<int>(state["towers"].size());
        int t = towerIndex(towers);
        int count =
            t >= 0 && t < towers ? static_cast<int>(state["towers"][t]["blocks"].size()) : 1;
        return {"tap-block " + std::to_string(t) + " " + std::to_string(uniform(0, count))};
    }

    std::vector<std::string> drag(int towers) {
        std::vector<std::string> lines = {"press-tower " + std::to_string(towerIndex(towers))};
        int moves = uniform(1, 3);
        for (int i = 0; i < moves; ++i) {
            lines.push_back("frames " + std::to_string(uniform(1, 12)));
            lines.push_back("move-tower " + std::to_string(towerIndex(towers)));
        }
        lines.push_back("frames " + std::to_string(uniform(0, 6)));
        lines.push_back("release");
        return lines;
    }

    std::vector<std::string> rawPointer() {
        std::vector<std::string> lines = {"press " + point(randomPoint())};
        if (chance(0.5)) lines.push_back("move " + point(randomPoint()));
        lines.push_back("frames " + std::to_string(uniform(0, 8)));
        lines.push_back("release");
        return lines;
    }

    // A finger tap on a tower or anywhere; played by the driver (scripts have no fingers).
    std::string fingerTap(const nlohmann::json& state) {
        Vec2 p = randomPoint();
        const auto& towers = state["towers"];
        if (!towers.empty() && chance(0.8)) {
            const auto& screen =
                towers[static_cast<std::size_t>(uniform(0, static_cast<int>(towers.size()) - 1))]
                      ["screen"];
            if (screen.is_array()) p = {screen[0].get<float>(), screen[1].get<float>()};
        }
        return "#finger " + point(p);
    }

    std::vector<std::string> tapListedButton(const nlohmann::json& state) {
        const auto& buttons = state["buttons"];
        if (buttons.empty()) return {"frames 1"};
        const auto& b =
            buttons[static_cast<std::size_t>(uniform(0, static_cast<int>(buttons.size()) - 1))];
        Vec2 c{b["centre"][0].get<float>(), b["centre"][1].get<float>()};
        return {"press " + point(c), "release", "frames 2"};
    }

    Engine* engine_;
    std::mt19937 rng_;
    bool reopens_;
};

void playFingerTap(Engine& engine, const std::string& line) {
    std::istringstream in(line.substr(std::string("#finger").size()));
    float x = 0, y = 0;
    in >> x >> y;
    engine.input().touchDown(0, {x, y});
    engine.input().touchUp(0);
    for (int i = 0; i < 100; ++i) {
        engine.frame();
        if (!engine.input().changesWaitingForSteps()) break;
    }
}

// The score of the saved game in the data folder, if there is one.
std::optional<int> savedScore(const std::filesystem::path& dataDir, bool levelMode) {
    std::string name =
        LevelSaveSystem::fileNameFor(GameData::shipped().scene(levelMode).levelObjectName);
    std::ifstream in(dataDir / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return levelTypeFromJson(nlohmann::json::parse(text.str())).ScoreInt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

RandomPlayReport randomPlay(const RandomPlayConfig& config,
                            const std::function<void()>& afterStart) {
    std::unique_ptr<TempDir> temp;
    EngineConfig engineConfig;
    if (config.dataDir.empty()) {
        temp = std::make_unique<TempDir>();
        engineConfig.dataDir = temp->path();
    } else {
        engineConfig.dataDir = config.dataDir;
    }
    engineConfig.seed = config.seed;
    engineConfig.echoLog = false;

    RandomPlayReport report;
    bool levelMode = config.levelMode;
    InvariantChecker checker;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScriptRunner> runner;
    std::ostringstream out, err;
    // Opens the program on the data folder: its engine, the play scene's first frame, the
    // checker's probe and a script runner.
    auto open = [&] {
        engine = std::make_unique<Engine>(engineConfig);
        if (report.reopened == 0) {
            if (afterStart) afterStart();
            // The player's coins, as an earlier session left them.
            if (config.coins > 0) engine->prefs().setInt("MoneyAmount", config.coins);
        }
        engine->loadScene(
            [levelMode](Scene& scene) { buildPlayScene(scene, levelMode, GameData::shipped()); });
        engine->frame();
        checker.attach(*engine);
        runner = std::make_unique<ScriptRunner>(*engine, out, err);
    };
    // Closes the program as its headless front end does: the game saved where it may be, the
    // preferences written.
    auto close = [&] {
        if (M_Level::I) M_Level::I->onQuit();
        engine->shutdown();
        report.physicsSteps += engine->time().fixedStepCount();
        report.stored = engine->files().storing();
        report.finalPrefs = engine->prefs().toJson();
        runner.reset();
        engine.reset();
    };

    open();
    Driver driver(*engine, config.seed, config.reopens);
    for (int i = 0; i < config.commands; ++i) {
        int first = static_cast<int>(report.commands.size());
        for (const std::string& line : driver.next()) {
            checker.setCommand(static_cast<int>(report.commands.size()));
            report.commands.push_back(line);
            if (line == "#reopen") {
                close();
                std::optional<int> saved = savedScore(engineConfig.dataDir, levelMode);
                open();
                driver.drive(*engine);
                checker.checkReopened(*engine, saved);
                ++report.reopened;
            } else if (line.rfind("#finger", 0) == 0) {
                playFingerTap(*engine, line);
            } else {
                runner->runLine(line, static_cast<int>(report.commands.size()));
            }
        }
        // What a script prints must be one JSON line a state.
        std::istringstream printed(out.str());
        for (std::string l; std::getline(printed, l);) {
            if (l.empty()) continue;
            if (!nlohmann::json::accept(l))
                report.findings.push_back({engine->time().fixedStepCount(), first,
                                           "the state is not JSON: " + l.substr(0, 80)});
        }
        out.str("");
        err.str("");
    }
    close();
    for (const Finding& f : checker.findings()) report.findings.push_back(f);
    report.gamesStarted = checker.gamesStarted();
    report.gamesEnded = checker.gamesEnded();
    report.quietChecks = checker.quietChecks();
    return report;
}

}  // namespace zel::test

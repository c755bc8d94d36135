/*
 * Plays one whole game with a bot on a fresh engine and gathers the result, with a script of the
 * same commands and frames on request. playGame() prepares the data directory, engine and scene,
 * then GamePlayer runs the loop: wait until the board is quiet, think, ask the bot, tap. Commands
 * go through command() and the player's frames through frames(), which keeps the script and the
 * wave count in step with the engine. gameSeed() derives a seed for each game from the run's seed.
 */
#include "app/sim/SimGame.h"

#include <sstream>
#include <stdexcept>

#include "app/headless/ScriptRunner.h"
#include "app/headless/Snapshot.h"
#include "app/sim/BotBoard.h"
#include "app/sim/Bots.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "scene/PlayScene.h"

namespace zel {

namespace {

// A player looks at a quiet board for a moment before moving, and between the two taps.
constexpr int kThinkFrames = 30;
constexpr int kBetweenTapsFrames = 12;
// After the end the end screen comes (3.8 s for a lost game) and its coins land (2 s more).
constexpr double kEndScreenSeconds = 6.0;

// The mixing steps of SplitMix64: a change in one input bit spreads over the whole result. Zero
// maps to zero, so callers add or xor a constant where that matters.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Plays the game and writes its script: frames are counted and written as one `frames N`
// before the next command.
class GamePlayer {
  public:
    // The setup is kept by reference and must outlive the player. The bot's seed is the game's
    // seed with a constant mixed in, so the two generators do not start from the same value.
    GamePlayer(Engine& engine, const GameSetup& setup)
        : engine_(engine),
          setup_(setup),
          runner_(engine_, sink_, errors_),
          random_(mix(setup.seed ^ 0xB07B07B07ull)) {}

    GameResult play() {
        std::unique_ptr<Bot> bot = makeBot(setup_.bot);
        if (!bot) throw std::invalid_argument("no bot named '" + setup_.bot + "'");
        if (setup_.level > 0) {
            command("level " + std::to_string(setup_.level));
            command("button PlayButtonForLevelFake");
        } else {
            command("button PlayButton 1");
        }
        // A cap on game time ends a game that would go on forever; such a game counts as neither
        // won nor lost, unless the level has already set a flag.
        const long maxFrames = engine_.framesIn(kMaxGameSeconds);
        while (!ended() && engine_.time().frameCount() < maxFrames) {
            if (!quiet()) {
                frames(1);
                continue;
            }
            frames(kThinkFrames);
            // The board can change during the thinking time, for instance when a wave starts, so
            // it is checked again before the bot sees it.
            if (ended() || !quiet()) continue;
            BotMove m = bot->choose(BotBoard::of(engine_), random_);
            switch (m.kind) {
                case BotMove::Kind::Move:
                    command("tap-tower " + std::to_string(m.from));
                    frames(kBetweenTapsFrames);
                    command("tap-tower " + std::to_string(m.to));
                    break;
                case BotMove::Kind::CallWave:
                    command("button NewSetButton");
                    break;
                // Waiting needs no command: the loop comes round and lets another 30 thinking
                // frames pass.
                case BotMove::Kind::Wait:
                    break;
            }
        }
        GameResult r;
        M_Level* level = M_Level::I;
        // Success and failure together count as a loss, so a result is not both won and lost.
        r.won = level && level->IsSuccess && !level->IsFail;
        r.lost = level && level->IsFail;
        if (ended()) frames(static_cast<int>(engine_.framesIn(kEndScreenSeconds)));
        // The remaining frames must reach the script before its last command, or a replay would
        // print the state too early.
        flushFrames();
        if (setup_.keepScript) script_ << "state\n";
        // Read again, because the end screen's frames have run since and the coins are wanted as
        // they stand after them.
        level = M_Level::I;
        // The wave that ended a lost game was not survived: 8 started and lost gives 7.
        r.waves = wavesStarted_ - (r.lost ? 1 : 0);
        if (level) {
            r.score = level->ScoreInt;
            r.finished = level->FinishBlockAmount;
            r.coins = level->MoneyAmount;
        }
        r.seconds = engine_.time().time();
        r.finalState = stateSnapshot(engine_);
        if (setup_.keepScript) r.script = script_.str();
        // Script errors gather while the game plays and are raised here, so a failed command does
        // not stop the loop at once.
        if (!errors_.str().empty())
            throw std::runtime_error("the game's script failed: " + errors_.str());
        return r;
    }

  private:
    bool ended() const {
        M_Input* input = M_Input::I;
        // A missing controller counts as an ended game, so the loop stops instead of waiting for
        // one.
        return !input || input->isGameEnded;
    }

    // Nothing in the air, nothing due: the moment a player makes a move.
    bool quiet() const {
        M_Input* input = M_Input::I;
        // The null check has to stay first. A time scale of zero also blocks a move, since the
        // game then stands still.
        return input && input->isGameStarted && input->isAvailable && !input->isBlockTask &&
               !input->MergeTime && !input->NewSetAnim && !input->NewSetWait && !input->SkillPart &&
               !input->Block_ && engine_.time().timeScale() > 0.0f;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_.frame();
            ++pendingFrames_;
            observe();
        }
    }

    void flushFrames() {
        if (pendingFrames_ > 0 && setup_.keepScript) script_ << "frames " << pendingFrames_ << '\n';
        pendingFrames_ = 0;
    }

    void command(const std::string& line) {
        // Earlier frames are written first, so a move reads as frames 30, tap-tower 2, frames 12,
        // tap-tower 4.
        flushFrames();
        if (setup_.keepScript) script_ << line << '\n';
        runner_.runLine(line);
        observe();
    }

    // Waves are counted as they start.
    void observe() {
        bool placing = M_Input::I && M_Input::I->NewSetAnim;
        // Counts the change from not placing to placing, so a wave that takes many frames counts
        // once. This needs a look after every frame and command.
        if (placing && !placing_) ++wavesStarted_;
        placing_ = placing;
    }

    Engine& engine_;
    const GameSetup& setup_;
    // The streams and engine_ stand before runner_ because members are built in declaration order
    // and the runner is handed all three.
    std::ostringstream sink_, errors_, script_;
    ScriptRunner runner_;
    BotRandom random_;
    long pendingFrames_ = 0;
    int wavesStarted_ = 0;
    bool placing_ = false;
};

}  // namespace

// The same run seed, level and index give the same seed, so a single game can be repeated alone.
// Setting the lowest bit keeps the seed odd and therefore not zero.
std::uint32_t gameSeed(std::uint64_t runSeed, int level, long index) {
    std::uint64_t z = mix(runSeed + 0x9E3779B97F4A7C15ull);
    z = mix(z ^ (static_cast<std::uint64_t>(level) * 0xD1B54A32D192ED03ull));
    z = mix(z ^ static_cast<std::uint64_t>(index));
    return static_cast<std::uint32_t>(z >> 32) | 1u;
}

GameResult playGame(const GameSetup& setup) {
    std::error_code ec;
    // Everything in the directory is deleted so that no saved progress reaches this game; it must
    // belong to this game alone. A failed removal is ignored, but a failed creation throws.
    std::filesystem::remove_all(setup.dataDir, ec);
    std::filesystem::create_directories(setup.dataDir);
    EngineConfig config;
    config.dataDir = setup.dataDir;
    config.seed = setup.seed;
    config.echoLog = false;
    Engine engine(config);
    // The data must not be null and has to outlive the engine, as the scene builder holds a
    // reference to it.
    const GameData& data = *setup.data;
    bool levelMode = setup.level > 0;
    engine.loadScene([&data, levelMode](Scene& scene) { buildPlayScene(scene, levelMode, data); });
    // As the headless program: the scene has started before the first command.
    engine.frame();
    GamePlayer player(engine, setup);
    GameResult r = player.play();
    engine.shutdown();
    return r;
}

}  // namespace zel

// Random play of the real game, headless. A seeded driver sends the game every kind of command a
// player or a script can: taps on towers and blocks, drags, raw pointer and finger events, every
// button handler whether its button is shown or not, taps on the buttons the snapshot lists,
// waits, putting the app aside. An invariant checker looks at the game after every physics step
// and reports what it finds broken. The same seed plays the same game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/M_Level.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace zel {
class Engine;
class GameObject;
}  // namespace zel

namespace zel::test {

// One broken invariant: what, at which physics step, during which command.
struct Finding {
    long physicsStep = 0;
    int command = -1;
    std::string what;
};

// The game's invariants, checked on the running engine:
// - always: block numbers from 1 to the target number; no tower holds more blocks than its
//   height, but for the block a lost game throws; a block is in at most one place (one tower,
//   or lifted); a block off every tower and not lifted is gone within a few seconds (a merge's
//   partner, a finished block); blocks appear only while a wave is placed; the score never falls
//   within a game; coins never negative; counters finite and in range;
// - once the board of a running game has been quiet for a while (nothing moving, no block
//   lifted, no finger down): every block in the slot of its place in the stack, no two equal
//   neighbours in a tower, no tower reserved, no move,
//   merge, finish or skill flag left set, no due wave left waiting.
class InvariantChecker {
  public:
    // Checks the game once; the probe calls it at every physics step.
    void check(Engine& engine);
    // Puts a probe in the engine's scene (kept across reloads) that checks at every step.
    void attach(Engine& engine);
    // The command now being played, recorded with each finding.
    void setCommand(int index) { command_ = index; }

    const std::vector<Finding>& findings() const { return findings_; }
    int gamesStarted() const { return gamesStarted_; }
    int gamesEnded() const { return gamesEnded_; }
    int quietChecks() const { return quietChecks_; }

  private:
    void report(Engine& engine, const std::string& what);
    void checkAlways(Engine& engine);
    void checkQuiet(Engine& engine);
    bool boardMoved(Engine& engine);

    std::vector<Finding> findings_;
    int command_ = -1;
    Handle<M_Level> game_;  // the game manager of the game being watched
    int score_ = 0;
    bool started_ = false;
    bool ended_ = false;
    int gamesStarted_ = 0;
    int gamesEnded_ = 0;
    int quietChecks_ = 0;
    std::map<const GameObject*, Vec3> positions_;
    std::map<const GameObject*, double> offBoardSince_;
    int liveBlocks_ = -1;
    bool waveRecently_ = false;
    double stillSince_ = 0.0;
    double waveRoutineSince_ = -1.0;
};

struct RandomPlayConfig {
    std::uint32_t seed = 1;
    int commands = 400;  // commands sent before the driver stops
    bool levelMode = false;
    std::filesystem::path dataDir;  // empty: a fresh temporary directory
    int coins = 0;                  // the player's coins at the start (skills cost coins)
};

struct RandomPlayReport {
    std::vector<Finding> findings;
    // The commands played, one a line, as a headless script (finger taps as comments).
    std::vector<std::string> commands;
    int gamesStarted = 0;
    int gamesEnded = 0;
    int quietChecks = 0;
    long physicsSteps = 0;
    // Whether the game owned its data directory and stored what it did, and its preferences
    // as it ended.
    bool stored = true;
    std::string finalPrefs;
    std::string script() const;
    // The findings, each with the command it happened in, for a test's failure message.
    std::string describe() const;
};

// Plays the real play scene in a fresh engine with the seed's random commands. afterStart (when
// given) is called once the engine has started on its data directory, before the first command:
// two games on one directory meet there, so that both run at once.
RandomPlayReport randomPlay(const RandomPlayConfig& config,
                            const std::function<void()>& afterStart = {});

}  // namespace zel::test

// Random play of the real game, headless. A seeded driver sends the game every kind of command a
// player or a script can: taps on towers and blocks, drags, raw pointer and finger events, every
// button handler whether its button is shown or not, taps on the buttons the snapshot lists,
// waits, putting the app aside, closing the program and opening it again. An invariant checker
// looks at the game after every physics step and reports what it finds broken. A run is a
// session of several games, one after another. The same seed plays the same games.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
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
// - the game in progress was saved within one save period of the moment it could be (while the
//   board may be saved, the last "Saved" is never older than the period and a little);
// - when a game ends, its saved game is gone and the preferences hold its bests; a game manager
//   after an ended game (a reload by RESTART, REPLAY or NEXT) starts afresh with the stored
//   bests;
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
    // The program was closed and opened again on the same data folder: the game resumed is
    // the one saved (its score), or none when none was saved.
    void checkReopened(Engine& engine, std::optional<int> savedScore);

    const std::vector<Finding>& findings() const { return findings_; }
    int gamesStarted() const { return gamesStarted_; }
    int gamesEnded() const { return gamesEnded_; }
    int quietChecks() const { return quietChecks_; }

  private:
    void report(Engine& engine, const std::string& what);
    void checkAlways(Engine& engine);
    void checkQuiet(Engine& engine);
    void checkAutosave(Engine& engine);
    void checkNewGameManager(Engine& engine, M_Level& level);
    void checkEndedGame(Engine& engine, M_Level& level);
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
    // The session: whether the game before this manager's ended, and its manager's start has
    // been checked; the autosave's last "Saved" (read from the log) and how long saving has
    // been allowed.
    bool previousEnded_ = false;
    bool managerChecked_ = false;
    std::size_t logLinesSeen_ = 0;
    const Engine* logEngine_ = nullptr;
    double lastSave_ = 0.0;
    float lastCounter_ = 0.0f;
    double saveAllowedSince_ = -1.0;
    bool saveLateReported_ = false;
};

struct RandomPlayConfig {
    std::uint32_t seed = 1;
    // Commands sent before the driver stops. Now and then one closes the program and opens it
    // again on the same data folder, as a player closes the app or reloads the page.
    int commands = 400;
    bool levelMode = false;
    std::filesystem::path dataDir;  // empty: a fresh temporary directory
    int coins = 0;                  // the player's coins at the start (skills cost coins)
    // Whether the driver may close the program and open it again (not while another game
    // plays on the same folder: what it read back would race with that game's writes).
    bool reopens = true;
};

struct RandomPlayReport {
    std::vector<Finding> findings;
    // The commands played, one a line, as a headless script (finger taps as comments).
    std::vector<std::string> commands;
    int gamesStarted = 0;
    int gamesEnded = 0;
    int quietChecks = 0;
    int reopened = 0;  // times the program was closed and opened again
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

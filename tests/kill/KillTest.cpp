// The kill test: headless games that write their preferences and saved game as fast as they can
// (taps, merges, coins landing, waves called, games lost and restarted, autosaves), each killed
// with SIGKILL at a random moment; after every kill the files are checked, and the next game on
// the same data directory must resume what is stored.
//
//   kill_test ZELVORA [KILLS] [--seed S] [--lanes L] [--keep DIR]
//
// After each kill:
// - prefs.json (when there is one) is an object of integers, and the saved game (when there is
//   one) parses as a saved game;
// - no value the game reported after its last whole frame is missing from prefs.json: the coins,
//   the high score, the best finished count, the unlocks and the level never fall (the players
//   here spend nothing);
// - no file was found unusable and moved aside;
// - the next game starts with the stored coins, resumes the stored board, score and finished
//   count, removes the temporary files the kill left, and warns of nothing (but "Saved").
// Within a run the player plays a session: games lost or won and gone on from by RESTART, NEXT
// or REPLAY. After every game of it:
// - the ended game's saved file is gone and the preferences hold its bests;
// - the next game starts afresh (never the ended one resumed), with the stored bests;
// - a game in progress has been saved within a save period (and a little) of its start.
// Now and then a lane starts a fresh player, so that first starts are killed too.
// Each lane plays on its own data directory, one after another; lanes run side by side. With two
// lanes or more, the last lane plays two games at once on its directory, as two windows would:
// the second starts once the first is up, each is killed at a moment of its own, and after both
// the same checks hold for the one that owned the directory, while the other must have said
// once that another game runs there, and stored nothing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/LevelSaveSystem.h"
#include "levels/LevelType.h"
#include "platform/Files.h"
#include "platform/Prefs.h"
#include "scene/GameData.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Preferences that only grow while nothing is bought.
const char* const kGrowingPrefs[] = {"MoneyAmount",       "HighScore",          "BestFinishScore",
                                     "StartPointsCheck5", "StartPointsCheck10", "LevelNumber"};

struct Options {
    std::string zelvora;
    int kills = 300;
    std::uint32_t seed = 1;
    int lanes = 4;
    fs::path keep;  // empty: a temporary folder, removed when all is well
};

struct Totals {
    std::atomic<int> kills{0};
    std::atomic<int> sharedRuns{0};
    std::atomic<int> secondsTold{0};
    std::atomic<int> exitedBeforeKill{0};
    std::atomic<int> filesChecked{0};
    std::atomic<int> resumed{0};
    std::atomic<int> leftovers{0};
    std::atomic<long> reports{0};
    std::atomic<int> gamesEnded{0};
    std::atomic<int> gamesAfterAnEnd{0};
    std::mutex mutex;
    std::vector<std::string> findings;

    void find(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        findings.push_back(what);
        std::cerr << "kill-test: FOUND " << what << '\n';
    }
};

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a data directory holds, read between two games.
struct Stored {
    std::optional<json> prefs;
    std::optional<zel::LevelType> save;
    std::vector<std::string> temporaries;  // files a killed write left behind
};

// Reads and checks the files of a data directory; a problem is a torn or unusable file.
Stored readStored(const fs::path& dir, const std::string& saveName,
                  std::vector<std::string>& problems, Totals& totals) {
    Stored stored;
    if (auto text = readFile(dir / zel::Prefs::kFileName)) {
        totals.filesChecked++;
        // Whole by the game's own reader and as plain JSON: an object of integers.
        zel::Prefs::Parsed parsed = zel::Prefs::parse(*text);
        json prefs = json::parse(*text, nullptr, false);
        bool integers = prefs.is_object() && parsed.problem.empty() && parsed.skipped.empty();
        if (integers)
            for (const auto& [key, value] : prefs.items()) integers &= value.is_number_integer();
        if (integers)
            stored.prefs = prefs;
        else
            problems.push_back("prefs.json is not an object of integers: " + text->substr(0, 200));
    }
    if (auto text = readFile(dir / saveName)) {
        totals.filesChecked++;
        json save = json::parse(*text, nullptr, false);
        try {
            if (save.is_discarded()) throw std::runtime_error("not JSON");
            stored.save = zel::levelTypeFromJson(save);
        } catch (const std::exception& e) {
            problems.push_back(saveName + " does not parse (" + e.what() +
                               "): " + text->substr(0, 200));
        }
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.find(".broken") != std::string::npos)
            problems.push_back("the game moved " + name + " aside as unusable");
        if (zel::Files::isTemporaryName(name)) {
            stored.temporaries.push_back(name);
            totals.leftovers++;
        }
    }
    return stored;
}

int prefValue(const std::optional<json>& prefs, const char* key) {
    if (!prefs || !prefs->contains(key)) return 0;
    return (*prefs)[key].get<int>();
}

// The next commands of a player who buys nothing and plays for merges, chosen from the state:
// starts and restarts games, drops a lifted block where it merges, lifts a block that has a twin
// on another tower's top, calls waves, lets time run, and now and then puts the app aside.
std::string nextCommands(const json& state, std::mt19937& rng, bool levelMode) {
    auto pick = [&](int n) {
        return std::uniform_int_distribution<int>(0, std::max(1, n) - 1)(rng);
    };
    const json& screens = state.value("screens", json::object());
    if (screens.value("start", false))
        return levelMode ? "button PlayButtonForLevelFake\n" : "button PlayButton 1\n";
    if (screens.value("fail", false) || screens.value("success", false))
        return pick(2) ? "button restartButton\n" : "button nextButton\n";
    if (screens.value("pause", false)) return "button PauseButton\n";
    if (state.value("isGameEnded", false) || state.value("towers", json::array()).empty())
        return "frames 60\n";
    std::vector<int> tops;
    for (const auto& tower : state.value("towers", json::array())) {
        const json& blocks = tower.value("blocks", json::array());
        tops.push_back(blocks.empty() ? 0 : blocks.back().value("n", 0));
    }
    int towers = static_cast<int>(tops.size());
    const json& lifted = state.value("lifted", json());
    if (lifted.is_object()) {
        int n = lifted.value("n", 0), from = lifted.value("tower", 0);
        for (int t = 0; t < towers; ++t)
            if (t != from && tops[t] == n) return "tap-tower " + std::to_string(t) + "\n";
        return "tap-tower " + std::to_string(pick(towers)) + "\n";
    }
    int roll = pick(100);
    if (roll < 3) return "button NewSetButton\n";
    if (roll < 6) return "focus-lost\n";
    if (roll < 20) return "frames " + std::to_string(10 + pick(120)) + "\n";
    for (int a = 0; a < towers; ++a)
        for (int b = 0; b < towers; ++b)
            if (a != b && tops[a] != 0 && tops[a] == tops[b])
                return "tap-tower " + std::to_string(a) + "\ntap-tower " + std::to_string(b) + "\n";
    return "tap-tower " + std::to_string(pick(towers)) + "\ntap-tower " +
           std::to_string(pick(towers)) + "\n";
}

struct Child {
    pid_t pid = -1;
    int in = -1;   // the game's commands
    int out = -1;  // what it prints
    std::string pending;
};

Child spawn(const Options& options, const fs::path& dataDir, const fs::path& errFile,
            bool levelMode, std::uint32_t seed) {
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) return {};
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return {};
    }
    std::string seedText = std::to_string(seed);
    std::vector<std::string> args = {options.zelvora, "--headless",
                                     "--data-dir",    dataDir.string(),
                                     "--scene",       levelMode ? "levels" : "endless",
                                     "--seed",        seedText};
    pid_t pid = ::fork();
    if (pid == 0) {
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0) ::_exit(126);
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (pid < 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return {};
    }
    return {pid, toChild[1], fromChild[0], {}};
}

void send(Child& child, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(child.in, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the game is gone
        done += static_cast<std::size_t>(n);
    }
}

enum class Read { Line, End, Deadline };

// One whole line from the game, or its end, or the deadline when one is given.
Read readLine(Child& child, std::optional<std::chrono::steady_clock::time_point> deadline,
              std::string& line) {
    char buffer[65536];
    while (true) {
        if (auto end = child.pending.find('\n'); end != std::string::npos) {
            line = child.pending.substr(0, end);
            child.pending.erase(0, end + 1);
            return Read::Line;
        }
        int wait = -1;
        if (deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return Read::Deadline;
            wait = static_cast<int>(left.count()) + 1;
        }
        pollfd fd{child.out, POLLIN, 0};
        int ready = ::poll(&fd, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;
        ssize_t n = ::read(child.out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Read::End;
        child.pending.append(buffer, static_cast<std::size_t>(n));
    }
}

// Plays the game until the deadline, then kills it and reads what it had printed before. After
// every command a frame runs (the preferences are written at its end) and the preferences and
// the saved file as they stand are printed: what the game has stored so far. Returns whether
// the kill was needed.
bool playUntilKilled(Child child, std::chrono::steady_clock::time_point deadline, std::mt19937& rng,
                     bool levelMode, std::vector<std::string>& lines, std::string& sent,
                     int& status, const std::function<void()>& afterFirstLine = {}) {
    auto say = [&](const std::string& text) {
        sent += text;
        send(child, text);
    };
    say("state\n");
    std::string line;
    bool ended = false;
    while (true) {
        Read read = readLine(child, deadline, line);
        if (read != Read::Line) {
            ended = read == Read::End;
            break;
        }
        lines.push_back(line);
        if (lines.size() == 1 && afterFirstLine) afterFirstLine();
        json state = json::parse(line, nullptr, false);
        if (state.is_object() && state.contains("towers"))
            say(nextCommands(state, rng, levelMode) + "frames 1\nprefs\nsavefile\nstate\n");
    }
    if (!ended) ::kill(child.pid, SIGKILL);
    while (readLine(child, std::nullopt, line) == Read::Line) lines.push_back(line);
    ::close(child.in);
    ::close(child.out);
    ::waitpid(child.pid, &status, 0);
    return !ended;
}

// The saved board as the state snapshot shows a resumed one: each tower's numbers bottom to
// top.
std::vector<std::vector<int>> savedTowers(const zel::LevelType& save) {
    std::vector<std::vector<int>> towers;
    for (const auto& info : save.BlockInfos_) {
        std::vector<std::pair<float, int>> blocks;
        for (std::size_t k = 0; k < info.BlockNumber.size() && k < info.BlockYPos.size(); ++k)
            blocks.emplace_back(info.BlockYPos[k], info.BlockNumber[k]);
        std::stable_sort(blocks.begin(), blocks.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> numbers;
        for (const auto& block : blocks) numbers.push_back(block.second);
        towers.push_back(numbers);
    }
    return towers;
}

std::vector<std::vector<int>> shownTowers(const json& state) {
    std::vector<std::vector<int>> towers;
    for (const auto& tower : state.value("towers", json::array())) {
        std::vector<int> numbers;
        for (const auto& block : tower.value("blocks", json::array()))
            numbers.push_back(block.value("n", 0));
        towers.push_back(numbers);
    }
    return towers;
}

// The game's first state against what was stored before it started.
void checkResume(const Stored& before, const json& state, std::vector<std::string>& problems,
                 Totals& totals) {
    int coins = prefValue(before.prefs, "MoneyAmount");
    if (state.value("MoneyAmount", -1) != coins)
        problems.push_back("the game started with " +
                           std::to_string(state.value("MoneyAmount", -1)) + " coins, " +
                           std::to_string(coins) + " stored");
    if (!before.save) return;
    const zel::LevelType& save = *before.save;
    totals.resumed++;
    std::vector<std::vector<int>> shown = shownTowers(state);
    std::vector<std::vector<int>> saved = savedTowers(save);
    shown.resize(std::min(shown.size(), saved.size()));
    if (!state.value("isGameStarted", false) || shown != saved ||
        state.value("ScoreInt", -1) != save.ScoreInt ||
        state.value("FinishBlockAmount", -1) != save.FinishBlockAmount)
        problems.push_back("the stored game was not resumed as saved: " +
                           state.dump().substr(0, 600) + " from " + zel::toJson(save).dump());
}

// The warning of a game that found its data directory owned by another.
bool toldOfAnotherGame(const std::string& line) {
    return line.rfind("warning: another game is running on the data directory ", 0) == 0;
}

// What the game said: the script's own errors (a tower or button not there) are expected; any
// other warning or error means it found something stored that it could not use. A second game
// on a directory says once that another game runs there, and never "Saved".
void checkQuiet(const fs::path& errFile, std::vector<std::string>& problems, bool second = false) {
    std::ifstream in(errFile);
    int told = 0;
    for (std::string line; std::getline(in, line);) {
        bool scriptError = line.rfind("error: line ", 0) == 0;
        bool saved = line == "warning: Saved";
        if (second && toldOfAnotherGame(line)) {
            ++told;
            continue;
        }
        if (second && saved) problems.push_back("the second game on the directory saved a game");
        if (!scriptError && !saved &&
            (line.rfind("warning:", 0) == 0 || line.rfind("error:", 0) == 0))
            problems.push_back("the game said: " + line.substr(0, 300));
    }
    if (second && told != 1)
        problems.push_back("the second game said " + std::to_string(told) +
                           " times that another game runs on the directory");
}

// Whether a game's error output shows it found the directory owned by another game.
bool wasSecond(const fs::path& errFile) {
    std::ifstream in(errFile);
    for (std::string line; std::getline(in, line);)
        if (toldOfAnotherGame(line)) return true;
    return false;
}

// The last reports of a game against what it left on disk.
void checkKept(const std::vector<std::string>& lines, const Stored& after,
               std::vector<std::string>& problems, Totals& totals) {
    std::optional<json> lastPrefs;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        json line = json::parse(lines[i], nullptr, false);
        // The preferences are the lines of integers; the saved file holds a name and lists.
        if (line.is_object() && !line.contains("LevelName") && !line.contains("towers"))
            lastPrefs = line;
    }
    totals.reports += static_cast<long>(lines.size());
    if (!lastPrefs) return;
    for (const char* key : kGrowingPrefs) {
        int reported = prefValue(lastPrefs, key);
        int kept = prefValue(after.prefs, key);
        if (kept < reported)
            problems.push_back(std::string(key) + " was " + std::to_string(reported) +
                               " when the last frame was written, " + std::to_string(kept) +
                               " after the kill");
    }
}

// The games of one run, as its reports show them: each report is the preferences, the saved
// file and the state after one command.
void checkSession(const std::vector<std::string>& lines, std::vector<std::string>& problems,
                  Totals& totals) {
    const double saveWithin = zel::GameData::shipped().save.perTime + 2.0;
    json prefs = json::object(), saved, previous;
    bool lateReported = false;
    bool afterAnEnd = false;  // a game ended, and the next has not been seen yet
    double startedAt = -1.0;
    for (const std::string& text : lines) {
        json line = json::parse(text, nullptr, false);
        if (line.is_discarded()) continue;
        if (line.is_null() || line.contains("LevelName")) {
            saved = line;
            continue;
        }
        if (!line.contains("towers")) {
            prefs = line;
            continue;
        }
        const json& state = line;
        bool ended = state.value("isGameEnded", false);
        bool running = state.value("isGameStarted", false) && !ended;
        double time = state.value("time", 0.0);
        // A scene just rebuilt has not run its start yet: neither a start screen nor a game.
        bool sceneStarted = state.value("isGameStarted", false) ||
                            state.value("screens", json::object()).value("start", false);
        bool wasEnded = previous.is_object() && previous.value("isGameEnded", false);
        bool wasRunning =
            previous.is_object() && previous.value("isGameStarted", false) && !wasEnded;
        previous = state;
        if (!prefs.is_object() || prefs.empty()) continue;  // the first state: nothing yet
        if (ended && !wasEnded) {
            totals.gamesEnded++;
            afterAnEnd = true;
        }
        if (ended && state.value("IsScreen", false)) {
            if (!saved.is_null())
                problems.push_back("an ended game's saved file is still there: " +
                                   saved.dump().substr(0, 200));
            if (prefValue(prefs, "HighScore") < state.value("HighScoreInt", 0) ||
                prefValue(prefs, "BestFinishScore") < state.value("FinishBlockAmountBest", 0))
                problems.push_back("an ended game's bests (" +
                                   std::to_string(state.value("HighScoreInt", 0)) + ", " +
                                   std::to_string(state.value("FinishBlockAmountBest", 0)) +
                                   ") are not stored: " + prefs.dump());
        }
        if (afterAnEnd && !ended && sceneStarted) {
            afterAnEnd = false;
            totals.gamesAfterAnEnd++;
            if (state.value("ScoreInt", 0) != 0 || state.value("FinishBlockAmount", 0) != 0)
                problems.push_back("the game after an ended one came back: " +
                                   state.dump().substr(0, 300));
            if (state.value("HighScoreInt", -1) != prefValue(prefs, "HighScore"))
                problems.push_back("the game after an ended one shows the best " +
                                   std::to_string(state.value("HighScoreInt", -1)) + ", " +
                                   std::to_string(prefValue(prefs, "HighScore")) + " stored");
        }
        if (running && !wasRunning) startedAt = time;
        if (!running) startedAt = -1.0;
        if (running && startedAt >= 0.0 && time - startedAt > saveWithin && saved.is_null() &&
            !lateReported) {
            lateReported = true;
            problems.push_back("a game in progress for " + std::to_string(time - startedAt) +
                               " s of game time has no saved file");
        }
    }
}

// A second game on the lane's directory, played on a thread of its own from the moment the
// first is up until its own kill.
struct SecondGame {
    std::thread thread;
    std::vector<std::string> lines;
    int status = 0;
    bool started = false;
};

void runLane(const Options& options, int lane, const fs::path& dir, Totals& totals) {
    const bool shared = options.lanes >= 2 && lane == options.lanes - 1;
    bool levelMode = lane % 2 == 1;
    const std::string saveName = zel::LevelSaveSystem::fileNameFor(
        zel::GameData::shipped().scene(levelMode).levelObjectName);
    fs::path dataDir = dir / ("lane-" + std::to_string(lane));
    fs::create_directories(dataDir);
    fs::path errFile = dir / ("lane-" + std::to_string(lane) + ".stderr");
    std::mt19937 rng(options.seed * 7919u + static_cast<std::uint32_t>(lane));
    std::vector<std::string> problems;
    Stored before = readStored(dataDir, saveName, problems, totals);
    for (int run = 0; totals.kills.fetch_add(1) < options.kills; ++run) {
        // Kills during the start, mid-game and late, where waves and restarts come thick.
        int delayMs = std::uniform_int_distribution<int>(5, 3000)(rng);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        Child child = spawn(options, dataDir, errFile, levelMode, rng());
        if (child.pid < 0) {
            totals.find("could not start " + options.zelvora);
            return;
        }
        std::vector<std::string> lines;
        std::string sent;
        int status = 0;
        SecondGame second;
        std::string secondSent;
        std::mt19937 secondRng(rng());
        fs::path secondErrFile = dir / ("lane-" + std::to_string(lane) + "-second.stderr");
        auto startSecond = [&] {
            if (!shared) return;
            Child other = spawn(options, dataDir, secondErrFile, levelMode, secondRng());
            if (other.pid < 0) return;
            second.started = true;
            auto until =
                std::chrono::steady_clock::now() +
                std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 3000)(secondRng));
            second.thread = std::thread([&, other, until] {
                playUntilKilled(other, until, secondRng, levelMode, second.lines, secondSent,
                                second.status);
            });
        };
        bool killed =
            playUntilKilled(child, deadline, rng, levelMode, lines, sent, status, startSecond);
        if (second.thread.joinable()) second.thread.join();
        if (!killed) totals.exitedBeforeKill++;
        if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL)
            problems.push_back("the game died of signal " + std::to_string(WTERMSIG(status)));
        if (WIFEXITED(status) && WEXITSTATUS(status) > 1)
            problems.push_back("the game exited with status " +
                               std::to_string(WEXITSTATUS(status)));
        if (!lines.empty()) {
            json state = json::parse(lines[0], nullptr, false);
            if (state.is_object())
                checkResume(before, state, problems, totals);
            else
                problems.push_back("the first line is not the state: " + lines[0].substr(0, 200));
        }
        Stored after = readStored(dataDir, saveName, problems, totals);
        // Of two games on the directory, the one that owned it is held to what it reported.
        bool secondOwned = second.started && !wasSecond(secondErrFile);
        checkKept(secondOwned ? second.lines : lines, after, problems, totals);
        // Each game's own session, as it saw its files.
        checkSession(lines, problems, totals);
        if (second.started) checkSession(second.lines, problems, totals);
        checkQuiet(errFile, problems);
        if (second.started) {
            totals.sharedRuns++;
            if (!secondOwned) totals.secondsTold++;
            if (WIFSIGNALED(second.status) && WTERMSIG(second.status) != SIGKILL)
                problems.push_back("the second game died of signal " +
                                   std::to_string(WTERMSIG(second.status)));
            checkQuiet(secondErrFile, problems, !secondOwned);
        }
        // A game that got as far as its first state has removed what the last kill left.
        if (!lines.empty())
            for (const auto& name : before.temporaries)
                if (fs::exists(dataDir / name))
                    problems.push_back(name + ", left by a kill, was not removed at the restart");
        if (!problems.empty()) {
            // Kept for a look: the lane's files, the script and what the game said.
            fs::path kept =
                dir / ("finding-lane-" + std::to_string(lane) + "-run-" + std::to_string(run));
            std::error_code ec;
            fs::copy(dataDir, kept, fs::copy_options::recursive, ec);
            std::ofstream(kept / "script") << sent;
            fs::copy(errFile, kept / "stderr", ec);
            if (second.started) {
                std::ofstream(kept / "second-script") << secondSent;
                fs::copy(secondErrFile, kept / "second-stderr", ec);
            }
            for (const auto& p : problems)
                totals.find("lane " + std::to_string(lane) + " run " + std::to_string(run) + ": " +
                            p + " (kept in " + kept.string() + ")");
            problems.clear();
            // Start the lane afresh, so one finding is not counted at every kill after it.
            fs::remove_all(dataDir, ec);
            fs::create_directories(dataDir, ec);
            after = Stored{};
        }
        before = std::move(after);
        if (std::uniform_int_distribution<int>(0, 49)(rng) == 0) {
            std::error_code ec;
            fs::remove_all(dataDir, ec);
            fs::create_directories(dataDir, ec);
            before = Stored{};
        }
    }
}

bool parseOptions(int argc, char** argv, Options& options) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t positional = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto value = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : ""; };
        try {
            if (args[i] == "--seed")
                options.seed = static_cast<std::uint32_t>(std::stoul(value()));
            else if (args[i] == "--lanes")
                options.lanes = std::max(1, std::stoi(value()));
            else if (args[i] == "--keep")
                options.keep = value();
            else if (positional == 0 && ++positional)
                options.zelvora = args[i];
            else if (positional == 1 && ++positional)
                options.kills = std::stoi(args[i]);
            else
                return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return !options.zelvora.empty() && options.kills >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: kill_test ZELVORA [KILLS] [--seed S] [--lanes L] [--keep DIR]\n";
        return 2;
    }
    options.zelvora = fs::absolute(options.zelvora).string();
    fs::path dir = options.keep.empty()
                       ? fs::temp_directory_path() / ("zelvora-kill-" + std::to_string(::getpid()))
                       : options.keep;
    fs::create_directories(dir);
    try {
        zel::GameData::shipped();
    } catch (const std::exception& e) {
        std::cerr << "kill-test: " << e.what() << '\n';
        return 2;
    }
    // A write to a game just killed fails instead of ending the test.
    ::signal(SIGPIPE, SIG_IGN);
    Totals totals;
    auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < options.lanes; ++lane)
        lanes.emplace_back(runLane, std::cref(options), lane, dir, std::ref(totals));
    for (auto& lane : lanes) lane.join();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    int kills = std::min(options.kills, totals.kills.load());
    std::printf(
        "kill-test: %d games killed (%d ended before their kill), %d files checked, %d "
        "saved games resumed, %d games ended and %d started after an ended one, %ld lines "
        "of stored values read, %d temporary files left by kills, %d runs of two games on one "
        "directory (the second told %d times), in %.0f s\n",
        kills, totals.exitedBeforeKill.load(), totals.filesChecked.load(), totals.resumed.load(),
        totals.gamesEnded.load(), totals.gamesAfterAnEnd.load(), totals.reports.load(),
        totals.leftovers.load(), totals.sharedRuns.load(), totals.secondsTold.load(), seconds);
    if (!totals.findings.empty()) {
        std::printf("kill-test: %zu FINDINGS, kept in %s\n", totals.findings.size(),
                    dir.string().c_str());
        return 1;
    }
    std::printf("kill-test: nothing torn or lost\n");
    if (options.keep.empty()) fs::remove_all(dir);
    return 0;
}

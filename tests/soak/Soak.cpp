// The soak: the random-play driver plays many whole games of the real scene, a session of
// several games a run (the program closed and opened again now and then), with the game's
// invariants checked after every physics step: among them that the game in progress was saved
// within one save period, and that an ended game is never resumed and leaves its bests stored.
// After each run the saved game it left is restored in a fresh engine and must equal the file;
// every fourth run plays two games at once on one data directory, and what is stored must be
// what the one that owned it kept. Built with the sanitizers by scripts/soak, which reports
// games, steps and findings.
//   soak GAMES [FIRST_SEED]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "levels/LevelType.h"
#include "platform/Engine.h"
#include "scene/PlayScene.h"
#include "support/RandomPlay.h"
#include "support/TempDir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

fs::path saveFileOf(const fs::path& data, bool levelMode) {
    return data /
           LevelSaveSystem::fileNameFor(GameData::shipped().scene(levelMode).levelObjectName);
}

// Why the game restored from the saved file differs from the file, or "".
std::string restoreProblem(const fs::path& data, bool levelMode) {
    fs::path file = saveFileOf(data, levelMode);
    if (!fs::exists(file)) return "";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    LevelType saved;
    try {
        saved = levelTypeFromJson(nlohmann::json::parse(text.str()));
    } catch (const std::exception& e) {
        return std::string("the saved game does not parse: ") + e.what();
    }
    EngineConfig config;
    config.dataDir = data;
    config.echoLog = false;
    Engine engine(config);
    engine.loadScene(
        [levelMode](Scene& scene) { buildPlayScene(scene, levelMode, GameData::shipped()); });
    engine.frame();
    const M_Input* input = M_Input::I;
    const M_Level* level = M_Level::I;
    if (!input || !level || !input->isGameStarted) return "the saved game was not resumed";
    if (level->ScoreInt != saved.ScoreInt || level->FinishBlockAmount != saved.FinishBlockAmount)
        return "the restored score or finished count differs from the file";
    if (level->MoneyAmount < 0) return "negative coins after a restore";
    for (int t = 0; t < saved.TowerAmount; ++t) {
        Tower* tower = t < static_cast<int>(input->TowerList.size()) && input->TowerList[t]
                           ? input->TowerList[t]->getComponent<Tower>()
                           : nullptr;
        if (!tower) return "tower " + std::to_string(t) + " of the save was not rebuilt";
        std::vector<int> numbers;
        for (int k = 0; k < tower->blockCount(); ++k)
            if (const Block* b = tower->blockAt(k)) numbers.push_back(b->BlockNumber);
        // Saved in the order of the scene, rebuilt in the order of height: the same blocks.
        std::vector<int> expected = saved.BlockInfos_[t].BlockNumber;
        std::vector<int> got = numbers;
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        if (got != expected) return "tower " + std::to_string(t) + " restored other blocks";
    }
    // Saved again at once, the restored game is the record it was restored from: every block
    // at its saved height, the checkpoints and the waves left.
    if (!LevelSaveSystem::I) return "the restored scene has no saved-game system";
    std::string again = toJson(LevelSaveSystem::I->captureLevel()).dump();
    if (again != toJson(saved).dump())
        return "the restored game saves as " + again + ", restored from " + toJson(saved).dump();
    return "";
}

// Two games of one mode at once on one data directory, as two windows would be: exactly one
// owns it, and what is stored there at the end is what that one kept, whatever the other did.
std::string sharedProblem(const fs::path& data, const test::RandomPlayReport& a,
                          const test::RandomPlayReport& b) {
    if (a.stored == b.stored)
        return a.stored ? "both games stored on one directory" : "neither game stored";
    const test::RandomPlayReport& owner = a.stored ? a : b;
    std::ifstream in(data / "prefs.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json stored = nlohmann::json::parse(text.str(), nullptr, false);
    if (stored != nlohmann::json::parse(owner.finalPrefs))
        return "the stored preferences " + text.str().substr(0, 300) +
               " are not the owner's last " + owner.finalPrefs.substr(0, 300);
    return "";
}

int soak(int games, std::uint32_t firstSeed) {
    int played = 0, ended = 0, reopened = 0, runs = 0, restores = 0, shared = 0;
    long steps = 0;
    std::vector<std::string> findings;
    for (std::uint32_t seed = firstSeed; played < games; ++seed, ++runs) {
        test::TempDir dir;
        test::RandomPlayConfig config;
        config.seed = seed;
        config.levelMode = seed % 2 == 1;
        config.dataDir = dir.path();
        test::RandomPlayReport report;
        // Every fourth run, a second game of the same mode plays at once on the same directory.
        if (runs % 4 == 3) {
            config.reopens = false;
            test::RandomPlayConfig other = config;
            other.seed = seed + 100000;
            std::latch bothStarted(2);
            auto meet = [&] { bothStarted.arrive_and_wait(); };
            test::RandomPlayReport second;
            std::thread thread([&] { second = test::randomPlay(other, meet); });
            report = test::randomPlay(config, meet);
            thread.join();
            played += std::max(1, second.gamesStarted);
            steps += second.physicsSteps;
            ++shared;
            if (!second.findings.empty())
                findings.push_back("seed " + std::to_string(other.seed) + ":\n" +
                                   second.describe());
            if (std::string problem = sharedProblem(dir.path(), report, second); !problem.empty())
                findings.push_back("seeds " + std::to_string(seed) + " and " +
                                   std::to_string(other.seed) + " on one directory: " + problem);
        } else {
            report = test::randomPlay(config);
        }
        played += std::max(1, report.gamesStarted);
        ended += report.gamesEnded;
        reopened += report.reopened;
        steps += report.physicsSteps;
        if (!report.findings.empty())
            findings.push_back("seed " + std::to_string(seed) + ":\n" + report.describe());
        if (std::string problem = restoreProblem(dir.path(), config.levelMode); !problem.empty())
            findings.push_back("seed " + std::to_string(seed) + ": " + problem);
        else if (fs::exists(saveFileOf(dir.path(), config.levelMode)))
            ++restores;
        if (runs % 100 == 99)
            std::fprintf(stderr, "soak: %d games, %ld steps, %zu findings so far\n", played, steps,
                         findings.size());
    }
    for (const std::string& f : findings) std::printf("soak: FINDING %s\n", f.c_str());
    std::printf(
        "soak: %d games (%d ended) in %d runs (seeds %u to %u), the program opened again %d "
        "times, %d runs of two games on one directory, %ld physics steps, %d restored saves "
        "equal to their files, %zu findings\n",
        played, ended, runs, firstSeed, firstSeed + runs - 1, reopened, shared, steps, restores,
        findings.size());
    return findings.empty() ? 0 : 1;
}

}  // namespace
}  // namespace zel

int main(int argc, char** argv) {
    int games = argc > 1 ? std::atoi(argv[1]) : 1000;
    auto seed = static_cast<std::uint32_t>(argc > 2 ? std::atoi(argv[2]) : 1);
    return zel::soak(games, seed);
}

// The kill test: plays headless games that write the preferences and the saved game as fast as
// they can (coins landing, waves, autosaves), kills the program with SIGKILL at a random moment,
// and checks what it left: prefs.json and the saved game parse, no coin stored before the kill
// is missing, no file was moved aside as broken, and a restart resumes the saved game. Run by
// scripts/kill-test.
//   kill_test PROGRAM [KILLS] [SEED]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "levels/LevelType.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "scene/PlayScene.h"

extern char** environ;

namespace zel {
namespace {

namespace fs = std::filesystem;

struct Tally {
    int kills = 0;
    int filesChecked = 0;
    int torn = 0;
    int lost = 0;
    int resumed = 0;
    int leftovers = 0;
    int bad = 0;  // runs that broke a promise
    int mostCoins = 0;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A long game of moves, waves and restarts: every line makes the game write soon.
std::string scriptFor(std::mt19937& random) {
    std::ostringstream s;
    s << "button PlayButton 1\n";
    for (int i = 0; i < 3000; ++i) {
        switch (random() % 6) {
            case 0:
                s << "button NewSetButton\nframes 2\n";
                break;
            case 1:
                s << "button restartButton\nframes 1\nbutton PlayButton 1\n";
                break;
            case 2:
                s << "wait 0.3\n";
                break;
            default:
                s << "tap-tower " << random() % 3 << "\ntap-tower " << random() % 3 << "\nframes "
                  << 1 + random() % 20 << "\n";
        }
    }
    return s.str();
}

pid_t start(const std::string& program, const fs::path& data, const fs::path& script,
            const fs::path& log, unsigned seed) {
    std::string seedText = std::to_string(seed);
    std::vector<std::string> args = {program,  "--headless", "--data-dir", data.string(),
                                     "--seed", seedText,     "--script",   script.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void fail(Tally& tally, const std::string& what) {
    ++tally.bad;
    std::fprintf(stderr, "kill-test: %s\n", what.c_str());
}

// What the kill left on disk; returns the stored coins.
int checkFiles(const fs::path& data, int storedBefore, Tally& tally) {
    int coins = storedBefore;
    fs::path prefs = data / Prefs::kFileName;
    if (fs::exists(prefs)) {
        ++tally.filesChecked;
        Prefs::Parsed parsed = Prefs::parse(readFile(prefs));
        if (!parsed.problem.empty() || !parsed.skipped.empty()) {
            ++tally.torn;
            fail(tally, "prefs.json is torn: " + parsed.problem);
        }
        coins = 0;
        for (const auto& [key, value] : parsed.values)
            if (key == "MoneyAmount") coins = value;
        if (coins < storedBefore) {
            ++tally.lost;
            fail(tally, "coins stored before the kill are missing: " + std::to_string(coins) +
                            " on disk, " + std::to_string(storedBefore) + " before");
        }
    } else if (storedBefore > 0) {
        ++tally.lost;
        fail(tally, "prefs.json is gone");
    }
    fs::path save = data / LevelSaveSystem::fileNameFor("LevelObject");
    if (fs::exists(save)) {
        ++tally.filesChecked;
        try {
            levelTypeFromJson(nlohmann::json::parse(readFile(save)));
        } catch (const std::exception& e) {
            ++tally.torn;
            fail(tally, std::string("the saved game is torn: ") + e.what());
        }
    }
    for (const auto& entry : fs::directory_iterator(data)) {
        std::string name = entry.path().filename().string();
        if (name.find(".broken") != std::string::npos) fail(tally, name + " was moved aside");
        if (Files::isTemporaryName(name)) ++tally.leftovers;
    }
    return coins;
}

// A restart on the same data: the stored coins are read, a saved game resumes, and the
// temporary files of the killed write are gone.
void checkRestart(const fs::path& data, int coins, Tally& tally) {
    bool saved = fs::exists(data / LevelSaveSystem::fileNameFor("LevelObject"));
    EngineConfig config;
    config.dataDir = data;
    config.echoLog = false;
    Engine engine(config);
    engine.loadScene([](Scene& scene) { buildPlayScene(scene, false, GameData::shipped()); });
    engine.frame();
    for (const auto& entry : fs::directory_iterator(data))
        if (Files::isTemporaryName(entry.path().filename().string()))
            fail(tally, "a temporary file survives the restart: " + entry.path().string());
    const M_Level* level = M_Level::I;
    if (!level || level->MoneyAmount != coins)
        fail(tally, "the restart holds " + std::to_string(level ? level->MoneyAmount : -1) +
                        " coins, " + std::to_string(coins) + " were stored");
    if (saved) {
        const M_Input* input = M_Input::I;
        if (!input || !input->isGameStarted || input->TowerList.empty())
            fail(tally, "the saved game did not resume");
        else
            ++tally.resumed;
    }
    for (const Log::Line& line : engine.log().lines())
        if (line.level != Log::Level::Info) fail(tally, "the restart warned: " + line.text);
}

int run(const std::string& program, int kills, unsigned seed) {
    std::mt19937 random(seed);
    fs::path root = fs::temp_directory_path() / ("zelvora-kill-" + std::to_string(::getpid()));
    fs::path data = root / "data";
    fs::create_directories(data);
    Tally tally;
    int stored = 0;
    for (int k = 0; k < kills; ++k) {
        fs::path script = root / "script.txt";
        std::ofstream(script) << scriptFor(random);
        pid_t pid = start(program, data, script, root / "program.log", random());
        if (pid <= 0) {
            fail(tally, "cannot start " + program);
            break;
        }
        // Past the start most of the time; now and then in the middle of it.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 400000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++tally.kills;
        stored = checkFiles(data, stored, tally);
        tally.mostCoins = std::max(tally.mostCoins, stored);
        checkRestart(data, stored, tally);
        // Now and then a fresh player, so that first starts are killed too.
        if (random() % 50 == 0) {
            fs::remove_all(data);
            fs::create_directories(data);
            stored = 0;
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    std::printf(
        "kill-test: %d kills, %d files checked, %d torn, %d lost, %d restarts resumed a saved "
        "game, %d temporary files left by kills (removed at restart), up to %d coins stored, %d "
        "problems\n",
        tally.kills, tally.filesChecked, tally.torn, tally.lost, tally.resumed, tally.leftovers,
        tally.mostCoins, tally.bad);
    return tally.bad == 0 ? 0 : 1;
}

}  // namespace
}  // namespace zel

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kill_test PROGRAM [KILLS] [SEED]\n");
        return 2;
    }
    int kills = argc > 2 ? std::atoi(argv[2]) : 300;
    unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
    return zel::run(argv[1], kills, seed);
}

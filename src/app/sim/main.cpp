// zelvora-sim: bots play the game's levels many times over, faster than real time, on every
// core, and report win rates, waves survived, scores and coins per level.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/sim/SimChart.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimRun.h"
#include "scene/GameData.h"

namespace zel {
namespace {

bool writeFile(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as they are, so a report has the same bytes on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes what is still buffered, so a failure that shows only then, such as a full
    // disk, is caught by the test below.
    out.close();
    if (!out) std::cerr << "error: cannot write " << path << '\n';
    return static_cast<bool>(out);
}

bool writeOutputs(const SimOptions& o, const RunReport& report) {
    printTable(std::cout, report);
    bool ok = true;
    // writeFile stands left of && so that it runs even when ok is already false: a failed report
    // does not keep the chart from being written, and the failure still reaches the caller.
    if (!o.out.empty()) ok = writeFile(o.out, report.toJson().dump(1) + "\n") && ok;
    if (!o.chart.empty()) ok = writeFile(o.chart, chartSvg(report)) && ok;
    return ok;
}

std::shared_ptr<const GameData> loadData(const std::string& folder) {
    // The shipped data is not owned here, so the deleter does nothing; the default one would
    // delete it with the last pointer.
    if (folder.empty()) return std::shared_ptr<const GameData>(&GameData::shipped(), [](auto*) {});
    try {
        return std::make_shared<const GameData>(GameData::load(folder));
    } catch (const DataError& e) {
        // Thrown again as a DataError, now naming the folder, so that main still ends with status
        // 2.
        throw DataError(folder + ": " + e.what());
    }
}

int merge(const SimOptions& o) {
    std::vector<std::pair<std::string, RunReport>> parts;
    for (const std::string& file : o.mergeFiles) {
        std::ifstream in(file);
        if (!in) throw std::runtime_error(file + ": cannot be read");
        // With exceptions off, the parser returns a discarded value for bad text, which lets the
        // error below name the file.
        nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded()) throw std::runtime_error(file + ": not valid JSON");
        parts.emplace_back(file, RunReport::fromJson(json, file));
    }
    return writeOutputs(o, RunReport::merge(parts)) ? 0 : 1;
}

int replay(const SimOptions& o, std::shared_ptr<const GameData> data) {
    std::string error;
    auto levels = parseLevels(o.replayLevel, static_cast<int>(data->levelTable.size()), error);
    // Bad text and a list of several levels both end here; the fallback message serves when
    // parseLevels gave none.
    if (!levels || levels->size() != 1) {
        std::cerr << "error: " << (error.empty() ? "--replay plays one level" : error) << '\n';
        return 2;
    }
    GameSetup setup;
    setup.level = levels->front();
    setup.seed = o.replaySeed;
    // One game is played, so only the first bot counts; the list must not be empty.
    setup.bot = o.bots.front();
    setup.data = data;
    setup.dataDir = scratchFolder(0);
    setup.keepScript = true;
    GameResult r = playGame(setup);
    std::error_code ec;
    // The folder only serves this one game. The error code form does not throw on a failed
    // removal, so the result is still printed.
    std::filesystem::remove_all(setup.dataDir, ec);
    // The # lines and the script share standard output, so a saved replay carries the command that
    // plays it. Level 0 gives the endless scene, a higher one the levels scene.
    std::cout << "# " << setup.bot << " playing level " << levelName(setup.level) << ", seed "
              << setup.seed << (o.dataFolder.empty() ? "" : ", data " + o.dataFolder) << ": "
              << (r.won    ? "won"
                  : r.lost ? "lost"
                           : "out of time")
              << " after " << r.waves << " waves, score " << r.score << "\n"
              << "# zelvora --headless --scene " << (setup.level > 0 ? "levels" : "endless")
              << " --seed " << setup.seed << " --data-dir \"$(mktemp -d)\" --script THIS_FILE\n"
              << r.script;
    return 0;
}

// Help and merge are answered before any game data is loaded, so a broken data folder cannot stop
// them.
int run(const SimOptions& o) {
    if (o.mode == SimOptions::Mode::Help) {
        std::cout << simUsage();
        return 0;
    }
    if (o.mode == SimOptions::Mode::Merge) return merge(o);
    std::shared_ptr<const GameData> data = loadData(o.dataFolder);
    if (o.mode == SimOptions::Mode::Replay) return replay(o, data);

    std::string error;
    auto levels = parseLevels(o.levels, static_cast<int>(data->levelTable.size()), error);
    if (!levels) {
        std::cerr << "error: " << error << '\n';
        return 2;
    }
    RunOptions r;
    r.levels = *levels;
    r.games = o.games;
    r.bots = o.bots;
    r.seed = o.seed;
    r.threads = o.threads;
    r.shardIndex = o.shardIndex;
    r.shardCount = o.shardCount;
    r.data = data;
    r.dataFolder = o.dataFolder;
    // Progress goes to standard error, which leaves standard output to the table.
    return writeOutputs(o, runSimulation(r, &std::cerr)) ? 0 : 1;
}

}  // namespace
}  // namespace zel

// Exit status 2 means bad options, levels or game data; 1 means another failure, such as an output
// that could not be written.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zel::ParsedSimOptions parsed = zel::parseSimOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "error: " << parsed.error << "\n" << zel::simUsage();
        return 2;
    }
    try {
        return zel::run(parsed.options);
    } catch (const zel::DataError& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
}

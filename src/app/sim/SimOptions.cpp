/*
 * Turns the simulator's arguments into a SimOptions, or into one error text. parseSimOptions walks
 * the words once from left to right and stops at the first argument that sets an error. It stores
 * the level text as given, because checking it needs the size of the level table; parseLevels does
 * that separately, once the size is known. Both use the same strict number reader and the same
 * splitter for comma lists.
 */
#include "app/sim/SimOptions.h"

#include <charconv>
#include <set>
#include <sstream>

#include "app/sim/Bots.h"

namespace zel {

namespace {

// The whole text must be the number: "12x" stops from_chars before the end and fails, though 12 is
// then already in out. Empty text, leading spaces and values too large for T fail as well, and an
// unsigned T refuses "-1".
template <class T>
bool number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// getline gives no piece for an empty text or after a last separator, so "1,4," yields "1" and
// "4", but "1,,4" yields an empty piece in the middle.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) out.push_back(part);
    return out;
}

}  // namespace

std::string simUsage() {
    return "usage: zelvora-sim [--levels 1-10|endless|all] [--games N] [--bot NAME[,NAME...]]\n"
           "                   [--seed S] [--threads T] [--shard I/K] [--data FOLDER]\n"
           "                   [--out FILE.json] [--chart FILE.svg]\n"
           "       zelvora-sim merge A.json B.json ... [--out FILE.json] [--chart FILE.svg]\n"
           "       zelvora-sim --replay LEVEL SEED [--bot NAME] [--data FOLDER]\n"
           "Bots play the game's levels (endless: the endless mode) and report, per level, the\n"
           "win rate, the waves survived, scores, finished blocks, coins and game time.\n"
           "Bots: random, greedy (default), lookahead. --threads 0 (default): one a core.\n"
           "--shard I/K plays the I-th of K shares of the games (1 <= I <= K); merge combines\n"
           "the shares' JSON files. --replay prints the headless script of one game (its seed\n"
           "is in the JSON's seeds).\n";
}

std::optional<std::vector<int>> parseLevels(const std::string& text, int tableSize,
                                            std::string& error) {
    // The set drops duplicates and sorts: "3,1-3" becomes 1, 2, 3.
    std::set<int> levels;
    for (const std::string& part : split(text, ',')) {
        if (part == "all") {
            for (int l = 1; l <= tableSize; ++l) levels.insert(l);
            levels.insert(0);
            continue;
        }
        if (part == "endless") {
            levels.insert(0);
            continue;
        }
        auto dash = part.find('-');
        int a = 0, b = 0;
        // A single number becomes a range of one through the comma operator, which sets b and
        // yields true. "-3" fails on its empty left side, "2-5-7" on its right side "5-7".
        bool ok = dash == std::string::npos
                      ? number(part, a) && (b = a, true)
                      : number(part.substr(0, dash), a) && number(part.substr(dash + 1), b);
        // A plain "0" is refused here; the endless mode has to be named by its word.
        if (!ok || a < 1 || b < a) {
            error = "--levels: '" + part + "' is not a level, a range like 1-10, endless or all";
            return std::nullopt;
        }
        // Tested before the range is expanded, so a huge upper end never fills the set.
        if (b > tableSize) {
            error = "--levels: the level table has " + std::to_string(tableSize) +
                    " levels, there is no level " + std::to_string(b);
            return std::nullopt;
        }
        for (int l = a; l <= b; ++l) levels.insert(l);
    }
    // 0 sorts first in the set but is played last, so it is held back and appended.
    std::vector<int> out;
    for (int l : levels)
        if (l > 0) out.push_back(l);
    if (levels.count(0)) out.push_back(0);
    return out;
}

ParsedSimOptions parseSimOptions(const std::vector<std::string>& args) {
    ParsedSimOptions p;
    SimOptions& o = p.options;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "merge") {
        o.mode = SimOptions::Mode::Merge;
        i = 1;
    }
    // Moves i onto the value, so that the loop's own step then passes it.
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            p.error = flag + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (; i < args.size() && p.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.mode = SimOptions::Mode::Help;
        } else if (a == "--out" || a == "--chart" || a == "--data" || a == "--levels") {
            auto v = value(a);
            if (!v) break;
            (a == "--out"     ? o.out
             : a == "--chart" ? o.chart
             : a == "--data"  ? o.dataFolder
                              : o.levels) = *v;
        } else if (a == "--games") {
            auto v = value(a);
            // Without the test of v, the "needs a value" error would be replaced by this one.
            if (v && (!number(*v, o.games) || o.games < 1))
                p.error = "--games: '" + *v + "' is not a count of 1 or more";
        } else if (a == "--seed") {
            auto v = value(a);
            if (v && !number(*v, o.seed)) p.error = "--seed: '" + *v + "' is not a whole number";
        } else if (a == "--threads") {
            auto v = value(a);
            if (v && (!number(*v, o.threads) || o.threads < 0 || o.threads > 1024))
                p.error = "--threads: '" + *v + "' is not a thread count (0: one a core)";
        } else if (a == "--shard") {
            auto v = value(a);
            if (!v) break;
            auto slash = v->find('/');
            // The parts are read from left to right before they are compared. 2/3 passes, and
            // shardGames then plays the indexes 1, 4, 7 and so on; 3/2 fails because 3 > 2.
            if (slash == std::string::npos || !number(v->substr(0, slash), o.shardIndex) ||
                !number(v->substr(slash + 1), o.shardCount) || o.shardCount < 1 ||
                o.shardIndex < 1 || o.shardIndex > o.shardCount)
                p.error = "--shard: '" + *v + "' is not I/K with 1 <= I <= K";
        } else if (a == "--bot") {
            auto v = value(a);
            if (!v) break;
            // Replaces the default bot and those of an earlier --bot. The bots made below are
            // dropped at once; they only show that the names exist.
            o.bots = split(*v, ',');
            for (const std::string& b : o.bots)
                if (!makeBot(b))
                    p.error = "--bot: no bot named '" + b + "' (random, greedy, lookahead)";
            if (o.bots.empty()) p.error = "--bot needs a name";
        } else if (a == "--replay") {
            // Both words must be there before either is taken.
            if (i + 2 >= args.size()) {
                p.error = "--replay needs a level and a seed";
                break;
            }
            o.mode = SimOptions::Mode::Replay;
            o.replayLevel = args[++i];
            const std::string& seed = args[++i];
            if (!number(seed, o.replaySeed)) p.error = "--replay: '" + seed + "' is not a seed";
        } else if (o.mode == SimOptions::Mode::Merge && !a.starts_with("--")) {
            o.mergeFiles.push_back(a);
        } else {
            p.error = "unknown option '" + a + "'";
        }
    }
    // These checks wait for the whole line, since the files or --bot may come after the word that
    // sets the mode.
    if (p.error.empty() && o.mode == SimOptions::Mode::Merge && o.mergeFiles.empty())
        p.error = "merge needs the JSON files to combine";
    if (p.error.empty() && o.mode == SimOptions::Mode::Replay && o.bots.size() != 1)
        p.error = "--replay plays one bot's game";
    // With an error set, the options are filled only as far as the parse got, so the error has to
    // be looked at first.
    return p;
}

}  // namespace zel

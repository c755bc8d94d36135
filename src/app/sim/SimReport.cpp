/*
 * Groups finished games by bot and level, works out their statistics and carries them to and from
 * JSON. Games enter a report through add in any order, and sort then gives records and games a
 * fixed order. Summaries are not stored: toJson and printTable compute them from the single games
 * each time. fromJson likewise reads back only the games, so medians and intervals of merged
 * shards come from all their games and not from averages of averages.
 */
#include "app/sim/SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <stdexcept>

namespace zel {

namespace {

// The value below which a share p of the sorted values lies (nearest rank).
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // With 25 values, p = 0.1 gives 2.5, rounded up to rank 3, which is index 2.
    double rank = std::ceil(p * static_cast<double>(values.size()));
    // Ranks count from 1. A rank of 0 must not reach the subtraction, where the unsigned index
    // would wrap, and the min below keeps the index inside the list.
    std::size_t i = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(i, values.size() - 1)];
}

// Sorts its own copy, so the caller's column keeps its order. An even count takes the mean of the
// middle two: 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Wilson's interval for a share of successes: sound at 0 and at every game won.
void wilson(long wins, long games, double& low, double& high) {
    // No games would mean a division by zero below.
    if (games == 0) {
        low = high = 0.0;
        return;
    }
    const double z = 1.959964;
    double n = static_cast<double>(games), p = static_cast<double>(wins) / n;
    // The centre is pulled from p towards one half, the more so the fewer the games. 10 wins of 10
    // give a centre of 0.861 and a half width of 0.139, so the interval runs from 0.722 to 1
    // instead of shrinking to a point.
    double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    // Rounding could carry an end slightly past 0 or 1.
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

// Takes one figure from each game, in the record's order, as doubles, so that the statistics above
// work for whole numbers and fractions alike.
template <class F>
std::vector<double> column(const LevelRecord& r, F f) {
    std::vector<double> out;
    out.reserve(r.games.size());
    for (const GameRecord& g : r.games) out.push_back(static_cast<double>(f(g)));
    return out;
}

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

// Never returns, so the callers can use a value straight after its check without an else.
[[noreturn]] void bad(const std::string& file, const std::string& field, const std::string& what) {
    throw std::runtime_error(file + ": " + field + ": " + what);
}

// Reads one column of a level. Its length must equal that of the index column, because fromJson
// joins the columns by position and would otherwise read past a short one.
template <class T>
std::vector<T> readArray(const nlohmann::json& level, const char* key, std::size_t count,
                         const std::string& file, const std::string& where) {
    std::string field = where + "." + key;
    // The key is tested first: operator[] on a const object must not be given a missing key.
    if (!level.contains(key) || !level[key].is_array()) bad(file, field, "missing or not a list");
    if (level[key].size() != count)
        bad(file, field,
            "has " + std::to_string(level[key].size()) + " entries for " + std::to_string(count) +
                " games");
    std::vector<T> out;
    for (const auto& v : level[key]) {
        // For a text entry, get would throw the library's own error, which names neither the file
        // nor the field.
        if (!v.is_number()) bad(file, field, "holds something that is not a number");
        out.push_back(v.get<T>());
    }
    return out;
}

}  // namespace

std::string levelName(int level) {
    return level == 0 ? "endless" : std::to_string(level);
}

LevelSummary summarize(const LevelRecord& r) {
    LevelSummary s;
    s.games = static_cast<long>(r.games.size());
    for (const GameRecord& g : r.games) {
        s.wins += g.won ? 1 : 0;
        // An unfinished game still counts in games and so lowers the win rate: 6 won, 3 lost and 1
        // unfinished give 0.6.
        s.unfinished += (!g.won && !g.lost) ? 1 : 0;
        s.gameSeconds += g.seconds;
    }
    s.winRate = s.games ? static_cast<double>(s.wins) / static_cast<double>(s.games) : 0.0;
    wilson(s.wins, s.games, s.winLow, s.winHigh);
    auto waves = column(r, [](const GameRecord& g) { return g.waves; });
    s.wavesMedian = median(waves);
    s.wavesP10 = percentile(waves, 0.1);
    s.wavesP90 = percentile(waves, 0.9);
    s.scoreMedian = median(column(r, [](const GameRecord& g) { return g.score; }));
    s.finishedMean = mean(column(r, [](const GameRecord& g) { return g.finished; }));
    s.coinsMean = mean(column(r, [](const GameRecord& g) { return g.coins; }));
    return s;
}

// Does not look for a game already held under the same index; merge checks that before it calls
// this. New records go to the end, so the order holds only after sort.
void RunReport::add(const std::string& bot, int level, const GameRecord& game) {
    for (LevelRecord& r : levels)
        if (r.bot == bot && r.level == level) {
            r.games.push_back(game);
            return;
        }
    levels.push_back({bot, level, {game}});
}

void RunReport::sort() {
    // Endless after the table's levels.
    auto order = [](int level) { return level == 0 ? 1 << 30 : level; };
    // The bot decides first, and the level only between records of the same bot.
    std::sort(levels.begin(), levels.end(), [&](const LevelRecord& a, const LevelRecord& b) {
        return a.bot != b.bot ? a.bot < b.bot : order(a.level) < order(b.level);
    });
    // Merging two shards adds 0, 2, 4 and then 1, 3, 5; this restores 0 to 5.
    for (LevelRecord& r : levels)
        std::sort(r.games.begin(), r.games.end(),
                  [](const GameRecord& a, const GameRecord& b) { return a.index < b.index; });
}

// Writes each figure of the games as a list of its own, where entry k of every list belongs to the
// same game. The totals and rates before them are for readers of the file; fromJson skips them.
nlohmann::ordered_json RunReport::toJson() const {
    nlohmann::ordered_json out;
    out["seed"] = seed;
    out["data"] = data;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LevelRecord& r : levels) {
        LevelSummary s = summarize(r);
        nlohmann::ordered_json l;
        l["bot"] = r.bot;
        if (r.level == 0)
            l["level"] = "endless";
        else
            l["level"] = r.level;
        l["games"] = s.games;
        l["wins"] = s.wins;
        l["unfinished"] = s.unfinished;
        l["win_rate"] = s.winRate;
        // Two numbers in braces become a JSON list: low, then high.
        l["win_rate_95"] = {s.winLow, s.winHigh};
        l["game_seconds"] = s.gameSeconds;
        auto put = [&](const char* key, auto f) {
            nlohmann::ordered_json a = nlohmann::ordered_json::array();
            for (const GameRecord& g : r.games) a.push_back(f(g));
            l[key] = std::move(a);
        };
        put("index", [](const GameRecord& g) { return g.index; });
        put("seeds", [](const GameRecord& g) { return g.seed; });
        // Written as 1 or 0 because readArray accepts only numbers and would refuse true and
        // false.
        put("won", [](const GameRecord& g) { return g.won ? 1 : 0; });
        put("lost", [](const GameRecord& g) { return g.lost ? 1 : 0; });
        put("waves", [](const GameRecord& g) { return g.waves; });
        put("scores", [](const GameRecord& g) { return g.score; });
        put("finished", [](const GameRecord& g) { return g.finished; });
        put("coins", [](const GameRecord& g) { return g.coins; });
        put("seconds", [](const GameRecord& g) { return g.seconds; });
        list.push_back(std::move(l));
    }
    out["levels"] = std::move(list);
    return out;
}

// Checks each field before reading it, so that an error can name its place, such as
// levels[2].waves. A new column in toJson needs its counterpart here, and files without it will
// then be refused.
RunReport RunReport::fromJson(const nlohmann::json& json, const std::string& file) {
    RunReport report;
    if (!json.is_object()) bad(file, "(top)", "not a JSON object");
    // The JSON parser stores only whole numbers from 0 up as unsigned, so this refuses negative
    // seeds and fractions too.
    if (!json.contains("seed") || !json["seed"].is_number_unsigned())
        bad(file, "seed", "missing or not a whole number");
    report.seed = json["seed"].get<std::uint64_t>();
    // Optional: without it the text stays empty, which stands for the shipped data.
    if (json.contains("data") && json["data"].is_string()) report.data = json["data"];
    if (!json.contains("levels") || !json["levels"].is_array())
        bad(file, "levels", "missing or not a list");
    for (std::size_t i = 0; i < json["levels"].size(); ++i) {
        const auto& l = json["levels"][i];
        std::string where = "levels[" + std::to_string(i) + "]";
        if (!l.is_object()) bad(file, where, "not an object");
        LevelRecord r;
        if (!l.contains("bot") || !l["bot"].is_string()) bad(file, where + ".bot", "missing");
        r.bot = l["bot"];
        // Only the word gives level 0; the number 0 is refused below.
        if (l.contains("level") && l["level"] == "endless")
            r.level = 0;
        else if (l.contains("level") && l["level"].is_number_integer() && l["level"].get<int>() > 0)
            r.level = l["level"];
        else
            bad(file, where + ".level", "neither a level number nor \"endless\"");
        if (!l.contains("index") || !l["index"].is_array())
            bad(file, where + ".index", "missing or not a list");
        // The index list sets the number of games that the other lists must match.
        std::size_t n = l["index"].size();
        auto index = readArray<long>(l, "index", n, file, where);
        auto seeds = readArray<std::uint32_t>(l, "seeds", n, file, where);
        auto won = readArray<int>(l, "won", n, file, where);
        auto lost = readArray<int>(l, "lost", n, file, where);
        auto waves = readArray<int>(l, "waves", n, file, where);
        auto scores = readArray<int>(l, "scores", n, file, where);
        auto finished = readArray<int>(l, "finished", n, file, where);
        auto coins = readArray<int>(l, "coins", n, file, where);
        auto seconds = readArray<double>(l, "seconds", n, file, where);
        // The values stand in the order of GameRecord's members, so reordering those means
        // changing this line too.
        for (std::size_t k = 0; k < n; ++k)
            r.games.push_back({index[k], seeds[k], won[k] != 0, lost[k] != 0, waves[k], scores[k],
                               finished[k], coins[k], seconds[k]});
        report.levels.push_back(std::move(r));
    }
    report.sort();
    return report;
}

// The first part sets the seed and data that the others must share. Only then does an index mean
// the same game in each file, as a game's seed follows from the run's seed.
RunReport RunReport::merge(const std::vector<std::pair<std::string, RunReport>>& parts) {
    RunReport out;
    if (parts.empty()) return out;
    out.seed = parts.front().second.seed;
    out.data = parts.front().second.data;
    // Where each game came from: (bot, level, index) to its file.
    std::map<std::tuple<std::string, int, long>, std::string> seen;
    for (const auto& [file, part] : parts) {
        if (part.seed != out.seed)
            throw std::runtime_error(file + ": seed: played with seed " +
                                     std::to_string(part.seed) + ", " + parts.front().first +
                                     " with seed " + std::to_string(out.seed));
        if (part.data != out.data)
            throw std::runtime_error(file + ": data: played on '" + part.data + "', " +
                                     parts.front().first + " on '" + out.data + "'");
        for (const LevelRecord& r : part.levels)
            for (const GameRecord& g : r.games) {
                // emplace leaves an existing entry alone, so on a clash the entry still names the
                // file that brought the game first. A game listed twice within one file is caught
                // as well.
                auto [it, fresh] = seen.emplace(std::tuple(r.bot, r.level, g.index), file);
                if (!fresh)
                    throw std::runtime_error(file + ": game " + std::to_string(g.index) +
                                             " of level " + levelName(r.level) + " (" + r.bot +
                                             ") is also in " + it->second);
                out.add(r.bot, r.level, g);
            }
    }
    out.sort();
    return out;
}

void printTable(std::ostream& out, const RunReport& report) {
    char line[256];
    // The column widths here and in the row format below belong together; change both or the table
    // no longer lines up.
    std::snprintf(line, sizeof line, "%-9s %-8s %6s %17s %15s %7s %8s %7s %8s\n", "bot", "level",
                  "games", "win % (95%)", "waves p10-med-p90", "score", "finished", "coins",
                  "game min");
    out << line;
    for (const LevelRecord& r : report.levels) {
        LevelSummary s = summarize(r);
        char win[40], waves[40];
        // Shares become percentages: 10 wins of 10 print as 100.0 (72.2-100.0).
        std::snprintf(win, sizeof win, "%5.1f (%4.1f-%5.1f)", 100 * s.winRate, 100 * s.winLow,
                      100 * s.winHigh);
        std::snprintf(waves, sizeof waves, "%3.0f %4.1f %3.0f", s.wavesP10, s.wavesMedian,
                      s.wavesP90);
        // Game time is shown in minutes: 5400 seconds print as 90.
        std::snprintf(line, sizeof line, "%-9s %-8s %6ld %17s %15s %7.0f %8.2f %7.0f %8.0f\n",
                      r.bot.c_str(), levelName(r.level).c_str(), s.games, win, waves, s.scoreMedian,
                      s.finishedMean, s.coinsMean, s.gameSeconds / 60.0);
        out << line;
    }
}

}  // namespace zel

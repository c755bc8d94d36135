#include "app/sim/SimRun.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>
#include <utility>

#include "app/sim/SimGame.h"

namespace zel {

namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    std::string bot;
    int level;
    long index;
};

std::string clock(double seconds) {
    long s = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

}  // namespace

int threadCount(int threads) {
    if (threads > 0) return threads;
    unsigned cores = std::thread::hardware_concurrency();
    return cores ? static_cast<int>(cores) : 1;
}

std::string scratchFolder(int thread) {
    // Memory-backed where the system has it: a game writes its preferences often.
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    return (base / ("zelvora-sim-" + std::to_string(::getpid()) + "-" + std::to_string(thread)))
        .string();
}

namespace {

// The games of this shard: every bot on every level, each game index taken in turn by one
// shard of the run.
std::vector<Job> shardGames(const RunOptions& options) {
    std::vector<Job> jobs;
    for (const std::string& bot : options.bots)
        for (int level : options.levels)
            for (long i = 0; i < options.games; ++i)
                if (i % options.shardCount == options.shardIndex - 1)
                    jobs.push_back({bot, level, i});
    return jobs;
}

// One game played on a thread's own folder; its seed follows from the run's seed, the level
// and the game's index, whatever thread plays it.
GameRecord playJob(const Job& job, const RunOptions& options, const std::string& folder) {
    GameSetup setup;
    setup.level = job.level;
    setup.bot = job.bot;
    setup.seed = gameSeed(options.seed, job.level, job.index);
    setup.data = options.data;
    setup.dataDir = folder;
    GameResult r = playGame(setup);
    return {job.index, setup.seed, r.won, r.lost, r.waves, r.score, r.finished, r.coins, r.seconds};
}

// The games of a run, shared by its threads: each thread takes the next game not yet taken,
// and the first error stops them all.
struct GameQueue {
    const RunOptions& options;
    std::vector<Job> games;
    std::vector<GameRecord> results;
    std::atomic<std::size_t> next{0}, done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex lock;
    std::condition_variable finished;

    GameQueue(const RunOptions& runOptions, std::vector<Job> shard)
        : options(runOptions), games(std::move(shard)), results(games.size()) {}

    bool over() const { return done == games.size() || failed; }

    void work(int thread) {
        std::string folder = scratchFolder(thread);
        for (std::size_t j; !failed && (j = next.fetch_add(1)) < games.size();) {
            try {
                results[j] = playJob(games[j], options, folder);
            } catch (...) {
                std::lock_guard guard(lock);
                if (!error) error = std::current_exception();
                failed = true;
            }
            ++done;
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::lock_guard guard(lock);
        finished.notify_all();
    }
};

// As many threads as asked (or cores), but never more than there are games.
int threadsFor(const RunOptions& options, std::size_t games) {
    return std::max(1, std::min<int>(threadCount(options.threads),
                                     static_cast<int>(std::max<std::size_t>(1, games))));
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string progressLine(std::size_t done, std::size_t games, double elapsed) {
    double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0;
    double left = rate > 0 ? static_cast<double>(games - done) / rate : 0.0;
    char line[160];
    std::snprintf(line, sizeof line, "%zu/%zu games, %.1f games/s, %s left", done, games, rate,
                  clock(left).c_str());
    return line;
}

// Waits for the games to end (or the first error), showing how far the run is: rewritten in
// place on a terminal, a line every ten seconds otherwise.
void waitForGames(GameQueue& queue, Clock::time_point start, std::ostream* progress) {
    bool tty = isatty(STDERR_FILENO);
    auto lastLine = start;
    while (true) {
        {
            std::unique_lock guard(queue.lock);
            queue.finished.wait_for(guard, std::chrono::milliseconds(200),
                                    [&] { return queue.over(); });
        }
        if (queue.over()) break;
        auto now = Clock::now();
        if (!progress || (!tty && now - lastLine < std::chrono::seconds(10))) continue;
        lastLine = now;
        double elapsed = std::chrono::duration<double>(now - start).count();
        *progress << (tty ? "\r" : "") << progressLine(queue.done, queue.games.size(), elapsed)
                  << (tty ? "   " : "\n") << std::flush;
    }
}

void printSummary(std::ostream& progress, std::size_t games, double elapsed, int threads) {
    bool tty = isatty(STDERR_FILENO);
    char line[160];
    std::snprintf(line, sizeof line, "%zu games in %.1f s on %d threads, %.1f games/s", games,
                  elapsed, threads, elapsed > 0 ? static_cast<double>(games) / elapsed : 0.0);
    progress << (tty ? "\r" : "") << line << "\n";
}

RunReport reportOf(const RunOptions& options, const std::vector<Job>& games,
                   const std::vector<GameRecord>& results) {
    RunReport report;
    report.seed = options.seed;
    report.data = options.dataFolder;
    for (std::size_t j = 0; j < games.size(); ++j)
        report.add(games[j].bot, games[j].level, results[j]);
    report.sort();
    return report;
}

}  // namespace

RunReport runSimulation(const RunOptions& options, std::ostream* progress) {
    GameQueue queue(options, shardGames(options));
    int threads = threadsFor(options, queue.games.size());
    auto start = Clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back([&queue, t] { queue.work(t); });
    waitForGames(queue, start, progress);
    for (auto& t : pool) t.join();
    if (queue.error) std::rethrow_exception(queue.error);
    if (progress) printSummary(*progress, queue.games.size(), secondsSince(start), threads);
    return reportOf(options, queue.games, queue.results);
}

}  // namespace zel

#include "app/sim/SimRun.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>

#include "app/sim/SimGame.h"

namespace zel {

namespace {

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

RunReport runSimulation(const RunOptions& options, std::ostream* progress) {
    std::vector<Job> jobs;
    for (const std::string& bot : options.bots)
        for (int level : options.levels)
            for (long i = 0; i < options.games; ++i)
                if (i % options.shardCount == options.shardIndex - 1)
                    jobs.push_back({bot, level, i});

    std::vector<GameRecord> results(jobs.size());
    std::atomic<std::size_t> next{0}, done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex lock;
    std::condition_variable finished;

    auto work = [&](int thread) {
        std::string folder = scratchFolder(thread);
        for (std::size_t j; !failed && (j = next.fetch_add(1)) < jobs.size();) {
            try {
                GameSetup setup;
                setup.level = jobs[j].level;
                setup.bot = jobs[j].bot;
                setup.seed = gameSeed(options.seed, jobs[j].level, jobs[j].index);
                setup.data = options.data;
                setup.dataDir = folder;
                GameResult r = playGame(setup);
                results[j] = {jobs[j].index, setup.seed, r.won,   r.lost,   r.waves,
                              r.score,       r.finished, r.coins, r.seconds};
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
    };

    int threads =
        std::max(1, std::min<int>(threadCount(options.threads),
                                  static_cast<int>(std::max<std::size_t>(1, jobs.size()))));
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work, t);

    bool tty = isatty(STDERR_FILENO);
    auto lastLine = start;
    while (true) {
        {
            std::unique_lock guard(lock);
            finished.wait_for(guard, std::chrono::milliseconds(200),
                              [&] { return done == jobs.size() || failed; });
        }
        if (done == jobs.size() || failed) break;
        auto now = std::chrono::steady_clock::now();
        if (!progress || (!tty && now - lastLine < std::chrono::seconds(10))) continue;
        lastLine = now;
        double elapsed = std::chrono::duration<double>(now - start).count();
        std::size_t d = done;
        double rate = elapsed > 0 ? static_cast<double>(d) / elapsed : 0.0;
        double left = rate > 0 ? static_cast<double>(jobs.size() - d) / rate : 0.0;
        char line[160];
        std::snprintf(line, sizeof line, "%zu/%zu games, %.1f games/s, %s left", d, jobs.size(),
                      rate, clock(left).c_str());
        *progress << (tty ? "\r" : "") << line << (tty ? "   " : "\n") << std::flush;
    }
    for (auto& t : pool) t.join();
    if (error) std::rethrow_exception(error);
    if (progress) {
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char line[160];
        std::snprintf(line, sizeof line, "%zu games in %.1f s on %d threads, %.1f games/s",
                      jobs.size(), elapsed, threads,
                      elapsed > 0 ? static_cast<double>(jobs.size()) / elapsed : 0.0);
        *progress << (tty ? "\r" : "") << line << "\n";
    }

    RunReport report;
    report.seed = options.seed;
    report.data = options.dataFolder;
    for (std::size_t j = 0; j < jobs.size(); ++j)
        report.add(jobs[j].bot, jobs[j].level, results[j]);
    report.sort();
    return report;
}

}  // namespace zel

#include "app/sim/Bots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace zel {

std::uint64_t BotRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int BotRandom::below(int count) {
    return count <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

namespace {

// Calling the next wave early is the better play only when it brings a new top to move (an
// empty tower gets one) and overflows no tower; a wave under full towers brings nothing to
// play with and only fills the board sooner.
bool waveWorthCalling(const BotBoard& board) {
    bool emptyTower = false;
    for (int t = 0; t < board.towerCount(); ++t) {
        if (static_cast<int>(board.towers[t].size()) + 1 >= board.heights[t]) return false;
        emptyTower = emptyTower || board.towers[t].empty();
    }
    return emptyTower;
}

int sumOfSquaredHeights(const BotBoard& board) {
    int sum = 0;
    for (auto& t : board.towers) sum += static_cast<int>(t.size() * t.size());
    return sum;
}

int mergesOffered(const BotBoard& board) {
    int count = 0;
    for (int a = 0; a < board.towerCount(); ++a)
        for (int b = 0; b < board.towerCount(); ++b) count += board.mergesOn(a, b) ? 1 : 0;
    return count;
}

// A legal move at random.
class RandomBot : public Bot {
  public:
    BotMove choose(const BotBoard& board, BotRandom& random) override {
        std::vector<BotMove> moves = board.legalMoves();
        if (moves.empty()) return BotMove::wait();
        return moves[random.below(static_cast<int>(moves.size()))];
    }
};

// A merge where one exists (the longest chain), else the move that
// keeps the tallest tower lowest (of those, one that opens a merge); with no such move the next
// wave is called when that brings something to play with.
class GreedyBot : public Bot {
  public:
    BotMove choose(const BotBoard& board, BotRandom&) override {
        // Lowest tallest tower first; between those, a move that opens a merge for the next.
        auto measure = [](const BotBoard& b) {
            return std::tuple(b.tallest(), -mergesOffered(b), sumOfSquaredHeights(b));
        };
        BotMove best = BotMove::wait();
        // The longest chain; between those, the board the measure likes best.
        std::tuple<int, int, int, int> bestMerge{0, 0, 0, 0};
        for (const BotMove& m : board.legalMoves()) {
            if (!board.mergesOn(m.from, m.to)) continue;
            BotBoard after = board;
            int merges = after.play(m.from, m.to).merges;
            auto [tallest, offered, squares] = measure(after);
            std::tuple<int, int, int, int> key{-merges, tallest, offered, squares};
            if (best.kind == BotMove::Kind::Wait || key < bestMerge) {
                bestMerge = key;
                best = m;
            }
        }
        if (best.kind == BotMove::Kind::Move) return best;

        // Without a merge: a move that opens one and raises no tower to its top, else the move
        // that keeps the tallest tower lowest.
        auto opens = [&](const BotBoard& b) {
            bool safe = b.tallest() <= std::max(board.tallest(), b.heights.front() - 2);
            return std::tuple(safe && mergesOffered(b) > 0 ? 0 : 1, b.tallest(), -mergesOffered(b),
                              sumOfSquaredHeights(b));
        };
        auto bestMeasure = opens(board);
        for (const BotMove& m : board.legalMoves()) {
            BotBoard after = board;
            after.play(m.from, m.to);
            if (auto v = opens(after); v < bestMeasure) {
                bestMeasure = v;
                best = m;
            }
        }
        if (best.kind == BotMove::Kind::Move) return best;
        return waveWorthCalling(board) ? BotMove::callWave() : BotMove::wait();
    }
};

// One move ahead: every move (and waiting) is played on a copy of the board together with
// the best move that could follow it, then a wave of the mean wave number, and the board
// that results is weighed.
class LookaheadBot : public Bot {
  public:
    BotMove choose(const BotBoard& board, BotRandom& random) override {
        int wave = static_cast<int>(std::lround(board.meanWaveNumber()));
        BotMove best = BotMove::wait();
        double bestValue = withBestFollowUp(board, wave);
        for (const BotMove& m : board.legalMoves()) {
            BotBoard after = board;
            double v = gain(after.play(m.from, m.to)) + withBestFollowUp(after, wave);
            if (v > bestValue + 1e-9) {
                bestValue = v;
                best = m;
            }
        }
        // When every choice overflows at the next wave, looking ahead tells nothing: play on
        // as the greedy bot would.
        if (bestValue < kOverflow / 2) return GreedyBot().choose(board, random);
        if (best.kind == BotMove::Kind::Wait && waveWorthCalling(board)) return BotMove::callWave();
        return best;
    }

  private:
    static constexpr double kOverflow = -1e6;

    static double gain(const BotBoard::Outcome& o) {
        return 100.0 * o.finished + 10.0 * o.merges + 0.1 * o.score;
    }

    // The board's worth with the best next move (or none), after the wave.
    static double withBestFollowUp(const BotBoard& board, int wave) {
        double best = afterWave(board, wave);
        for (const BotMove& m : board.legalMoves()) {
            BotBoard after = board;
            double g = gain(after.play(m.from, m.to));
            best = std::max(best, g + afterWave(after, wave));
        }
        return best;
    }

    static double afterWave(BotBoard board, int wave) {
        if (!board.addWave(wave)) return kOverflow;
        // Free room, most of all on the tallest tower, and merges the board offers next.
        int slack = 0;
        for (int t = 0; t < board.towerCount(); ++t)
            slack += board.heights[t] - static_cast<int>(board.towers[t].size());
        return 2.0 * slack - 4.0 * board.tallest() + 3.0 * mergesOffered(board);
    }
};

}  // namespace

const std::vector<std::string>& botNames() {
    static const std::vector<std::string> names{"random", "greedy", "lookahead"};
    return names;
}

std::unique_ptr<Bot> makeBot(const std::string& name) {
    if (name == "random") return std::make_unique<RandomBot>();
    if (name == "greedy") return std::make_unique<GreedyBot>();
    if (name == "lookahead") return std::make_unique<LookaheadBot>();
    return nullptr;
}

}  // namespace zel

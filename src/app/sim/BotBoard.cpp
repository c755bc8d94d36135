/*
 * Copies the live towers into plain vectors and replays the game's rules on them, so a bot can try
 * moves without touching the engine. of() takes the copy; legalMoves() lists what play() may be
 * given, and addWave() puts a new row under the result. Everything after of() works on the copy
 * alone, apart from the random draw, which meanWaveNumber() replaces by an average.
 */
#include "app/sim/BotBoard.h"

#include <algorithm>
#include <cmath>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Engine.h"

namespace zel {

namespace {

// The wave draws numbers in 1 to 14.
constexpr int kMinWaveNumber = 1;
constexpr int kMaxWaveNumber = 14;

}  // namespace

BotBoard BotBoard::of(Engine&) {
    BotBoard board;
    M_Input* input = M_Input::I;
    // Without a controller the board has no towers, so it offers no legal moves.
    if (!input) return board;
    for (auto& object : input->TowerList) {
        Tower* tower = object ? object->getComponent<Tower>() : nullptr;
        if (!tower) continue;
        std::vector<int> numbers;
        for (int i = 0; i < tower->blockCount(); ++i)
            if (Block* b = tower->blockAt(i)) numbers.push_back(b->BlockNumber);
        board.towers.push_back(std::move(numbers));
        // Numbers and height are pushed together, so one index serves both vectors.
        board.heights.push_back(tower->TowerHeight);
    }
    if (M_Level* level = M_Level::I) board.target = level->levelInfo.Target;
    board.curve = input->RandomNumberCurve;
    board.multiply = input->RandomMultiply;
    return board;
}

int BotBoard::tallest() const {
    int most = 0;
    for (auto& t : towers) most = std::max(most, static_cast<int>(t.size()));
    return most;
}

bool BotBoard::legal(int from, int to) const {
    // The range checks come first because the next line indexes both vectors.
    if (from == to || from < 0 || to < 0 || from >= towerCount() || to >= towerCount())
        return false;
    return !towers[from].empty() && !full(to);
}

std::vector<BotMove> BotBoard::legalMoves() const {
    std::vector<BotMove> moves;
    for (int from = 0; from < towerCount(); ++from)
        for (int to = 0; to < towerCount(); ++to)
            if (legal(from, to)) moves.push_back(BotMove::move(from, to));
    return moves;
}

BotBoard::Outcome BotBoard::play(int from, int to) {
    Outcome out;
    // The move must be legal, as back() on an empty tower is undefined. With a target of 15, a 2
    // put on {4, 3, 2} gives 3, then 4, then 5: three merges scoring 3 + 8 + 10 = 21, since merges
    // after the first count double.
    int number = towers[from].back();
    towers[from].pop_back();
    std::vector<int>& stack = towers[to];
    stack.push_back(number);
    // The chain: the top block merges into the one below while they are equal.
    while (stack.size() >= 2 && stack[stack.size() - 1] == stack[stack.size() - 2]) {
        stack.pop_back();
        ++stack.back();
        ++out.merges;
        out.score += stack.back() * (out.merges > 1 ? 2 : 1);
        if (stack.back() >= target) {
            stack.pop_back();
            ++out.finished;
            break;
        }
    }
    return out;
}

bool BotBoard::addWave(int number) {
    bool fits = true;
    for (std::size_t i = 0; i < towers.size(); ++i) {
        // The insert goes on after an overflow, so every tower gets its block even when the result
        // is false. A tower of height 8 still fits with 7 blocks before the wave, but not with 8.
        towers[i].insert(towers[i].begin(), number);
        if (static_cast<int>(towers[i].size()) > heights[i]) fits = false;
    }
    return fits;
}

float BotBoard::average() const {
    int sum = 0, count = 0;
    for (auto& t : towers)
        for (int n : t) {
            sum += n;
            ++count;
        }
    return count ? static_cast<float>(sum) / static_cast<float>(count) : 1.0f;
}

float BotBoard::meanWaveNumber() const {
    // The curve at evenly spread points stands for the uniform draw.
    constexpr int kSamples = 16;
    float avr = average();
    float sum = 0.0f;
    for (int i = 0; i < kSamples; ++i) {
        // Midpoints of 16 equal slices, from 1/32 to 31/32. With a curve value of 0.5, multiply 2
        // and average 3, a sample gives floor(2.5) = 2.
        float u = (static_cast<float>(i) + 0.5f) / kSamples;
        float n = std::floor(curve.evaluate(u) * (multiply + avr));
        sum +=
            std::clamp(n, static_cast<float>(kMinWaveNumber), static_cast<float>(kMaxWaveNumber));
    }
    return sum / kSamples;
}

}  // namespace zel

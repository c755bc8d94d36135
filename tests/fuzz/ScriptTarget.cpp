#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzGame.h"
#include "FuzzTargets.h"
#include "app/headless/ScriptRunner.h"

namespace zel::fuzz {

namespace {

// Frames and waits past this many frames in all are left out: a long wait is valid and slow,
// and a fuzzer would spend its time in it.
constexpr double kMaxFrames = 600;

// The frames a line asks to run (0 for other commands; past the limit for any it cannot read).
// A wait counts the engine's frames in its seconds, as the script runner does.
double framesOf(const std::string& line, const Engine& engine) {
    std::istringstream in(line);
    std::string command, value;
    in >> command >> value;
    if (command != "frames" && command != "wait") return 0;
    // Read as the script runner reads numbers.
    double n = std::fabs(std::strtod(value.c_str(), nullptr));
    if (n != n) return kMaxFrames + 1;
    if (command == "frames") return n;
    // Longer than the limit in frames of any frame time under a second; and rounding so many
    // seconds to frames would overflow.
    if (n > kMaxFrames) return kMaxFrames + 1;
    return static_cast<double>(engine.framesIn(n));
}

}  // namespace

// The first byte picks the mode; the rest is the script.
int script(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzGame game(data[0] & 1);
    game.start();
    std::istringstream text(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    std::string kept;
    double frames = 0;
    for (std::string line; std::getline(text, line);) {
        double n = framesOf(line, game.engine());
        if (frames + n > kMaxFrames) continue;
        frames += n;
        kept += line + "\n";
    }
    std::ostringstream out, err;
    ScriptRunner runner(game.engine(), out, err);
    std::istringstream in(kept);
    runner.run(in);
    std::istringstream errors(err.str());
    for (std::string line; std::getline(errors, line);) {
        if (line.rfind("error: ", 0) != 0) broken("every error line starts with error: " + line);
        if (line.size() > 400) broken("an error line quotes only a short prefix: " + line);
    }
    game.checkBoard();
    return 0;
}

}  // namespace zel::fuzz

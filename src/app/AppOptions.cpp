/*
 * Reads the arguments once from left to right into an AppOptions and stops at the first one it
 * cannot use, leaving the reason in the result's error. Options read before that point stay set,
 * so a caller has to check ok() before using them. Rules that concern two options at once wait
 * until the loop is over, so the order of the arguments does not matter there. An option given
 * twice keeps its last value.
 */
#include "AppOptions.h"

#include <charconv>
#include <limits>

namespace zel {

namespace {

// The whole text has to be the number: from_chars takes no leading space or plus sign, and ptr ==
// end refuses leftovers, so "12" passes and "12a" does not. A number too large for T fails through
// ec. After "12a" out already holds 12, so it means nothing once this returns false.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads both sides into locals first, so out keeps its old size on failure. "800x600" splits at
// the first x into 800 and 600; "800x600x2" fails because "600x2" is not a number, and "32x600"
// because 32 is below 64.
bool parseSize(const std::string& text, Vec2& out) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    out = Vec2(static_cast<float>(w), static_cast<float>(h));
    return true;
}

}  // namespace

ParsedOptions parseAppOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    AppOptions& o = result.options;
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves i onto it, so that the loop does not read
        // it again as an option. A next argument starting with "--" counts as a missing value.
        // When this returns false the error is already set and the parser only has to return.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                result.error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            if (out.empty()) {
                result.error = "option " + arg + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return result;
        } else if (arg == "--assets") {
            if (!value(o.assets)) return result;
        } else if (arg == "--scene") {
            if (!value(o.scene)) return result;
        } else if (arg == "--script") {
            if (!value(o.script)) return result;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return result;
        } else if (arg == "--seed") {
            if (!value(text)) return result;
            std::uint32_t seed = 0;
            if (!parseNumber(text, seed)) {
                result.error =
                    "option --seed needs a whole number from 0 to 4294967295, not '" + text + "'";
                return result;
            }
            o.seed = seed;
        } else if (arg == "--frames") {
            if (!value(text)) return result;
            if (!parseNumber(text, o.frames) || o.frames < 1) {
                result.error =
                    "option --frames needs a whole number of at least 1, not '" + text + "'";
                return result;
            }
            framesGiven = true;
        } else if (arg == "--size") {
            if (!value(text)) return result;
            if (!parseSize(text, o.windowSize)) {
                result.error =
                    "option --size needs WIDTHxHEIGHT in points (64 to 16384), not '" + text + "'";
                return result;
            }
        } else {
            result.error = "unknown option '" + arg + "' (try --help)";
            return result;
        }
    }
    // framesGiven tells an explicit --frames from the initial 0, so --screenshot alone can fall
    // back to one frame.
    if (framesGiven && o.screenshot.empty())
        result.error = "option --frames goes with --screenshot FILE";
    else if (o.headless && !o.screenshot.empty())
        result.error = "option --screenshot needs the window: it cannot go with --headless";
    else if (!o.screenshot.empty() && !framesGiven)
        o.frames = 1;
    return result;
}

ParsedOptions parseAppOptions(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseAppOptions(args);
}

// The defaults and ranges are plain text here: a change to AppOptions or to the parser's limits
// has to be repeated by hand.
std::string usageText() {
    return R"(Usage: zelvora [options]

Zelvora, a 3D merge-tower puzzle game.

Options:
  --help, -h           show this text and exit
  --data-dir DIR       keep saved games and preferences in DIR
                       (default: $XDG_DATA_HOME/zelvora or ~/.local/share/zelvora)
  --assets DIR         read the game's data from DIR (default: the assets folder beside
                       the program, or its installed share/zelvora/assets)
  --scene NAME         the scene to start: endless (default), levels, or demo
  --seed N             seed the game's random numbers with N (0 to 4294967295)
  --size WxH           window size in points (default 540x960)
  --screenshot FILE    write the window's picture to FILE as PNG and exit
  --frames N           with --screenshot: run N frames first (default 1)
  --headless           run without a window, driven by commands (see --script)
  --script FILE        read commands from FILE (headless default: stdin); in the window
                       they are played first, then the game goes on (or --screenshot)

Keys: F11 toggles full screen. Closing the window ends the game; progress is kept.
)";
}

}  // namespace zel

// Command-line options of the zelvora program, and their parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace zel {

struct AppOptions {
    bool help = false;
    bool headless = false;
    std::string dataDir;  // empty: the default persistent data directory
    std::string assets;   // empty: found beside the executable
    std::string scene = "endless";
    std::optional<std::uint32_t> seed;
    std::string script;               // headless commands from this file; empty: stdin
    std::string screenshot;           // desktop: write the picture here after `frames` frames
    int frames = 0;                   // desktop with a screenshot: frames to run first
    Vec2 windowSize{540.0f, 960.0f};  // desktop: window size in screen points
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // empty when the command line is valid

    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name.
ParsedOptions parseAppOptions(const std::vector<std::string>& args);
ParsedOptions parseAppOptions(int argc, char** argv);

// The --help text.
std::string usageText();

}  // namespace zel

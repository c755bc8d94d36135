// Runs a headless script: one command a line, '#' starts a comment. Each frame lasts the
// engine's configured frame time.
// Errors (an unknown command, no such tower) go to the error stream as "error: ..." lines and
// make the exit status non-zero; the game goes on.
#pragma once

#include <fstream>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace zel {

class Engine;
class Tower;

class ScriptRunner {
  public:
    ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err);

    // A script line longer than this is an error, and only its start is kept.
    static constexpr std::size_t kMaxLineBytes = 4096;
    // The most frames one `frames` or `wait` command may run: ten minutes of game time, a few
    // seconds of running, so that a typing slip cannot hang a script.
    static constexpr long kMaxFrames = 120L * 60 * 10;

    // Opens a script file; an error message (naming the path) when it is not a readable file.
    static std::string openScript(const std::string& path, std::ifstream& file);
    // Outside text as an error line shows it: a short prefix, in quotes, with bytes that do not
    // print written as \xNN.
    static std::string quoted(std::string_view text);

    // Runs every line of the stream until its end, a `quit` or a quit signal (SIGTERM, SIGINT,
    // SIGHUP, see app/QuitSignals.h), which also stops a long `frames` or `wait` between frames.
    void run(std::istream& in);
    // Runs one line; returns false once the script has asked to quit.
    bool runLine(const std::string& line, int lineNumber = 0);

    int exitStatus() const { return failed_ ? 1 : 0; }
    bool quitRequested() const { return quit_; }

  private:
    void execute(const std::string& command, const std::vector<std::string>& args);
    void error(const std::string& message);
    int argInt(const std::vector<std::string>& args, std::size_t i, const std::string& what);
    double argNumber(const std::vector<std::string>& args, std::size_t i, const std::string& what);
    void expectArgs(const std::vector<std::string>& args, std::size_t min, std::size_t max);
    Tower& tower(int index);
    Vec2 towerPoint(int index);
    Vec2 blockPoint(int index, int block);
    void runFrames(int count);
    void tapAt(Vec2 screen);
    void clickButton(const std::string& handler, const std::string& argument);

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    int line_ = 0;
    bool failed_ = false;
    bool quit_ = false;
};

}  // namespace zel

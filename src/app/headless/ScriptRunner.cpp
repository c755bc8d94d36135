/*
 * Reads a script line by line, splits each line into words and carries out the command on the
 * engine. Control runs from run to runLine to execute, whose helpers check arguments, look up
 * towers, blocks and buttons, and throw ScriptError when something does not fit. runLine catches
 * that error and reports it, so one bad command does not end the script. Two flags outlive a line:
 * failed_ decides the exit status, and quit_ stops the reading.
 */
#include "app/headless/ScriptRunner.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/QuitSignals.h"
#include "app/headless/Snapshot.h"
#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Tap.h"
#include "platform/Ui.h"
#include "scene/ButtonHandlers.h"

namespace zel {

namespace {

// A command's failure: reported with its line, the script goes on.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Everything from the first '#' on is dropped, even in the middle of a word; without a '#', find
// gives npos and substr keeps the whole line. "tap-tower 2 # again" becomes "tap-tower" and "2",
// and a line of blanks or comment alone gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

// Returns an empty string on success, with file left open for run to read.
std::string ScriptRunner::openScript(const std::string& path, std::ifstream& file) {
    std::error_code ec;
    // The form with an error code does not throw. A path that does not exist is simply not a
    // directory, and is reported by the open below.
    auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status))
        return "the script " + path + " is a directory, not a file of commands";
    // Binary mode leaves the bytes as they are, so a line may still end in a carriage return,
    // which run takes off.
    file.open(path, std::ios::binary);
    if (!file) return "cannot read the script " + path;
    return "";
}

// Backslashes and single quotes are escaped as well, so the end of the quoted text and the escapes
// cannot be mistaken for its content. A tab comes out as \x09, and text of 41 bytes shows its
// first 40 followed by "..." after the closing quote.
std::string ScriptRunner::quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        // As an unsigned value a byte above 0x7F stays within two hex digits; a negative char
        // would be widened to an int and print as more. The four characters and the closing zero
        // then fit in escaped.
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    out += "'";
    if (text.size() > kShown) out += "...";
    return out;
}

// Lines are numbered from 1, counting blank and overlong ones, so that an error names the line an
// editor would show.
void ScriptRunner::run(std::istream& in) {
    int number = 0;
    std::string line;
    while (!quit_ && in) {
        // Read up to a line end, keeping no more than the longest line a script may have.
        line.clear();
        // Counts all the bytes of the line, while line stores at most kMaxLineBytes of them. The
        // rest is still read, so the next round starts at a true line start, and the error can
        // give the full length.
        std::size_t length = 0;
        bool ended = false;
        for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
            if (c == '\n') {
                ended = true;
                break;
            }
            if (length++ < kMaxLineBytes) line += static_cast<char>(c);
        }
        // A quit signal ends the script where it is; a line it cut short is not run.
        if (quitSignalled()) {
            // Checked after the read and before the line is run, because a signal may arrive while
            // the read is waiting for input.
            quit_ = true;
            break;
        }
        // No line end and no bytes means the input is finished. A last line without a line end has
        // a length and still runs, and an empty line in the middle has ended set.
        if (!ended && length == 0) break;
        ++number;
        // A line of exactly 4096 bytes passes and one of 4097 does not; a carriage return before
        // the line end is counted too.
        if (length > kMaxLineBytes) {
            // runLine, which normally sets line_, is skipped for this line, so the number is set
            // here for error.
            line_ = number;
            error("a line of " + std::to_string(length) + " bytes, longer than the " +
                  std::to_string(kMaxLineBytes) + " a command may have: " + quoted(line));
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        runLine(line, number);
    }
}

// Only ScriptError is caught here; any other exception passes through to the caller. A line
// without words does nothing, but still reports whether the script goes on.
bool ScriptRunner::runLine(const std::string& line, int lineNumber) {
    line_ = lineNumber;
    std::vector<std::string> w = words(line);
    if (w.empty()) return !quit_;
    std::string command = w.front();
    w.erase(w.begin());
    try {
        execute(command, w);
    } catch (const ScriptError& e) {
        error(e.what());
    }
    return !quit_;
}

// failed_ is never cleared, so a single error makes the exit status 1 however the later lines
// fare. A line number of 0, the default of runLine, is left out of the message.
void ScriptRunner::error(const std::string& message) {
    failed_ = true;
    err_ << "error: ";
    if (line_ > 0) err_ << "line " << line_ << ": ";
    err_ << message << '\n';
}

// Both bounds are inclusive. Commands call this before they read args, so the indexes they use
// afterwards exist.
void ScriptRunner::expectArgs(const std::vector<std::string>& args, std::size_t min,
                              std::size_t max) {
    if (args.size() < min || args.size() > max)
        throw ScriptError("expected " + std::to_string(min) +
                          (max != min ? " to " + std::to_string(max) : std::string()) +
                          " arguments, got " + std::to_string(args.size()));
}

double ScriptRunner::argNumber(const std::vector<std::string>& args, std::size_t i,
                               const std::string& what) {
    const std::string& text = args.at(i);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value has to
    // be removed first.
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // The whole word must be used up: "12x" stops strtod at the x and is refused.
    if (text.empty() || end != text.c_str() + text.size())
        throw ScriptError(what + " must be a number, not " + quoted(text));
    // A number too small for a double to tell from 0 (4.9e-324) is taken as it reads; one too
    // large for a double, or infinity, is not a number the game can use.
    if (!std::isfinite(v) || (errno == ERANGE && std::fabs(v) > 1.0))
        throw ScriptError(what + " must be a finite number, and " + quoted(text) +
                          " is too large for one");
    return v;
}

// The check is on the value, not the spelling, so "2.0" and "1e3" are accepted as 2 and 1000. The
// limit of 1e9 keeps the cast within the range of an int.
int ScriptRunner::argInt(const std::vector<std::string>& args, std::size_t i,
                         const std::string& what) {
    double v = argNumber(args, i, what);
    if (v != std::floor(v) || std::fabs(v) > 1e9)
        throw ScriptError(what + " must be a whole number, not " + quoted(args.at(i)));
    return static_cast<int>(v);
}

// The index is the place in TowerList, from 0. An index outside the list and a slot whose tower no
// longer exists get different messages; without an M_Input the board counts as having 0 towers.
Tower& ScriptRunner::tower(int index) {
    M_Input* input = M_Input::I;
    int count = input ? static_cast<int>(input->TowerList.size()) : 0;
    if (index < 0 || index >= count)
        throw ScriptError("no tower " + std::to_string(index) + " (the board has " +
                          std::to_string(count) + ")");
    Tower* t = input->TowerList[index] ? input->TowerList[index]->getComponent<Tower>() : nullptr;
    if (!t) throw ScriptError("tower " + std::to_string(index) + " is gone");
    return *t;
}

// Gives the screen position of the same touch point that the state snapshot reports for the tower,
// so the tower commands and the snapshot agree on where it is.
Vec2 ScriptRunner::towerPoint(int index) {
    Tower& t = tower(index);
    Camera* camera = Camera::main();
    if (!camera) throw ScriptError("the scene has no main camera");
    return Vec2(camera->worldToScreenPoint(towerTouchPoint(t)));
}

// Aims at the block's own position, not at the touch point of its tower.
Vec2 ScriptRunner::blockPoint(int index, int block) {
    Tower& t = tower(index);
    Block* b = t.blockAt(block);
    if (!b)
        throw ScriptError("tower " + std::to_string(index) + " has no block " +
                          std::to_string(block) + " (it holds " + std::to_string(t.blockCount()) +
                          ")");
    Camera* camera = Camera::main();
    if (!camera) throw ScriptError("the scene has no main camera");
    return Vec2(camera->worldToScreenPoint(b->transform().position()));
}

// Frames one after another; a quit signal stops them, and the script with them.
void ScriptRunner::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // Asked before each frame, so a long run stops within one frame of the signal and the
        // remaining frames are dropped.
        if (quitSignalled()) {
            quit_ = true;
            return;
        }
        engine_.frame();
    }
}

void ScriptRunner::tapAt(Vec2 screen) {
    // The qualified name is needed: a plain tapAt would find this member function instead of the
    // free one.
    zel::tapAt(engine_, screen);
}

void ScriptRunner::clickButton(const std::string& handler, const std::string& argument) {
    std::string name =
        quoted(handler) + (argument.empty() ? std::string() : " " + quoted(argument));
    // An unknown handler name is told apart from a known one that has no active button at the
    // moment, so a misspelling is easy to recognise.
    if (!findButtonHandler(handler))
        throw ScriptError("no button handler is named " + quoted(handler));
    auto buttons = UiEvents::findButtons(engine_.scene(), handler, argument);
    if (buttons.empty()) throw ScriptError("no active button bound to " + name);
    // The topmost of them that a tap at its centre would reach: a button under a screen or a
    // panel cannot be pressed by a player, nor by a script.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (!UiEvents::reachable(engine_.scene(), **it)) continue;
        // The first reachable button settles the outcome. If it refuses the click, the command
        // fails and the buttons below it are not tried.
        if (!(*it)->click())
            throw ScriptError("the button bound to " + name + " is not interactable");
        return;
    }
    throw ScriptError("the button bound to " + name + " is covered by another element");
}

// Arguments are checked before a command acts, and a failure leaves by ScriptError. The commands
// that press or move only change the input state; frames pass when the script asks for them with
// frames or wait.
void ScriptRunner::execute(const std::string& command, const std::vector<std::string>& args) {
    Input& input = engine_.input();
    if (command == "frames") {
        expectArgs(args, 1, 1);
        int n = argInt(args, 0, "the frame count");
        if (n < 0 || n > kMaxFrames)
            throw ScriptError("the frame count must be from 0 to " + std::to_string(kMaxFrames) +
                              " (ten minutes of game time), not " + args[0]);
        runFrames(n);
    } else if (command == "wait") {
        expectArgs(args, 1, 1);
        double s = argNumber(args, 0, "the seconds");
        // Seconds are turned into frames first and the limit is applied to the frames, so wait and
        // frames share the one maximum of 72000.
        long n = engine_.framesIn(s);
        if (n < 0 || n > kMaxFrames)
            throw ScriptError(
                "the wait must be from 0 to " +
                std::to_string(static_cast<long>(kMaxFrames * engine_.config().frameTime)) +
                " seconds (ten minutes of game time), not " + args[0]);
        runFrames(static_cast<int>(n));
    } else if (command == "press") {
        expectArgs(args, 2, 2);
        input.pointerDown(Vec2(argNumber(args, 0, "x"), argNumber(args, 1, "y")));
    } else if (command == "move") {
        expectArgs(args, 2, 2);
        input.pointerMove(Vec2(argNumber(args, 0, "x"), argNumber(args, 1, "y")));
    } else if (command == "release") {
        expectArgs(args, 0, 0);
        input.pointerUp();
    } else if (command == "press-tower") {
        expectArgs(args, 1, 1);
        input.pointerDown(towerPoint(argInt(args, 0, "the tower")));
    } else if (command == "press-block") {
        expectArgs(args, 2, 2);
        input.pointerDown(blockPoint(argInt(args, 0, "the tower"), argInt(args, 1, "the block")));
    } else if (command == "move-tower") {
        expectArgs(args, 1, 1);
        input.pointerMove(towerPoint(argInt(args, 0, "the tower")));
    } else if (command == "tap-tower") {
        expectArgs(args, 1, 1);
        tapAt(towerPoint(argInt(args, 0, "the tower")));
    } else if (command == "tap-block") {
        expectArgs(args, 2, 2);
        tapAt(blockPoint(argInt(args, 0, "the tower"), argInt(args, 1, "the block")));
    } else if (command == "key") {
        // A key of a desktop's keyboard, as the window passes it on.
        expectArgs(args, 1, 1);
        auto key = keyNamed(args[0]);
        if (!key)
            throw ScriptError("no key is named " + quoted(args[0]) + " (keys: " + keyNames() + ")");
        pressKey(engine_, *key);
    } else if (command == "button") {
        expectArgs(args, 1, 2);
        clickButton(args[0], args.size() > 1 ? args[1] : std::string());
    } else if (command == "state") {
        expectArgs(args, 0, 0);
        out_ << stateSnapshot(engine_).dump() << '\n';
    } else if (command == "prefs") {
        expectArgs(args, 0, 0);
        out_ << engine_.prefs().toJson() << '\n';
    } else if (command == "savefile") {
        expectArgs(args, 0, 0);
        // The name is asked for only when there is a level with a LevelObject. Without a name or
        // readable contents the command prints null, so the reader still gets an answer.
        std::string name = M_Level::I && M_Level::I->LevelObject ? M_Level::I->saveFileName() : "";
        auto contents = name.empty() ? std::nullopt : engine_.files().read(name);
        out_ << (contents ? *contents : std::string("null")) << '\n';
    } else if (command == "focus-lost") {
        // The window or page is put aside, as a player's phone does.
        expectArgs(args, 0, 0);
        if (M_Level::I) M_Level::I->onFocusLost();
    } else if (command == "level") {
        // A fresh start of level N of the table (1 is the first): the saved game is deleted,
        // the level number stored and the scene reloaded; its start screen is up after this.
        expectArgs(args, 1, 1);
        int n = argInt(args, 0, "the level");
        if (n < 1) throw ScriptError("levels are numbered from 1, not " + args[0]);
        if (M_Level::I) M_Level::I->DeleteSave();
        // The stored number counts from 0 while the command counts from 1: "level 3" stores 2.
        engine_.prefs().setInt("LevelNumber", n - 1);
        engine_.requestReload();
        engine_.runFrames(2);
    } else if (command == "quit") {
        expectArgs(args, 0, 0);
        // Only the flag is set here; run sees it before reading the next line.
        quit_ = true;
    } else {
        throw ScriptError("unknown command " + quoted(command));
    }
    // Flushed after each successful command, so a program driving the script through a pipe can
    // read the answer before it sends the next line.
    out_.flush();
}

}  // namespace zel

// The zelvora command line: options, their values, and clear errors for everything else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppOptions.h"
#include "app/AssetsLocation.h"
#include "support/TempDir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// No option is required: an empty list parses, and an unset seed stays an empty optional instead
// of a number, so a run without --seed can be told from one that asks for seed 0.
TEST(AppOptions, DefaultsWithNoArguments) {
    ParsedOptions p = parseAppOptions(Args{});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.help);
    EXPECT_EQ(p.options.scene, "endless");
    EXPECT_FALSE(p.options.seed.has_value());
    EXPECT_TRUE(p.options.dataDir.empty());
    EXPECT_EQ(p.options.windowSize, Vec2(540, 960));
}

TEST(AppOptions, ValuesAreRead) {
    // 4294967295 is the largest value of 32 unsigned bits, so the seed must be read at full width;
    // one more is refused in the table of bad command lines below.
    ParsedOptions p = parseAppOptions(Args{"--headless", "--data-dir", "/tmp/z", "--scene",
                                           "levels", "--seed", "4294967295", "--script", "s.txt"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.dataDir, "/tmp/z");
    EXPECT_EQ(p.options.scene, "levels");
    EXPECT_EQ(p.options.seed, 4294967295u);
    EXPECT_EQ(p.options.script, "s.txt");

    // Assigning a new result drops the first one whole, so nothing from the earlier command line
    // carries over into these checks.
    p = parseAppOptions(Args{"--screenshot", "x.png", "--frames", "30", "--size", "1080x1920"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.screenshot, "x.png");
    EXPECT_EQ(p.options.frames, 30);
    EXPECT_EQ(p.options.windowSize, Vec2(1080, 1920));

    p = parseAppOptions(Args{"--screenshot", "x.png"});
    EXPECT_EQ(p.options.frames, 1) << "a screenshot alone is of the first frame";
    EXPECT_TRUE(parseAppOptions(Args{"--help"}).options.help);
    EXPECT_TRUE(parseAppOptions(Args{"-h"}).options.help);
}

TEST(AppOptions, BadCommandLinesSayWhatIsWrong) {
    // The rows probe the edges of the parser. A value that is itself an option, as in --data-dir
    // --headless, counts as a missing value. A number must be used up to its last character, so
    // 12x fails, and 4294967296 is one past the largest seed. Some options are fine alone and
    // wrong together, or wrong without a partner: --frames needs --screenshot, which in turn
    // excludes --headless.
    struct Case {
        Args args;
        const char* message;
    } cases[] = {
        {.args = {"--fullscreen"}, .message = "unknown option '--fullscreen'"},
        {.args = {"extra"}, .message = "unknown option 'extra'"},
        {.args = {"--seed"}, .message = "--seed needs a value"},
        {.args = {"--seed", "-3"}, .message = "--seed needs a whole number"},
        {.args = {"--seed", "12x"}, .message = "--seed needs a whole number"},
        {.args = {"--seed", "4294967296"}, .message = "--seed needs a whole number"},
        {.args = {"--data-dir", "--headless"}, .message = "--data-dir needs a value"},
        {.args = {"--screenshot", "a.png", "--frames", "0"},
         .message = "--frames needs a whole number of at least 1"},
        {.args = {"--frames", "5"}, .message = "--frames goes with --screenshot"},
        {.args = {"--size", "540"}, .message = "--size needs WIDTHxHEIGHT"},
        {.args = {"--size", "10x10"}, .message = "--size needs WIDTHxHEIGHT"},
        {.args = {"--headless", "--screenshot", "a.png"}, .message = "cannot go with --headless"},
        {.args = {"--data-dir", ""}, .message = "--data-dir needs a value, not an empty one"},
        {.args = {"--script", ""}, .message = "--script needs a value, not an empty one"},
        {.args = {"--assets", ""}, .message = "--assets needs a value, not an empty one"},
    };
    for (const Case& c : cases) {
        ParsedOptions p = parseAppOptions(c.args);
        // The message needs only to occur somewhere in the error, which leaves the wording around
        // it free. An empty error contains none of the messages, so a bad command line that slips
        // through fails here as well.
        EXPECT_NE(p.error.find(c.message), std::string::npos)
            << "args[0]=" << c.args[0] << " gave: '" << p.error << "'";
    }
}

TEST(AppOptions, HelpListsEveryOption) {
    std::string help = usageText();
    // F11 is no command line option, but the help text has to mention it too.
    for (const char* option : {"--help", "--headless", "--data-dir", "--assets", "--scene",
                               "--seed", "--script", "--screenshot", "--frames", "--size", "F11"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

#ifdef ZEL_APP_PATH
// The program itself: its exit status and what it prints.
struct ProgramRun {
    // The exit code of the program, or -1 when the run did not end in a normal exit.
    int status;
    std::string out, err;
};

// Runs the program with args; before, when given, prefixes the command (a cd, an env).
ProgramRun runProgram(const std::string& args, const std::string& before = "") {
    // Each run gets a directory of its own for the two output files, apart from the one the
    // calling test works in. The return statement reads both files before dir is destroyed.
    test::TempDir dir;
    std::string out = (dir.path() / "out").string(), err = (dir.path() / "err").string();
    // The shell splits this string, so args goes in as it is and callers must quote their own
    // paths. Nothing is put between before and the program, so before has to end in a space. The
    // redirections belong to the program alone, not to a cd in front of it, and input from
    // /dev/null means it can never wait for a terminal.
    std::string command =
        before + "'" + ZEL_APP_PATH + "' " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
    // This is a wait status, not the exit code: on Linux an exit with 2 arrives as 512, which
    // WEXITSTATUS turns back into 2.
    int raw = std::system(command.c_str());
    // A file that cannot be opened gives an empty string, which then shows up as a failed check on
    // the output.
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(AppOptions, ProgramPrintsHelpAndRefusesUnknownOptions) {
    // Help was asked for, so it goes to standard output with status 0. Refusals go to standard
    // error with status 2, the value the other refusal tests expect as well.
    ProgramRun help = runProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--data-dir DIR"), std::string::npos);

    ProgramRun bad = runProgram("--no-such-option");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("unknown option '--no-such-option'"), std::string::npos) << bad.err;

    ProgramRun scene = runProgram("--scene nowhere --screenshot /dev/null");
    EXPECT_EQ(scene.status, 2);
    EXPECT_NE(scene.err.find("unknown scene 'nowhere'"), std::string::npos) << scene.err;
}

// The single quotes keep a path with spaces as one shell word; the path itself must not contain a
// single quote.
std::string quotedPath(const fs::path& path) {
    return "'" + path.string() + "'";
}

TEST(AppOptions, ProgramRefusesADirectoryAsItsScript) {
    test::TempDir dir;
    // The directory exists, so a check for existence alone would let it through as a script. The
    // data directory is named as well, which keeps the run inside the temporary directory.
    ProgramRun run = runProgram("--headless --data-dir " + quotedPath(dir.path() / "data") +
                                " --script " + quotedPath(dir.path()));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(dir.path().string() + " is a directory"), std::string::npos) << run.err;
}

TEST(AppOptions, ProgramFindsItsDataBesideItselfOrWhereAssetsSays) {
    fs::path beside = fs::path(ZEL_APP_PATH).parent_path() / "assets";
    EXPECT_TRUE(fs::exists(beside / "game.json")) << "the build puts the data beside the program";
    // The order of the candidates matters: the directory beside the program comes first, then the
    // installed layout, where /usr/local/bin/zelvora leads to /usr/local/share/zelvora/assets.
    EXPECT_EQ(assetsCandidates(fs::path(ZEL_APP_PATH)).front(), beside);
    EXPECT_EQ(assetsCandidates("/usr/local/bin/zelvora")[1],
              fs::path("/usr/local/share/zelvora/assets"));

    test::TempDir dir;
    // The data beside the program is there, as checked above, yet a wrong --assets still ends the
    // run: a named directory is not silently replaced by the default one.
    ProgramRun missing = runProgram("--headless --assets " + quotedPath(dir.path() / "nowhere"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find((dir.path() / "nowhere").string() + " is not one"),
              std::string::npos)
        << missing.err;

    // A copy of the data with a number the JSON reader cannot hold.
    fs::copy(beside, dir.path() / "assets", fs::copy_options::recursive);
    // The text is read in full before the same file is opened for writing below, which empties it.
    // Only the copy changes, since other tests run with the data of the build.
    std::ifstream in(dir.path() / "assets" / "game.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string game = text.str();
    // The 11 characters replaced are the key, its colon and the space. The old value stays behind
    // as the value of "was", so 0.5 would become 1e400, "was": 0.5 and the file is still
    // well-formed JSON. The largest double is about 1.8e308, so 1e400 does not fit. If the key
    // were missing, replace would throw std::out_of_range.
    game.replace(game.find("\"SetTime\": "), 11, "\"SetTime\": 1e400, \"was\": ");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(dir.path() / "assets" / "game.json") << game;
    ProgramRun broken = runProgram("--headless --data-dir " + quotedPath(dir.path() / "data") +
                                   " --assets " + quotedPath(dir.path() / "assets"));
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find((dir.path() / "assets" / "game.json").string() +
                              ": field 'controller.SetTime'"),
              std::string::npos)
        << broken.err;
}

TEST(AppOptions, ProgramSaysOnceThatItsDataDirectoryCannotBeWrittenAndPlaysOn) {
    test::TempDir dir;
    // A path below a regular file cannot be created by any user, not even root, which makes this
    // failure more dependable than one built on permissions.
    std::ofstream(dir.path() / "file") << "x";
    std::ofstream(dir.path() / "script") << "button PlayButton 1\nframes 240\nstate\n";
    fs::path data = dir.path() / "file" / "zelvora";
    ProgramRun run = runProgram("--headless --data-dir " + quotedPath(data) + " --script " +
                                quotedPath(dir.path() / "script"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"towers\""), std::string::npos) << "the game played on";
    // The whole of standard error is compared, so a second report, or any other line, fails the
    // test.
    EXPECT_EQ(run.err, "error: cannot write in the data directory " + data.string() +
                           ": Not a directory; the game plays on and keeps what it could not "
                           "write in memory\n")
        << "said once, with the reason";
}

TEST(AppOptions, ProgramWithNoHomeSaysWhereItKeepsItsData) {
    test::TempDir dir;
    // The cd happens in the shell that std::system starts, so the test process stays where it is.
    // With both variables removed, the program falls back to zelvora-data in its current
    // directory.
    ProgramRun run = runProgram(
        "--headless", "cd " + quotedPath(dir.path()) + " && env -u HOME -u XDG_DATA_HOME ");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find((dir.path() / "zelvora-data").string()), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_directory(dir.path() / "zelvora-data"));
}
#endif

}  // namespace
}  // namespace zel

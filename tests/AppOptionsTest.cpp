// The zelvora command line: options, their values, and clear errors for everything else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/AppOptions.h"
#include "support/TempDir.h"

namespace zel {
namespace {

using Args = std::vector<std::string>;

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
    ParsedOptions p = parseAppOptions(Args{"--headless", "--data-dir", "/tmp/z", "--scene",
                                           "levels", "--seed", "4294967295", "--script", "s.txt"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.dataDir, "/tmp/z");
    EXPECT_EQ(p.options.scene, "levels");
    EXPECT_EQ(p.options.seed, 4294967295u);
    EXPECT_EQ(p.options.script, "s.txt");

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
    struct Case {
        Args args;
        const char* message;
    } cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"extra"}, "unknown option 'extra'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        {{"--seed", "12x"}, "--seed needs a whole number"},
        {{"--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--frames needs a whole number of at least 1"},
        {{"--frames", "5"}, "--frames goes with --screenshot"},
        {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--screenshot", "a.png"}, "cannot go with --headless"},
    };
    for (const Case& c : cases) {
        ParsedOptions p = parseAppOptions(c.args);
        EXPECT_NE(p.error.find(c.message), std::string::npos)
            << "args[0]=" << c.args[0] << " gave: '" << p.error << "'";
    }
}

TEST(AppOptions, HelpListsEveryOption) {
    std::string help = usageText();
    for (const char* option : {"--help", "--headless", "--data-dir", "--scene", "--seed",
                               "--script", "--screenshot", "--frames", "--size", "F11"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

#ifdef ZEL_APP_PATH
// The program itself: its exit status and what it prints.
struct ProgramRun {
    int status;
    std::string out, err;
};

ProgramRun runProgram(const std::string& args) {
    test::TempDir dir;
    std::string out = (dir.path() / "out").string(), err = (dir.path() / "err").string();
    std::string command = std::string("'") + ZEL_APP_PATH + "' " + args + " >'" + out + "' 2>'" +
                          err + "' </dev/null";
    int raw = std::system(command.c_str());
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(AppOptions, ProgramPrintsHelpAndRefusesUnknownOptions) {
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
#endif

}  // namespace
}  // namespace zel

// Every file of the fuzz targets' corpus, replayed through its target in the normal suite and
// under the sanitizers: the seeds, and each finding kept as a regression case. A target aborts
// when a promise breaks, so a test that ends is a test that passed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

class FuzzCorpus : public ::testing::TestWithParam<fuzz::NamedTarget> {};

TEST_P(FuzzCorpus, EveryCaseRunsThroughItsTarget) {
    fs::path dir = fs::path(ZEL_FUZZ_CORPUS_DIR) / GetParam().name;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::vector<fs::path> cases;
    for (const auto& entry : fs::directory_iterator(dir)) cases.push_back(entry.path());
    std::sort(cases.begin(), cases.end());
    ASSERT_FALSE(cases.empty());
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

// The valid saves of the corpus reach the restore: a target that never resumes a game would
// fuzz nothing past the file's first check.
TEST(FuzzCorpusSaveGame, TheValidSavesAreResumed) {
    int before = fuzz::savedGamesResumed();
    for (const char* name : {"endless-written.json", "levels-written.json"}) {
        std::ifstream in(fs::path(ZEL_FUZZ_CORPUS_DIR) / "savegame" / name, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(bytes.empty()) << name;
        fuzz::saveGame(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    EXPECT_EQ(fuzz::savedGamesResumed() - before, 2);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzCorpus, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zel

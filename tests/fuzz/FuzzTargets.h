// The fuzz targets: one function for each thing the game reads from outside. Each takes any
// bytes, feeds them to the real reader (and, for saved games and scripts, the real scene), and
// aborts with a message when a property the game promises does not hold. libFuzzer drives them
// (scripts/fuzz); the normal test suite replays their corpus (FuzzCorpusTest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// prefs.json through the files and the preferences: what loads is an object of integers that
// survives a save and a load unchanged.
int prefs(const std::uint8_t* data, std::size_t size);
// The saved game of the level object, read at the start of the real play scene.
int saveGame(const std::uint8_t* data, std::size_t size);
// How many of the saved games given to saveGame were resumed (the rest were kept aside).
int savedGamesResumed();
// One authored file (the first byte picks game.json, levels.json or sounds.json) among the
// shipped others: it loads or is refused with a DataError, nothing else.
int gameData(const std::uint8_t* data, std::size_t size);
// A WAV clip: decoded into whole sample frames of a playable format, or refused.
int wav(const std::uint8_t* data, std::size_t size);
// Lines of a headless script, played on the real play scene.
int script(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    const char* name;
    Target run;
};
// Every target by the name of its corpus folder.
const std::vector<NamedTarget>& targets();

// Stops the run with a message: a property the game promises was broken.
[[noreturn]] void broken(const std::string& what);

}  // namespace zel::fuzz

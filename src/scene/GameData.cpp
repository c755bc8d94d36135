/*
 * Reads game.json, levels.json and sounds.json from one folder into a single GameData, stopping at
 * the first value it refuses. load() runs one reader per file in a fixed order, because levels are
 * checked against the colours and tower taken from game.json. Each file's reader owns a DataReader
 * while the JSON references taken from it are in use, and passes it down to section readers that
 * fill one record each. A missing key is an error, so no default member value stands in for an
 * absent field. The folder path can be changed until the first call of shipped(), which then keeps
 * its result for the rest of the run.
 */
#include "scene/GameData.h"

#include <cmath>

#include "levels/LevelSaveSystem.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "scene/DataReader.h"

namespace zel {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Upper limit for whole numbers that have no tighter bound of their own, such as prices and wave
// counts; small enough to fit an int with plenty of room.
constexpr int kBig = 1000000;

// Accepts exactly '#' and six hex digits, in either case, and gives an opaque colour with channels
// from 0 to 1. There is no short form and no alpha.
Color parseColor(const DataReader& r, const json& v, const std::string& path) {
    if (!v.is_string()) r.fail(path, "must be a colour like \"#RRGGBB\"");
    std::string s = v.get<std::string>();
    // These tests must come before the conversion: std::stoi would read "1g" as 1 and would throw
    // an exception of its own on "zz", which readFile does not catch. The length test comes first,
    // so s[0] is read only from a string of seven characters.
    if (s.size() != 7 || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        r.fail(path, "must be a colour like \"#RRGGBB\", not \"" + s + "\"");
    // Channel i starts at character 1 + 2 * i. For "#4CC9F0", channel(1) takes "C9" from position
    // 3, which is 201, and gives 201 / 255, about 0.79.
    auto channel = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
    return Color(channel(0), channel(1), channel(2), 1.0f);
}

// The level object's name names its saved-game file, "<name>.json", in the data directory.
std::string levelObjectNameProblem(const std::string& name) {
    // Counted in bytes; a name of exactly 64 passes.
    constexpr std::size_t kMaxLength = 64;
    const std::string plain = "must be a plain file name (it names the saved-game file): ";
    if (name.empty()) return plain + "it is empty";
    if (name.size() > kMaxLength)
        return plain + "at most " + std::to_string(kMaxLength) + " characters, not " +
               std::to_string(name.size());
    // An allow-list: with no dot, slash or backslash in it, the name cannot point outside the data
    // directory or bring an extension of its own.
    if (name.find_first_not_of(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
        std::string::npos)
        return plain + "only letters, digits, '_' and '-', not \"" + name + "\"";
    // Asked of the full file name, as the saved-game code would form it, so a clash is found even
    // though the level name itself has no extension.
    if (Files::isEngineFileName(LevelSaveSystem::fileNameFor(name)))
        return "must not be \"" + name + "\": the game keeps a file of its own, " +
               LevelSaveSystem::fileNameFor(name) + ", under that name";
    // An empty result means the name is acceptable; readScene fails on anything else and uses the
    // text as the problem.
    return "";
}

// Reads one entry of "scenes" by its key, with the same key forming the path shown in errors, such
// as "scenes.endless.version_2048".
SceneFlags readScene(const DataReader& r, const json& scenes, const std::string& name) {
    std::string p = "scenes." + name;
    const json& s = r.at(scenes, name, p);
    SceneFlags f;
    f.LevelSystem = r.boolean(s, "LevelSystem", p + ".LevelSystem");
    f.version_2048 = r.boolean(s, "version_2048", p + ".version_2048");
    f.levelObjectName = r.text(s, "levelObjectName", p + ".levelObjectName");
    if (std::string problem = levelObjectNameProblem(f.levelObjectName); !problem.empty())
        r.fail(p + ".levelObjectName", problem);
    return f;
}

// Needs at least three curves; further ones are kept too, in file order. The index goes into the
// path, so a bad second curve is reported as "controller.RandomCurves[1]".
std::vector<Curve> readCurves(const DataReader& r, const json& obj, const std::string& key,
                              const std::string& path) {
    std::vector<Curve> out;
    const json& list = r.array(obj, key, path, 3);
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(r.curve(list[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

// Reads a list of at least minSize numbers, each from min to max inclusive, keeping the order of
// the file.
std::vector<float> readFloats(const DataReader& r, const json& obj, const std::string& key,
                              const std::string& path, std::size_t minSize, double min,
                              double max) {
    std::vector<float> out;
    const json& list = r.array(obj, key, path, minSize);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string p = path + "[" + std::to_string(i) + "]";
        if (!list[i].is_number()) r.fail(p, "must be a number");
        double d = list[i].get<double>();
        // Tested as a double, before the narrowing: a value such as 1e300 does not fit a float, so
        // it has to be refused first.
        if (!std::isfinite(d) || d < min || d > max) r.fail(p, "is outside the allowed range");
        out.push_back(static_cast<float>(d));
    }
    return out;
}

// The lambdas below use one key both for the lookup and for the error path, so the two cannot
// drift apart. They capture c by reference, which points into the JSON held by r.
ControllerData readController(const DataReader& r, const json& root) {
    const json& c = r.at(root, "controller", "controller");
    auto number = [&](const char* key, double min, double max) {
        return static_cast<float>(r.number(c, key, std::string("controller.") + key, min, max));
    };
    auto curve = [&](const char* key) {
        std::string path = std::string("controller.") + key;
        return r.curve(r.at(c, key, path), path);
    };
    auto price = [&](const char* key) {
        return r.integer(c, key, std::string("controller.") + key, 0, kBig);
    };
    ControllerData ctl;
    ctl.startYpos = number("startYpos", 0, 10);
    // Unlike startYpos, this may not be 0: the smallest step accepted is 0.05.
    ctl.perYpos = number("perYpos", 0.05, 10);
    ctl.ExitAnimTime = number("ExitAnimTime", 0, 10);
    ctl.MoveAnimTime = number("MoveAnimTime", 0, 10);
    ctl.EnterAnimTime = number("EnterAnimTime", 0, 10);
    // The wave bar divides by the wave time.
    ctl.SetTime = number("SetTime", 0.1, 3600);
    ctl.LevelWaveCounter = r.integer(c, "LevelWaveCounter", "controller.LevelWaveCounter", 0, kBig);
    ctl.NotMergeFallCurve = curve("NotMergeFallCurve");
    ctl.MergeFallCurve = curve("MergeFallCurve");
    ctl.RandomCurves = readCurves(r, c, "RandomCurves", "controller.RandomCurves");
    ctl.RandomMultiplyFloats =
        readFloats(r, c, "RandomMultiplyFloats", "controller.RandomMultiplyFloats", 3, -100, 100);
    ctl.BombPrice = price("BombPrice");
    ctl.ChangePrice = price("ChangePrice");
    ctl.ShufflePrice = price("ShufflePrice");
    return ctl;
}

TowerData readTower(const DataReader& r, const json& root) {
    const json& t = r.at(root, "tower", "tower");
    TowerData tower;
    tower.TowerHeight = r.integer(t, "TowerHeight", "tower.TowerHeight", 1, 50);
    tower.StartBlockAmount = r.integer(t, "StartBlockAmount", "tower.StartBlockAmount", 0, 50);
    // The range above lets 0 through, so this test is what refuses it, with the reason in the
    // message.
    if (tower.StartBlockAmount == 0)
        r.fail("tower.StartBlockAmount",
               "is 0: every tower would start empty and no board could ever start");
    // Equal values pass, so a tower may start full.
    if (tower.StartBlockAmount > tower.TowerHeight)
        r.fail("tower.StartBlockAmount", "is more than tower.TowerHeight");
    return tower;
}

LevelSettingsData readLevelSettings(const DataReader& r, const json& root) {
    const json& ls = r.at(root, "levelSettings", "levelSettings");
    LevelSettingsData s;
    s.StartMinNumber = r.integer(ls, "StartMinNumber", "levelSettings.StartMinNumber", 1, 14);
    // The minimum just read is the lower bound here: with StartMinNumber 3 the maximum must be 3
    // to 14. This fixes the order of the two reads; equal values give a range of one number.
    s.StartMaxNumber =
        r.integer(ls, "StartMaxNumber", "levelSettings.StartMaxNumber", s.StartMinNumber, 14);
    s.TowerNumber = r.integer(ls, "TowerNumber", "levelSettings.TowerNumber", 1, 12);
    return s;
}

// After readTower: a manual height must hold the start blocks.
GameManagerData readGameManager(const DataReader& r, const json& root, int startBlockAmount) {
    const json& g = r.at(root, "game", "game");
    GameManagerData m;
    const json& prices = r.array(g, "StartPrices", "game.StartPrices", 2);
    // array() checks only a minimum, so one entry fails there and three entries fail here.
    if (prices.size() != 2) r.fail("game.StartPrices", "needs exactly 2 entries");
    for (int i = 0; i < 2; ++i)
        m.StartPrices.push_back(
            r.integerValue(prices[i], "game.StartPrices[" + std::to_string(i) + "]", 0, kBig));
    m.Manuel = r.boolean(g, "Manuel", "game.Manuel");
    m.ManuelTowerNumber = r.integer(g, "ManuelTowerNumber", "game.ManuelTowerNumber", 1, 12);
    m.ManuelTowerHeight = r.integer(g, "ManuelTowerHeight", "game.ManuelTowerHeight", 0, 50);
    m.ManuelGapPerTower =
        static_cast<float>(r.number(g, "ManuelGapPerTower", "game.ManuelGapPerTower", 0, 20));
    // A manual height of 0 is accepted and skips this comparison, as does Manuel being false.
    // Otherwise, with 4 start blocks, a height of 3 fails and 4 passes.
    if (m.Manuel && m.ManuelTowerHeight != 0 && startBlockAmount > m.ManuelTowerHeight)
        r.fail("game.ManuelTowerHeight", "is less than tower.StartBlockAmount");
    return m;
}

AutosaveData readSave(const DataReader& r, const json& root) {
    const json& s = r.at(root, "save", "save");
    AutosaveData save;
    save.perTime = static_cast<float>(r.number(s, "perTime", "save.perTime", 0, 3600));
    // Both size lists need three or more entries, each from 0 to 100.
    save.TopBlockSizes = readFloats(r, s, "TopBlockSizes", "save.TopBlockSizes", 3, 0, 100);
    save.BottomBlockSizes =
        readFloats(r, s, "BottomBlockSizes", "save.BottomBlockSizes", 3, 0, 100);
    return save;
}

ShakeData readShake(const DataReader& r, const json& root) {
    const json& sh = r.at(root, "shake", "shake");
    ShakeData shake;
    shake.duration = static_cast<float>(r.number(sh, "duration", "shake.duration", 0, 10));
    shake.curve = r.curve(r.at(sh, "curve", "shake.curve"), "shake.curve");
    return shake;
}

// Writes straight into the GameData, since the camera's values are plain members of it and not a
// record of their own.
void readCamera(const DataReader& r, const json& root, GameData& d) {
    const json& cam = r.at(root, "camera", "camera");
    const json& pos = r.array(cam, "position", "camera.position", 3);
    for (int i = 0; i < 3; ++i) {
        if (!pos[i].is_number() || std::fabs(pos[i].get<double>()) > 1000)
            r.fail("camera.position", "must hold three numbers from -1000 to 1000");
        d.cameraPosition[i] = pos[i].get<float>();
    }
    // The limits stop one degree short of looking straight up or down.
    d.cameraPitchDegrees =
        static_cast<float>(r.number(cam, "pitchDegrees", "camera.pitchDegrees", -89, 89));
    d.cameraFieldOfView =
        static_cast<float>(r.number(cam, "fieldOfView", "camera.fieldOfView", 10, 120));
}

// The order of the list matters: a number's colour is found by its position, so inserting an entry
// shifts the colours of all the numbers after it.
std::shared_ptr<ColorScriptable> readColors(const DataReader& r, const json& root) {
    const json& colors = r.array(root, "colors", "colors", 2);
    auto pack = std::make_shared<ColorScriptable>();
    for (std::size_t i = 0; i < colors.size(); ++i)
        pack->NumbersColor.push_back(parseColor(r, colors[i], "colors[" + std::to_string(i) + "]"));
    return pack;
}

// game.json, section by section, in the order of the file.
void readGame(GameData& d, const fs::path& dir) {
    DataReader r(dir / "game.json");
    const json& root = r.root();
    const json& scenes = r.at(root, "scenes", "scenes");
    d.endless = readScene(r, scenes, "endless");
    d.levels = readScene(r, scenes, "levels");
    // Each mode keeps its own saved game, in the file named after its level object.
    if (d.levels.levelObjectName == d.endless.levelObjectName)
        r.fail("scenes.levels.levelObjectName",
               "must differ from scenes.endless.levelObjectName (\"" + d.endless.levelObjectName +
                   "\"): each mode keeps its own saved game");
    d.controller = readController(r, root);
    d.tower = readTower(r, root);
    d.levelSettings = readLevelSettings(r, root);
    // Takes the start block amount from d.tower, so readTower has to run first.
    d.game = readGameManager(r, root, d.tower.StartBlockAmount);
    d.save = readSave(r, root);
    d.shake = readShake(r, root);
    readCamera(r, root, d);
    d.colors = readColors(r, root);
}

// The last valid index of the colour table: 12 colours give 11. The size is made an int before the
// subtraction, so an empty table would give -1 and not wrap to a huge number.
int highestColoured(const GameData& d) {
    return static_cast<int>(d.colors->NumbersColor.size()) - 1;
}

// Curves and multipliers are each held to at least three entries, as in the controller section,
// but their lengths are not compared with each other.
LevelInfo::DifficultyParams readDifficulty(const DataReader& r, const json& entry,
                                           const std::string& p) {
    LevelInfo::DifficultyParams dp;
    dp.DifficualtyLevel =
        r.integer(entry, "DifficualtyLevel", p + ".DifficualtyLevel", -kBig, kBig);
    dp.RandomCurves = readCurves(r, entry, "RandomCurves", p + ".RandomCurves");
    dp.RandomMultiplyFloat =
        readFloats(r, entry, "RandomMultiplyFloat", p + ".RandomMultiplyFloat", 3, -100, 100);
    return dp;
}

// After the colours, the tower and the difficulties, which bound a level's fields.
LevelInfo::LevelParams readLevel(const DataReader& r, const json& l, const std::string& p,
                                 const GameData& d) {
    // Merges raise numbers up to the target, so the colour table must reach it.
    int maxTarget = std::min(highestColoured(d), 15);
    LevelInfo::LevelParams lp;
    lp.name = r.text(l, "name", p + ".name");
    lp.TowerAmount = r.integer(l, "TowerAmount", p + ".TowerAmount", 1, 12);
    // With 12 colours maxTarget is 11, so Target may be 2 to 11; with 20 colours the cap of 15
    // applies.
    lp.Target = r.integer(l, "Target", p + ".Target", 2, maxTarget);
    lp.TargetAmount = r.integer(l, "TargetAmount", p + ".TargetAmount", 1, kBig);
    lp.Wave = r.integer(l, "Wave", p + ".Wave", 0, kBig);
    lp.WaveTime = r.integer(l, "WaveTime", p + ".WaveTime", 1, 3600);
    lp.StartWith = r.integer(l, "StartWith", p + ".StartWith", 1, 14);
    // Counts from 1, so with three difficulties 1 to 3 are valid and 0 is refused.
    lp.difficulty =
        r.integer(l, "difficulty", p + ".difficulty", 1, static_cast<int>(d.difficulties.size()));
    // A start range of the single number 2 cannot fill a tower of two or more blocks without
    // two equal neighbours.
    if (lp.StartWith == 2 && d.tower.StartBlockAmount >= 2)
        r.fail(p + ".StartWith",
               "is 2: the start range 2 to 2 cannot fill towers of two or more start blocks");
    return lp;
}

void readLevels(GameData& d, const fs::path& dir) {
    DataReader r(dir / "levels.json");
    const json& root = r.root();
    // The difficulties must all be in d before the first level is read, because readLevel takes
    // their count as the upper bound of a level's difficulty.
    const json& diffs = r.array(root, "difficulties", "difficulties", 1);
    for (std::size_t i = 0; i < diffs.size(); ++i)
        d.difficulties.push_back(
            readDifficulty(r, diffs[i], "difficulties[" + std::to_string(i) + "]"));
    // At least one level is required, which is what makes the front() below valid.
    const json& levels = r.array(root, "levels", "levels", 1);
    for (std::size_t i = 0; i < levels.size(); ++i)
        d.levelTable.push_back(readLevel(r, levels[i], "levels[" + std::to_string(i) + "]", d));
    // The very first game fills every tower with the same fixed numbers, which never holds a
    // start number exactly once; the first level must therefore start plainly.
    if (d.levelTable.front().StartWith != 1)
        r.fail("levels[0].StartWith",
               "must be 1: the first board is the fixed first-open fill, which can never pass "
               "a start-number test");
}

// One clip of a group, loaded from assets/sounds (a plain file name only).
SoundEffect readSoundEffect(const DataReader& r, const json& entry, const std::string& q,
                            const fs::path& dir) {
    // A log for this clip alone, so that after a failed load its last line belongs to this clip
    // and can be quoted in the error.
    Log log;
    log.setEcho(false);
    SoundEffect e;
    std::string clip = r.text(entry, "audioClip", q + ".audioClip");
    // Refuses both kinds of slash on every platform, and two dots anywhere, so even "a..b.wav"
    // fails.
    if (clip.find_first_of("/\\") != std::string::npos || clip.find("..") != std::string::npos)
        r.fail(q + ".audioClip", "must be a file name in assets/sounds");
    // The clip is loaded while the data is read, so a missing or unreadable sound stops the
    // loading here and not when it is first played.
    e.audioClip = AudioClip::loadWav(dir / "sounds" / clip, log);
    if (!e.audioClip)
        r.fail(q + ".audioClip", "\"" + clip + "\" could not be loaded: " +
                                     (log.lines().empty() ? "" : log.lines().back().text));
    e.volumeScale = static_cast<float>(r.number(entry, "volumeScale", q + ".volumeScale", 0, 4));
    e.minPitch = static_cast<float>(r.number(entry, "minPitch", q + ".minPitch", 0.1, 4));
    e.maxPitch = static_cast<float>(r.number(entry, "maxPitch", q + ".maxPitch", e.minPitch, 4));
    return e;
}

SoundEffectGroup readSoundGroup(const DataReader& r, const json& entry, const std::string& p,
                                const fs::path& dir) {
    SoundEffectGroup g;
    g.name = r.text(entry, "name", p + ".name");
    // A minimum of 0 lets a group be empty, but the key itself must be present.
    const json& effects = r.array(entry, "soundEffects", p + ".soundEffects", 0);
    for (std::size_t k = 0; k < effects.size(); ++k)
        g.soundEffects.push_back(
            readSoundEffect(r, effects[k], p + ".soundEffects[" + std::to_string(k) + "]", dir));
    // Called last, once the name and all the effects are in place.
    g.GenerateName();
    return g;
}

void readSounds(GameData& d, const fs::path& dir) {
    DataReader r(dir / "sounds.json");
    d.sounds = std::make_shared<SoundPackSO>();
    const json& groups = r.array(r.root(), "soundEffectGroups", "soundEffectGroups", 1);
    for (std::size_t i = 0; i < groups.size(); ++i)
        d.sounds->soundEffectGroups.push_back(
            readSoundGroup(r, groups[i], "soundEffectGroups[" + std::to_string(i) + "]", dir));
    // Checked after all the groups are read, so their order does not matter and further groups are
    // allowed.
    for (const char* needed : {"Merge", "Fall"})
        if (!d.sounds->find(needed))
            r.fail("soundEffectGroups", std::string("needs a group named \"") + needed + "\"");
}

// The path lives in a function's static, set up on the first call, so it is ready even if another
// static's initialiser asks for it. Returning a reference lets the getter and the setter share it.
fs::path& assetsDirStorage() {
    static fs::path dir = ZEL_ASSETS_DIR;
    return dir;
}

}  // namespace

namespace {

// Runs the reader of one file; anything the JSON library throws past the field checks
// becomes the same kind of error, naming the file.
template <class ReadFile>
void readFile(GameData& d, const fs::path& dir, const char* name, ReadFile read) {
    // Only the JSON library's exceptions are rewrapped; errors raised through fail() already carry
    // the file's path and pass on unchanged.
    try {
        read(d, dir);
    } catch (const json::exception& e) {
        throw DataError((dir / name).string() + ": " + libraryMessage(e));
    }
}

}  // namespace

// The order is required: readLevels uses d.colors and d.tower from game.json. If a reader throws,
// the half-filled d is dropped with the call, so a caller gets complete data or none.
GameData GameData::load(const fs::path& dir) {
    GameData d;
    readFile(d, dir, "game.json", readGame);
    readFile(d, dir, "levels.json", readLevels);
    readFile(d, dir, "sounds.json", readSounds);
    return d;
}

fs::path GameData::assetsDir() {
    return assetsDirStorage();
}
// Must be called before the first shipped() to affect it; a later call changes what assetsDir()
// returns but does not reload the data.
void GameData::setAssetsDir(fs::path dir) {
    assetsDirStorage() = std::move(dir);
}

const GameData& GameData::shipped() {
    // Loaded on the first call and shared by all later ones. If load throws, the static stays
    // uninitialised and the next call tries again.
    static const GameData data = load(assetsDir());
    return data;
}

}  // namespace zel

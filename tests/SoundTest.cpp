// The sound player: picks within a group, pitch and volume, the sound switch, delayed requests,
// group naming, and the one sound player that survives scene reloads.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "feedback/MySoundSystem.h"
#include "support/Harness.h"
#include "support/PlayHarness.h"

namespace zel {
namespace {

// Sixty-four zero samples make a silent clip; the tests tell clips apart by name alone, so the
// content never matters.
std::shared_ptr<AudioClip> clip(const std::string& name) {
    return AudioClip::fromSamples(name, std::vector<std::int16_t>(64, 0));
}

// An empty clip name gives an effect whose audioClip is null, which is how the tests build an
// entry that has nothing to play. The defaults leave volume at full scale and pin the pitch to 1.
SoundEffect effect(const std::string& clipName, float volume = 1.0f, float minPitch = 1.0f,
                   float maxPitch = 1.0f) {
    SoundEffect e;
    e.audioClip = clipName.empty() ? nullptr : clip(clipName);
    e.volumeScale = volume;
    e.minPitch = minPitch;
    e.maxPitch = maxPitch;
    return e;
}

// lastRandomIndexRetrieved is left at its default, so a new group starts with no earlier pick to
// avoid.
SoundEffectGroup group(const std::string& name, std::vector<SoundEffect> effects) {
    SoundEffectGroup g;
    g.name = name;
    g.soundEffects = std::move(effects);
    return g;
}

// A scene holding one sound player, as the play scene builds it.
void buildPlayer(Scene& scene, std::shared_ptr<SoundPackSO> pack) {
    GameObject& player = scene.createObject("SoundPlayer");
    auto& source = player.addComponent<AudioSource>();
    auto& sound = player.addComponent<MySoundSystem>();
    sound.soundPackSO = pack;
    // The source sits on the same object as the player, so a player object that outlives a scene
    // reload brings its source with it.
    sound.AS = source;
}

// Runs one game with one sound player over the given groups. Each fixture has its own harness and
// so starts with no recorded plays, which is why the tables below build a new one per case. The
// seed fixes the random picks, making a failure repeatable.
class SoundFixture {
  public:
    explicit SoundFixture(std::vector<SoundEffectGroup> groups, std::uint32_t seed = 1)
        : h(seed), pack(std::make_shared<SoundPackSO>()) {
        pack->soundEffectGroups = std::move(groups);
        // The builder captures its own share of the pack by value, so it needs nothing from the
        // fixture when a reload runs it again, and the pack lives as long as the builder does.
        h.engine().loadScene([p = pack](Scene& scene) { buildPlayer(scene, p); });
        // Sound starts switched on; tests of other switch values overwrite this before they
        // request a sound.
        h.engine().prefs().setInt("IsSoundActive", 1);
    }

    const std::vector<AudioPlay>& plays() { return h.engine().audio().recorder()->plays(); }
    std::vector<std::string> clips() {
        std::vector<std::string> out;
        for (const AudioPlay& p : plays()) out.push_back(p.clip);
        return out;
    }
    // Returns the names of all clips recorded since the fixture was built, not just the ones from
    // this call, so an exact comparison works only on the first use.
    std::vector<std::string> playMany(const std::string& name, int count) {
        for (int i = 0; i < count; ++i) MySoundSystem::PlaySound(name);
        return clips();
    }
    int soundPlayers() {
        return static_cast<int>(h.scene().findComponents<MySoundSystem>().size());
    }

    test::Harness h;
    std::shared_ptr<SoundPackSO> pack;
};

// With two clips, never repeating the last pick leaves just the other one, so the order must be a,
// b, a, b or the reverse. Several seeds are tried because a single lucky sequence could alternate
// by chance.
TEST(SoundPick, TwoClipsAlternateStrictly) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SoundFixture f({group("Merge", {effect("a"), effect("b")})}, seed);
        std::vector<std::string> played = f.playMany("Merge", 40);
        ASSERT_EQ(played.size(), 40u);
        for (std::size_t i = 1; i < played.size(); ++i) ASSERT_NE(played[i], played[i - 1]);
    }
}

TEST(SoundPick, ThreeClipsNeverRepeatButComeBackAfterAnother) {
    SoundFixture f({group("Merge", {effect("a"), effect("b"), effect("c")})});
    std::vector<std::string> played = f.playMany("Merge", 300);
    bool cameBack = false;
    std::map<std::string, int> counts;
    for (std::size_t i = 0; i < played.size(); ++i) {
        ++counts[played[i]];
        if (i > 0) {
            ASSERT_NE(played[i], played[i - 1]);
        }
        // A fixed cycle a, b, c, a, b, c also avoids repeats but never matches two places back.
        // Seeing a, b, a shows that only the latest pick is excluded, not the two before it.
        if (i > 1 && played[i] == played[i - 2]) cameBack = true;
    }
    EXPECT_TRUE(cameBack);
    EXPECT_EQ(counts.size(), 3u);
}

// A group of one has to repeat, so the no-repeat rule is skipped and the remembered index stays at
// -1.
TEST(SoundPick, OneClipPlaysEveryTimeAndLeavesThePickAlone) {
    SoundFixture f({group("Fall", {effect("only")})});
    EXPECT_EQ(f.playMany("Fall", 5), std::vector<std::string>(5, "only"));
    EXPECT_EQ(f.pack->soundEffectGroups[0].lastRandomIndexRetrieved, -1);
}

TEST(SoundPick, GroupPicksOnItsOwn) {
    Random random(3);
    SoundEffectGroup empty = group("Empty", {});
    EXPECT_EQ(empty.GetEffect(random), nullptr);
    SoundEffectGroup two = group("Two", {effect("a"), effect("b")});
    const SoundEffect* first = two.GetEffect(random);
    // Read the index before the next pick overwrites it. With two effects, 1 - firstIndex is the
    // other one: 0 gives 1 and 1 gives 0.
    int firstIndex = two.lastRandomIndexRetrieved;
    // Comparing addresses shows that the pick points into the group's own vector rather than at a
    // copy.
    EXPECT_EQ(first, &two.soundEffects[firstIndex]);
    EXPECT_EQ(two.GetEffect(random), &two.soundEffects[1 - firstIndex]);
}

TEST(SoundPlay, PitchFollowsTheClipsRangeAndVolumeItsScale) {
    struct Case {
        float minPitch, maxPitch, volume;
    };
    const Case cases[] = {{.minPitch = 1.0f, .maxPitch = 1.0f, .volume = 1.0f},
                          {.minPitch = 1.3f, .maxPitch = 1.3f, .volume = 0.5f},
                          {.minPitch = 0.9f, .maxPitch = 1.1f, .volume = 0.8f}};
    for (const Case& c : cases) {
        SoundFixture f({group("Merge", {effect("m", c.volume, c.minPitch, c.maxPitch)})});
        f.playMany("Merge", 50);
        std::set<float> pitches;
        for (const AudioPlay& p : f.plays()) {
            EXPECT_GE(p.pitch, c.minPitch);
            EXPECT_LE(p.pitch, c.maxPitch);
            EXPECT_FLOAT_EQ(p.volume, c.volume);
            pitches.insert(p.pitch);
        }
        // A range with equal ends must give one single pitch, while 0.9 to 1.1 must give at least
        // two different values over the 50 plays.
        EXPECT_EQ(pitches.size() > 1, c.minPitch != c.maxPitch) << c.minPitch;
    }
}

TEST(SoundPlay, OnlyTheFirstGroupOfANameIsPlayed) {
    SoundFixture f({group("Merge", {effect("first")}), group("Merge", {effect("second")})});
    // Six plays make a random choice between the two groups show up: a fair one would pick the
    // first each time only once in 64 runs.
    EXPECT_EQ(f.playMany("Merge", 6), std::vector<std::string>(6, "first"));
}

// Each row breaks one condition for playing and leaves the others intact. The last row shows that
// the switch must be exactly 1; a nonzero value such as 2 is still silent.
TEST(SoundPlay, SilenceForWhatCannotPlay) {
    struct Case {
        const char* what;
        const char* name;
        int soundSwitch;
    };
    const Case cases[] = {
        {.what = "unknown name", .name = "Boom", .soundSwitch = 1},
        {.what = "names match exactly", .name = "merge", .soundSwitch = 1},
        {.what = "empty group", .name = "Empty", .soundSwitch = 1},
        {.what = "effect without a clip", .name = "NoClip", .soundSwitch = 1},
        {.what = "switch off", .name = "Merge", .soundSwitch = 0},
        {.what = "switch neither on nor off", .name = "Merge", .soundSwitch = 2},
    };
    for (const Case& c : cases) {
        SoundFixture f(
            {group("Merge", {effect("m")}), group("Empty", {}), group("NoClip", {effect("")})});
        f.h.engine().prefs().setInt("IsSoundActive", c.soundSwitch);
        MySoundSystem::PlaySound(c.name);
        EXPECT_TRUE(f.plays().empty()) << c.what;
    }
}

// The switch is changed between the request and the wake-up. A request made with sound off is
// still kept and plays if sound is on by then, while one made with sound on is dropped if it is
// off.
TEST(SoundPlay, DelayedRequestReadsTheSwitchWhenItWakes) {
    struct Case {
        int atRequest, atWake;
        bool plays;
    };
    const Case cases[] = {{.atRequest = 1, .atWake = 0, .plays = false},
                          {.atRequest = 0, .atWake = 1, .plays = true},
                          {.atRequest = 1, .atWake = 1, .plays = true}};
    for (const Case& c : cases) {
        SoundFixture f({group("Fall", {effect("fall")})});
        f.h.engine().prefs().setInt("IsSoundActive", c.atRequest);
        MySoundSystem::Instance->PlaySound("Fall", 0.1f);
        // The test counts on six frames ending before the 0.1 delay does, and on the twelve after
        // them carrying it past.
        f.h.frames(6);
        EXPECT_TRUE(f.plays().empty()) << "not before the delay";
        f.h.engine().prefs().setInt("IsSoundActive", c.atWake);
        f.h.frames(12);
        EXPECT_EQ(f.plays().size(), c.plays ? 1u : 0u) << c.atRequest << " then " << c.atWake;
    }
}

TEST(SoundPlay, GivenClipPlaysPlainlyOnlyWithSoundOnAndNoVolumeSet) {
    struct Case {
        int soundSwitch, volume;
        bool plays;
    };
    const Case cases[] = {{.soundSwitch = 1, .volume = 0, .plays = true},
                          {.soundSwitch = 0, .volume = 0, .plays = false},
                          {.soundSwitch = 1, .volume = 1, .plays = false}};
    for (const Case& c : cases) {
        SoundFixture f({group("Merge", {effect("m", 0.3f, 1.5f, 1.5f)})});
        MySoundSystem::PlaySound("Merge");  // leaves the source at another pitch
        f.h.engine().prefs().setInt("IsSoundActive", c.soundSwitch);
        f.h.engine().prefs().setInt("Volume", c.volume);
        MySoundSystem::PlaySound(*clip("given"));
        // The group play above is always recorded, so the total is 2 when the given clip plays and
        // 1 when it is refused.
        std::size_t expected = 1u + (c.plays ? 1u : 0u);
        // Stops here on a mismatch, so that back() below is sure to be the given clip and not the
        // earlier group play.
        ASSERT_EQ(f.plays().size(), expected);
        if (c.plays) {
            EXPECT_EQ(f.plays().back().clip, "given");
            EXPECT_FLOAT_EQ(f.plays().back().pitch, 1.0f);
            EXPECT_FLOAT_EQ(f.plays().back().volume, 1.0f);
        }
    }
}

TEST(SoundPlayer, OnlyOneSurvivesASecondScene) {
    SoundFixture f({group("Merge", {effect("m")})});
    MySoundSystem* first = MySoundSystem::Instance;
    ASSERT_NE(first, nullptr);
    for (int reload = 0; reload < 2; ++reload) {
        // This only asks for a reload; the frames that follow carry it out and leave time for the
        // surplus player to go. The second round checks that the survivor holds out more than
        // once.
        f.h.engine().requestReload();
        f.h.frames(2);
        EXPECT_EQ(f.soundPlayers(), 1);
        EXPECT_EQ(MySoundSystem::Instance, first);
    }
    MySoundSystem::PlaySound("Merge");
    EXPECT_EQ(f.plays().size(), 1u) << "its audio source came along";
}

// Repeats the survival check on the real play scene instead of the small one built above,
// including its sound pack and the link to its audio source.
TEST(SoundPlayer, ThePlaySceneKeepsOnePlayerAcrossARestart) {
    test::PlayHarness h;
    h.frames(2);
    MySoundSystem* first = MySoundSystem::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->soundPackSO->find("Merge"), nullptr);
    h.engine().requestReload();
    h.frames(2);
    EXPECT_EQ(h.scene().findComponents<MySoundSystem>().size(), 1u);
    EXPECT_EQ(MySoundSystem::Instance, first);
    EXPECT_TRUE(first->AS.alive());
}

TEST(SoundPlayer, ALaterGameStartsWithItsOwnPlayer) {
    { SoundFixture first({group("Merge", {effect("m")})}); }
    // The inner scope has destroyed the first game, and Instance must be null again; a stale
    // pointer would make the next game's player look like a duplicate.
    EXPECT_EQ(MySoundSystem::Instance, nullptr);
    SoundFixture second({group("Merge", {effect("m")})});
    second.h.frames(1);
    EXPECT_EQ(second.soundPlayers(), 1);
    MySoundSystem::PlaySound("Merge");
    EXPECT_EQ(second.plays().size(), 1u);
}

// A name of nothing but whitespace counts as unnamed. Only the first effect is consulted: if it
// has no clip the name stays empty, even when a later effect has one.
TEST(SoundNames, UnnamedGroupsTakeTheirFirstClipsName) {
    struct Case {
        const char* name;
        std::vector<SoundEffect> effects;
        const char* expected;
    };
    const Case cases[] = {
        {.name = "", .effects = {effect("pop"), effect("pip")}, .expected = "pop"},
        {.name = "  \t", .effects = {effect("pop")}, .expected = "pop"},
        {.name = "Merge", .effects = {effect("pop")}, .expected = "Merge"},
        {.name = "", .effects = {}, .expected = ""},
        {.name = "", .effects = {effect(""), effect("pop")}, .expected = ""},
    };
    SoundPackSO pack;
    // Groups are added in table order, so index i refers to the same case in both lists when the
    // names are compared.
    for (const Case& c : cases) pack.soundEffectGroups.push_back(group(c.name, c.effects));
    pack.OnValidate();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(pack.soundEffectGroups[i].name, cases[i].expected) << i;
}

}  // namespace
}  // namespace zel

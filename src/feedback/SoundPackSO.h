// The authored sound pack: named groups of alternative clips, each with a volume and a pitch
// range.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace zel {

class Random;

struct SoundEffect {
    std::shared_ptr<AudioClip> audioClip;
    float volumeScale = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
};

struct SoundEffectGroup {
    std::string name;
    std::vector<SoundEffect> soundEffects;
    int lastRandomIndexRetrieved = -1;

    // Picks the effect for one request: never the previous pick when there are two or more;
    // nullptr for an empty group.
    const SoundEffect* GetEffect(Random& random);
    // Authoring: an unnamed group takes the name of its first clip.
    void GenerateName();
};

struct SoundPackSO {
    std::vector<SoundEffectGroup> soundEffectGroups;

    // Authoring: every unnamed group takes the name of its first clip.
    void OnValidate();
    // The first group with exactly this name, or nullptr.
    SoundEffectGroup* find(const std::string& name);
};

}  // namespace zel

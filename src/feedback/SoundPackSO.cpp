// Picking one effect of a named group, never the previous pick twice in a row, and naming
// unnamed groups after their first clip.
#include "feedback/SoundPackSO.h"

#include <algorithm>
#include <cctype>

#include "platform/Random.h"

namespace zel {

namespace {

bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

const SoundEffect* SoundEffectGroup::GetEffect(Random& random) {
    int count = static_cast<int>(soundEffects.size());
    if (count == 0) return nullptr;
    if (count == 1) return &soundEffects.front();
    int index = random.range(0, count);
    if (lastRandomIndexRetrieved != -1)
        while (index == lastRandomIndexRetrieved) index = random.range(0, count);
    lastRandomIndexRetrieved = index;
    return &soundEffects[index];
}

void SoundEffectGroup::GenerateName() {
    if (soundEffects.empty() || !soundEffects.front().audioClip) return;
    if (isBlank(name)) name = soundEffects.front().audioClip->name();
}

void SoundPackSO::OnValidate() {
    for (auto& group : soundEffectGroups) group.GenerateName();
}

SoundEffectGroup* SoundPackSO::find(const std::string& name) {
    for (auto& g : soundEffectGroups)
        if (g.name == name) return &g;
    return nullptr;
}

}  // namespace zel

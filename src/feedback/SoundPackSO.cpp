#include "feedback/SoundPackSO.h"

namespace zel {

const SoundEffect* SoundEffectGroup::GetEffect(Random&) { return nullptr; }
void SoundEffectGroup::GenerateName() {}
SoundEffectGroup* SoundPackSO::find(const std::string& name) {
    for (auto& g : soundEffectGroups)
        if (g.name == name) return &g;
    return nullptr;
}

}  // namespace zel

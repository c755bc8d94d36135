#include "feedback/MySoundSystem.h"

namespace zel {

MySoundSystem* MySoundSystem::Instance = nullptr;

void MySoundSystem::awake() {}
void MySoundSystem::onDestroy() {
    if (Instance == this) Instance = nullptr;
}
void MySoundSystem::PlaySound(const std::string&) {}
void MySoundSystem::PlaySound(const std::string&, float) {}
void MySoundSystem::PlaySound(const AudioClip&) {}
void MySoundSystem::playNow(const std::string&) {}
Routine MySoundSystem::playLater(std::string, float) { co_return; }

}  // namespace zel

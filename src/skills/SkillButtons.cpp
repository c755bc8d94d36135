// The skill buttons: whether each skill can be bought, shown by its closed image.
#include "controller/M_Input.h"
#include "game/M_Level.h"

namespace zel {

namespace {

// The closed image covers a button while the coins are below its price.
void showClosedWhenTooDear(const Handle<GameObject>& closedImage, int coins, int price) {
    if (closedImage) closedImage->setActive(coins < price);
}

}  // namespace

void M_Input::SkillButtonControl() {
    const M_Level* level = M_Level::I;
    if (!level) return;
    showClosedWhenTooDear(BombCloseImage, level->MoneyAmount, BombPrice);
    showClosedWhenTooDear(ShuffleCloseImage, level->MoneyAmount, ShufflePrice);
    showClosedWhenTooDear(ChangeCloseImage, level->MoneyAmount, ChangePrice);
}

// Bought skills come with the skills work.
void M_Input::BombSkillButton() {}
// Bought skills come with the skills work.
void M_Input::ChangeSkillButton() {}
// Bought skills come with the skills work.
void M_Input::ShuffleSkillButton() {}
// Bought skills come with the skills work.
void M_Input::SkillUpdate() {}

}  // namespace zel

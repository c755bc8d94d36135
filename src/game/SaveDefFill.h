// The game's side of the saved game: what it reads and restores of the game in progress.
#pragma once

namespace zel {

// Gives the saved-game system its definition (levels/SaveDef.h), read from the managers as they
// stand whenever it asks. The game manager does this when it wakes, before any save or resume.
void fillSaveDef();

}  // namespace zel

// The game's side of a finished block: counted, taken out of its tower and flown into the
// finished-blocks icon. The controller hands it to the board as BoardDef::blockFinished.
#pragma once

namespace zel {

class Block;

void finishBlock(Block& block);

}  // namespace zel

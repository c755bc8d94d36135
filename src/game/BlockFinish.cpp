#include "board/Block.h"

namespace zel {

void Block::BlockFinishCheck() {}
void Block::BlockFinish() {}

}  // namespace zel

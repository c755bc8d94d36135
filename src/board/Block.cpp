#include "board/Block.h"

namespace zel {

void Block::start() {}
void Block::update() {}
void Block::TextUpdate() {}
void Block::MergeAnim() {}
void Block::MergeEffect() {}
std::string Block::labelFor(int number, bool) { return std::to_string(number); }

}  // namespace zel

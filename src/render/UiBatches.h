// Groups the user interface into as few draw calls as its overlaps allow. Each kind of
// rectangle has its own small shader (a software renderer pays for every branch of a shared
// one), so a frame's rectangles are sorted into runs of one kind; a rectangle may move ahead
// of others only where it does not overlap them, so the picture is the same as drawing every
// rectangle in order. A usual screen, panels with texts on them, needs a handful of runs
// whatever the number of elements.
#pragma once

#include <string>
#include <vector>

#include "DrawLists.h"

namespace zel::render {

struct UiItem {
    UiInstance instance;
    std::string sprite;  // for sprites: the image's name
};

// Fills instances and runs from items given in drawing order.
void arrangeUiRuns(const std::vector<UiItem>& items, std::vector<UiInstance>& instances,
                   std::vector<UiRun>& runs);

}  // namespace zel::render

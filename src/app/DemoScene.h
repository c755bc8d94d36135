// A small scene that shows what the renderer draws before the game's own scene exists, and
// that tests and benchmarks keep using: a row of columns with numbered blocks on a ground,
// particle bursts, and a user interface with panels, a progress bar and buttons.
#pragma once

#include "platform/Scene.h"

namespace zel {

struct DemoLayout {
    int columns = 4;
    // Blocks on each column: the first column has this many, the others one fewer each
    // (never below one), unless evenColumns.
    int blocksPerColumn = 4;
    bool evenColumns = false;
    // Particles of each burst, and whether a new burst follows every 1.2 seconds.
    int burstParticles = 40;
    float burstLifetime = 1.1f;
    float burstSpeed = 4.5f;
    float burstGravity = 7.0f;
    bool repeatBursts = true;
    // Extra round skill buttons, each with a label, along the bottom of the screen.
    int skillButtons = 3;

    // The scaled-up scene of the render benchmark: 5 columns of 10 labelled blocks, 1,000
    // particles and 30 user-interface elements.
    static DemoLayout benchmark();
};

void buildDemoScene(Scene& scene, const DemoLayout& layout = {});

// Colour of a block by its number (2, 4, 8, ...), as the demo paints them.
Color demoBlockColor(int number);

}  // namespace zel

// Bakes the game's font once, at build time: zelvora-bake-font FONT.ttf OUT.font.json writes the
// baked font (the JSON and its atlas PNG beside it) that the game loads at start.
#include <cstdio>
#include <exception>

#include "Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT.ttf OUT.font.json\n", argv[0]);
        return 2;
    }
    try {
        zel::render::Font font(argv[1]);
        std::string error = font.saveBaked(argv[2]);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

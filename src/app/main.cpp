// The zelvora program: the desktop game, or the headless driver with --headless.
#include <iostream>

#include "app/AppOptions.h"
#include "app/AssetsLocation.h"
#include "app/headless/Headless.h"
#include "scene/GameData.h"
#ifndef ZEL_NO_DESKTOP
#include "app/desktop/DesktopApp.h"
#endif

// The exit code is 2 for bad options, assets that cannot be used or a build without the desktop, 0
// for the help text, and otherwise what the chosen front end returns.
int main(int argc, char** argv) {
    zel::ParsedOptions parsed = zel::parseAppOptions(argc, argv);
    if (!parsed.ok()) {
        std::cerr << "zelvora: " << parsed.error << "\n";
        return 2;
    }
    const zel::AppOptions& options = parsed.options;
    // Help is answered before the search for assets, so it works even where none are found.
    if (options.help) {
        std::cout << zel::usageText();
        return 0;
    }
    zel::AssetsLocation assets = zel::findAssets(options.assets, zel::executablePath(argv[0]));
    if (!assets.error.empty()) {
        std::cerr << "zelvora: " << assets.error << "\n";
        return 2;
    }
    // An empty directory without an error leaves GameData's own setting alone.
    if (!assets.dir.empty()) zel::GameData::setAssetsDir(assets.dir);
    if (options.headless) return zel::runHeadless(options);
#ifdef ZEL_NO_DESKTOP
    std::cerr << "zelvora: this build has no desktop front end; use --headless\n";
    return 2;
#else
    return zel::runDesktop(options);
#endif
}

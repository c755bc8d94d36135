// The zelvora program: the desktop game, or the headless driver with --headless.
#include <iostream>

#include "AppOptions.h"
#include "Headless.h"
#ifndef ZEL_NO_DESKTOP
#include "desktop/DesktopApp.h"
#endif

int main(int argc, char** argv) {
    zel::ParsedOptions parsed = zel::parseAppOptions(argc, argv);
    if (!parsed.ok()) {
        std::cerr << "zelvora: " << parsed.error << "\n";
        return 2;
    }
    const zel::AppOptions& options = parsed.options;
    if (options.help) {
        std::cout << zel::usageText();
        return 0;
    }
    if (options.headless) return zel::runHeadless(options);
#ifdef ZEL_NO_DESKTOP
    std::cerr << "zelvora: this build has no desktop front end; use --headless\n";
    return 2;
#else
    return zel::runDesktop(options);
#endif
}

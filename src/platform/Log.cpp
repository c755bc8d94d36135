/*
 * Keeps the text in memory whether or not it is echoed, so a search also finds what was logged
 * while echo was off.
 */
#include "Log.h"

#include <iostream>

namespace zel {

void Log::write(Level level, const std::string& text) {
    lines_.push_back({level, text});
    // The 10001st line drops the oldest 5000, which a search then no longer finds.
    if (lines_.size() > 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
    if (!echo_) return;
    const char* prefix = level == Level::Error     ? "error: "
                         : level == Level::Warning ? "warning: "
                                                   : "";
    std::cerr << prefix << text << '\n';
}

bool Log::contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace zel

// The web front end: the game on the page's canvas, one engine frame per animation frame of
// the browser, sound through the browser's OpenAL, the data directory kept in IndexedDB.
#pragma once

#include <string>

namespace zel {

// The folder the page's storage script mounts on IndexedDB and loads before the game starts.
inline constexpr const char* kWebDataDir = "/data";
// Where the build puts the game's assets in the page's file system.
inline constexpr const char* kWebAssetsDir = ZEL_WEB_ASSETS_DIR;

// Starts the game on the canvas matched by selector and hands its frames to the browser;
// returns an error message, or an empty string once the game runs.
std::string startWebGame(const char* selector);

// The page is hidden, frozen or being left: the game pauses and saves what it may (the page's
// storage script then stores the data directory).
void webGamePutAside();

// The hooks the page exports: the state snapshot of the headless `state` command as JSON, and
// one script command of the headless driver (its printed output, and "error: ..." lines).
const std::string& webGameState();
const std::string& webGameRun(const std::string& line);

}  // namespace zel

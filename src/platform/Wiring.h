// Wiring errors: a manager or an authored object that the scene should have given is missing.
// `wired` says so where it is first needed (a log error naming what is missing, an assert in
// debug builds) and hands the pointer back, so that the caller skips its work instead of
// dereferencing null: `if (M_Level* level = wired(M_Level::I, "M_Level")) level->...`.
#pragma once

#include <string>

namespace zel {

void reportMissing(const std::string& what);

template <class T>
T* wired(T* object, const std::string& what) {
    if (!object) reportMissing(what);
    return object;
}

}  // namespace zel

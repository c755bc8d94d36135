#include "Prefs.h"

namespace zel {

void Prefs::load() {}
void Prefs::flushIfChanged() {}

}  // namespace zel

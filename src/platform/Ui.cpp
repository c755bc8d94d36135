#include "Ui.h"

namespace zel {

void UiEvents::process(Scene&, const Input&) {}

}  // namespace zel

#include "controller/M_Input.h"

namespace zel {

void M_Input::DragSteps() {}
void M_Input::ReleaseSteps() {}

}  // namespace zel

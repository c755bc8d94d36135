// Drags and flicks of a lifted block.
#include "controller/M_Input.h"

namespace zel {

// Drags come with the gesture work.
void M_Input::DragSteps() {}
// Drag releases and flicks come with the gesture work.
void M_Input::ReleaseSteps() {}

}  // namespace zel

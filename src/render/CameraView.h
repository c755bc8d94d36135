// The view the renderer draws from: the scene's main camera, or a plain default view when the
// scene has none (so a scene without a camera still shows its user interface).
#pragma once

#include "View.h"

namespace zel::render {

View mainCameraView();

}  // namespace zel::render

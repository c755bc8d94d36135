/*
 * Copies the main camera's matrices, position and background colour into a View, or returns View's
 * own defaults without a camera.
 */
#include "CameraView.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"

namespace zel::render {

View mainCameraView() {
    View view;
    if (Camera* camera = Camera::main()) {
        view.view = camera->viewMatrix();
        view.projection = camera->projectionMatrix();
        view.eye = camera->transform().position();
        view.background = camera->backgroundColor;
    }
    return view;
}

}  // namespace zel::render

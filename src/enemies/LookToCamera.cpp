/*
 * Turns the node toward the main camera, or leaves it alone without one.
 */
#include "enemies/LookToCamera.h"

#include "platform/Render.h"

namespace cl {

void LookToCamera::Update() {
    if (Camera* main = Camera::Main()) N().LookAt(main->N().Position());
}

}  // namespace cl

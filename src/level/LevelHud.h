// The overlay of a level scene that the controller drives: the door, the
// cover buttons, the pause and death panels, the blood and warning pictures
// the message line, and the touch controls (cover buttons, the fire-button
// image with the touch look, pause, resume and restart). Each node carries
// the name of the controller's field.
#pragma once

#include "platform/Component.h"

namespace cl {

class GamePlay;

// Builds the overlay nodes under `root` and sets the controller's fields.
void BuildLevelOverlay(Node* root, GamePlay& g);

}  // namespace cl

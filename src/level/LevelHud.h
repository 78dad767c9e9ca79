// The overlay of a level scene that the controller drives: the door, the
// cover buttons, the pause and death panels, the blood and warning pictures
// and the message line. Each node carries the name of the controller's field.
#pragma once

#include "platform/Component.h"

namespace cl {

class GamePlay;

// A cover-change button: a press on its shown image asks the controller to
// run to the other cover.
class CoverButton : public Behaviour {
public:
    int button = 0;  // GamePlay::ButtonEnm: 0 left, 1 right
    void OnPointerUp(const PointerEvent& e) override;
};

// Builds the overlay nodes under `root` and sets the controller's fields.
void BuildLevelOverlay(Node* root, GamePlay& g);

}  // namespace cl

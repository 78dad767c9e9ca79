// The two cover-change buttons on the level's overlay images `leftBtn` and
// `rightBtn`. A touch that begins on the shown image, a mouse press on it, or
// the keys (A and the left arrow for the left button, D and the right arrow
// for the right) send the player to the other cover; during the first-grenade
// lesson the same press ends the lesson.
#pragma once

#include "platform/Component.h"

namespace cl {

class CoverButton : public Behaviour {
public:
    int button = 0;  // GamePlay::ButtonEnm: 0 left, 1 right

    void Update() override;
    void OnPointerDown(const PointerEvent& e) override;

    // One press, by whatever input: gated like a touch on the image (not
    // while dead, only while the image shows), it runs for cover when the
    // player is crouched, then ends the lesson when it waits for the player.
    void Press(bool fromTouch);

private:
    float lastAxis = 0;
};

class LeftClick : public CoverButton {
public:
    LeftClick() { button = 0; }
    void Start() override;
};

class RightClick : public CoverButton {
public:
    RightClick() { button = 1; }
};

}  // namespace cl

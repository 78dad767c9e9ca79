// SDL events into the engine's input queue. Touches keep small finger ids
// (0, 1, 2, ... as phones number them); positions are drawable pixels with
// the origin at the bottom left.
#pragma once

#include "platform/Math.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace cl {

class SdlInput {
public:
    // The left mouse button acts as touch 0 (a phone played with a mouse).
    bool mouseAsTouch = false;

    // Window size in SDL's units and the drawable's size in pixels; they
    // differ on high-density screens.
    void SetSizes(Vec2 windowSize, Vec2 drawableSize);
    // Queues what the event means for the game; false when it is not an input event.
    bool Handle(const SDL_Event& e);
    // Ends every touch as cancelled and releases held keys (focus lost).
    void CancelAll();
    int ActiveTouches() const { return static_cast<int>(fingers.size()) + (mouseTouchDown ? 1 : 0); }

private:
    Vec2 MousePixels(int x, int y) const;
    Vec2 FingerPixels(float x, float y) const;
    // Our id for an SDL finger (-1 if unknown); remembers the position.
    int FingerId(SDL_FingerID f, bool create, Vec2 position);
    void ReleaseFinger(SDL_FingerID f);
    void UpdateAxes();

    Vec2 windowSize{1280, 720}, drawableSize{1280, 720};
    struct Finger { SDL_FingerID sdl; int id; Vec2 last; };
    std::vector<Finger> fingers;
    bool mouseTouchDown = false;
    Vec2 mouseTouchLast{0, 0};
    bool left = false, right = false, up = false, down = false;
    float horizontal = 0, vertical = 0;
    bool jumpHeld = false;
    bool cancelHeld = false;  // Escape: "Cancel"
};

}  // namespace cl

/*
 * Turns SDL touch, mouse and keyboard events into touches, mouse moves, buttons and axes queued on
 * Input. Handle takes one event at a time, converts its position with the sizes last given to
 * SetSizes, updates what is held down and queues the change. Those sizes must therefore be
 * refreshed whenever the window changes, or positions land in the wrong place. The record of held
 * fingers, mouse touch and keys is shared with CancelAll, which uses it to end whatever is still
 * down.
 */
#include "platform/window/SdlInput.h"

#include "platform/Input.h"

#include <algorithm>

namespace cl {

void SdlInput::SetSizes(Vec2 win, Vec2 drawable) {
    // At least 1 on each side, so MousePixels cannot divide by zero when the window reports no
    // size.
    windowSize = glm::max(win, Vec2(1));
    drawableSize = glm::max(drawable, Vec2(1));
}

Vec2 SdlInput::MousePixels(int x, int y) const {
    // With a 1280x720 window and a 2560x1440 drawable the scale is 2, so the mouse at (100, 0) in
    // the top row becomes (200, 1438).
    Vec2 scale = drawableSize / windowSize;
    return {static_cast<float>(x) * scale.x, (windowSize.y - 1.0f - static_cast<float>(y)) * scale.y};
}

Vec2 SdlInput::FingerPixels(float x, float y) const {
    // SDL gives finger positions as fractions of the window with y downwards: (0.25, 0.25) on a
    // 1280x720 drawable becomes (320, 540).
    return {std::clamp(x, 0.0f, 1.0f) * drawableSize.x, (1.0f - std::clamp(y, 0.0f, 1.0f)) * drawableSize.y};
}

int SdlInput::FingerId(SDL_FingerID f, bool create, Vec2 position) {
    for (auto& fi : fingers)
        if (fi.sdl == f) {
            fi.last = position;
            return fi.id;
        }
    if (!create) return -1;
    // The smallest id no finger (nor the mouse's touch) holds.
    int id = 0;
    // Ids are reused: with fingers 0 and 1 down, lifting 0 gives the next finger 0 again while the
    // other keeps 1.
    auto taken = [&](int candidate) {
        if (mouseTouchDown && candidate == 0) return true;
        return std::any_of(fingers.begin(), fingers.end(), [&](const Finger& x) { return x.id == candidate; });
    };
    while (taken(id)) ++id;
    fingers.push_back({f, id, position});
    return id;
}

void SdlInput::ReleaseFinger(SDL_FingerID f) {
    std::erase_if(fingers, [&](const Finger& x) { return x.sdl == f; });
}

void SdlInput::UpdateAxes() {
    float h = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    float v = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    // Opposite keys held together give 0. The assignment inside the call remembers the value sent,
    // so each change is queued once.
    if (h != horizontal) Input::QueueAxis("Horizontal", horizontal = h);
    if (v != vertical) Input::QueueAxis("Vertical", vertical = v);
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN: {
            Vec2 p = FingerPixels(e.tfinger.x, e.tfinger.y);
            Input::QueueTouch(FingerId(e.tfinger.fingerId, true, p), TouchPhase::Began, p);
            return true;
        }
        case SDL_FINGERMOTION: {
            Vec2 p = FingerPixels(e.tfinger.x, e.tfinger.y);
            // A finger forgotten by CancelAll has no id any more; the rest of its motion is
            // dropped.
            if (int id = FingerId(e.tfinger.fingerId, false, p); id >= 0) Input::QueueTouch(id, TouchPhase::Moved, p);
            return true;
        }
        case SDL_FINGERUP: {
            Vec2 p = FingerPixels(e.tfinger.x, e.tfinger.y);
            if (int id = FingerId(e.tfinger.fingerId, false, p); id >= 0) Input::QueueTouch(id, TouchPhase::Ended, p);
            // Must follow the lookup above, which needs the entry to find the id.
            ReleaseFinger(e.tfinger.fingerId);
            return true;
        }
        case SDL_MOUSEMOTION: {
            // A real touch screen also sends mouse events made from the touches;
            // when touches are played as touches those would count twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID && mouseAsTouch) return true;
            Vec2 p = MousePixels(e.motion.x, e.motion.y);
            Input::QueueMouseMove(p);
            if (mouseAsTouch && mouseTouchDown) Input::QueueTouch(0, TouchPhase::Moved, mouseTouchLast = p);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID && mouseAsTouch) return true;
            bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
            Vec2 p = MousePixels(e.button.x, e.button.y);
            // SDL counts left 1, middle 2, right 3; the engine gets left 0, right 1, middle 2.
            // Further buttons move down by one, so 4 becomes 3.
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                       : e.button.button == SDL_BUTTON_MIDDLE ? 2 : e.button.button - 1;
            if (mouseAsTouch && button == 0) {
                Input::QueueMouseMove(p);
                mouseTouchLast = p;
                if (pressed && !mouseTouchDown) {
                    mouseTouchDown = true;
                    Input::QueueTouch(0, TouchPhase::Began, p);
                } else if (!pressed && mouseTouchDown) {
                    // Reached only while the touch is down, so a release that comes after
                    // CancelAll does not end it twice.
                    mouseTouchDown = false;
                    Input::QueueTouch(0, TouchPhase::Ended, p);
                }
                return true;
            }
            Input::QueueMouseButton(button, pressed, p);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;
            bool pressed = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_SPACE:
                    if (pressed != jumpHeld) Input::QueueButton("Jump", jumpHeld = pressed);
                    return true;
                case SDL_SCANCODE_ESCAPE:
                    if (pressed != cancelHeld) Input::QueueButton("Cancel", cancelHeld = pressed);
                    return true;
                case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: left = pressed; break;
                case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: right = pressed; break;
                case SDL_SCANCODE_UP: case SDL_SCANCODE_W: up = pressed; break;
                case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: down = pressed; break;
                default: return false;
            }
            // Only the direction keys get here; the other cases have returned.
            UpdateAxes();
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::CancelAll() {
    for (auto& f : fingers) Input::QueueTouch(f.id, TouchPhase::Canceled, f.last);
    fingers.clear();
    if (mouseTouchDown) Input::QueueTouch(0, TouchPhase::Canceled, mouseTouchLast);
    mouseTouchDown = false;
    left = right = up = down = false;
    // With the four flags cleared, this queues a 0 for each axis that was not already there.
    UpdateAxes();
    if (jumpHeld) Input::QueueButton("Jump", jumpHeld = false);
    if (cancelHeld) Input::QueueButton("Cancel", cancelHeld = false);
}

}  // namespace cl

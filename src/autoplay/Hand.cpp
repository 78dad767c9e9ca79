#include "autoplay/Hand.h"

#include "platform/Engine.h"
#include "platform/Input.h"

namespace cl::autoplay {

namespace {
constexpr int kLookFinger = 0;
constexpr int kFireFinger = 1;

// Where a look drag grips and how far it may go before gripping again: the
// left part of the screen's middle, clear of the HUD's buttons.
Vec2 Anchor() { return {Screen::width * 0.35f, Screen::height * 0.55f}; }
bool FarFromAnchor(Vec2 p) {
    const Vec2 a = Anchor();
    return std::abs(p.x - a.x) > Screen::width * 0.2f || std::abs(p.y - a.y) > Screen::height * 0.2f;
}
}  // namespace

void Hand::BeginFrame() {
    touch = Input::IsTouchPlatform();
    if (tapFrames > 0 && --tapFrames == 0) Input::QueuePointer(tapId, TouchPhase::Ended, tapDownAt);
    if (tapPending && !(dragging && !touch) && tapFrames == 0) {
        tapPending = false;
        tapId = touch ? nextTapId++ : 0;
        if (nextTapId > 9) nextTapId = 2;
        tapDownAt = tapAt;
        Input::QueuePointer(tapId, TouchPhase::Began, tapAt);
        tapFrames = 2;
    }
}

void Hand::Tap(Vec2 at) {
    if (Busy()) return;
    tapPending = true;
    tapAt = at;
    if (!touch) EndDrag();  // one mouse: the drag lets go before the click
}

bool Hand::TapNode(Engine& engine, const Node& node) {
    Rect r;
    if (!engine.ScreenRectOf(node, r)) return false;
    Tap(r.Center());
    return true;
}

void Hand::Drag(Vec2 delta) {
    if (!touch && Busy()) return;  // the mouse is clicking
    if (!dragging) {
        dragging = true;
        dragAt = Anchor();
        Input::QueuePointer(kLookFinger, TouchPhase::Began, dragAt);
        return;  // the grip itself turns nothing
    }
    if (FarFromAnchor(dragAt)) {
        EndDrag();
        return;
    }
    if (delta.x == 0 && delta.y == 0) return;
    dragAt = dragAt + delta;
    if (touch) Input::QueueTouch(kLookFinger, TouchPhase::Moved, dragAt);
    else Input::QueueMouseMove(dragAt);
}

void Hand::EndDrag() {
    if (!dragging) return;
    dragging = false;
    Input::QueuePointer(kLookFinger, TouchPhase::Ended, dragAt);
}

void Hand::HoldFire(bool hold, Vec2 at) {
    if (hold == fireHeld) return;
    fireHeld = hold;
    fireAt = at;
    if (touch) Input::QueueTouch(kFireFinger, hold ? TouchPhase::Began : TouchPhase::Ended, at);
    else Input::QueueButton("Jump", hold);
}

void Hand::ReleaseAll() {
    EndDrag();
    HoldFire(false, fireAt);
    if (tapFrames > 0) Input::QueuePointer(tapId, TouchPhase::Ended, tapDownAt);
    tapFrames = 0;
    tapPending = false;
}

}  // namespace cl::autoplay

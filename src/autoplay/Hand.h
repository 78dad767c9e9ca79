// The autoplayer's fingers: everything it does reaches the game as input
// events a person would make. Taps and the held fire button use touches on a
// touch platform and the mouse (and Space) elsewhere; the look is a drag.
#pragma once

#include "platform/Math.h"

namespace cl {
class Engine;
class Node;
}

namespace cl::autoplay {

class Hand {
public:
    // Called once a frame before anything is asked of it.
    void BeginFrame();
    // A tap at a point: pressed now, let go two frames later. On the mouse a
    // drag under way ends first, so the tap comes a frame later.
    void Tap(Vec2 at);
    // A tap at the middle of a node's place on the screen; false when it has none.
    bool TapNode(Engine& engine, const Node& node);
    bool Busy() const { return tapPending || tapFrames > 0; }
    // Moves the look drag by delta pixels this frame, gripping at the anchor
    // first and gripping again when the finger nears the edge of its area.
    void Drag(Vec2 delta);
    void EndDrag();
    // Holds or lets go the fire control: a touch held on `at` (a touch
    // platform), else Space.
    void HoldFire(bool hold, Vec2 at);
    bool FireHeld() const { return fireHeld; }
    // Lets go of everything at once.
    void ReleaseAll();

private:
    bool touch = false;
    bool dragging = false;
    Vec2 dragAt{0, 0};
    bool tapPending = false;
    Vec2 tapAt{0, 0};
    int tapFrames = 0;      // frames until the tap's finger lifts
    Vec2 tapDownAt{0, 0};
    int nextTapId = 2;
    int tapId = 2;
    bool fireHeld = false;
    Vec2 fireAt{0, 0};
};

}  // namespace cl::autoplay

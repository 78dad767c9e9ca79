// What the autoplayer can see: nodes shown on the screen, buttons by their
// command number, where a point of the world is on the screen and whether
// anything stands between the camera and it.
#pragma once

#include "platform/Math.h"

#include <string_view>

namespace cl {
class Engine;
class Node;
}

namespace cl::autoplay {

// The active node of that name when it is drawn (overlay pictures enabled too).
Node* Shown(Engine& engine, std::string_view name);
bool IsShown(const Node* node);
// The first shown button with that command number.
Node* ShownButton(Engine& engine, int number);

struct OnScreen {
    bool inView = false;  // in front of the camera and inside the screen
    Vec2 at{0, 0};        // pixels, origin bottom left
    float distance = 0;
};
OnScreen Project(Vec3 world);
// Whether the camera's line to the point reaches it or something of `owner`
// (the enemy the point belongs to) first.
bool InSight(Vec3 world, const Node& owner);
// Whether `node` is `owner` or below it.
bool IsPartOf(const Node* node, const Node& owner);
// Degrees the view turns for a point at `at` to come to the screen centre.
Vec2 DegreesToCentre(Vec2 at);
// What the level's shot meets through the screen centre.
const Node* UnderCrosshair();

}  // namespace cl::autoplay

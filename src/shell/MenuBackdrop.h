#pragma once

namespace cl {
class Node;
// A small 3D stage behind the menus: ground, cover, the player in cover and
// a soldier across the yard, with the camera that looks at them.
Node* BuildMenuBackdrop();
}  // namespace cl

#pragma once

namespace cl {
class Node;
// A small 3D stage behind the menus: ground, cover, the player in cover and
// a soldier across the yard, with the camera that looks at them. Without
// figures the yard is left empty for a model on display.
Node* BuildMenuBackdrop(bool withFigures = true);
}  // namespace cl

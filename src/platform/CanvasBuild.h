// Laying out canvas screens in code: a canvas root, rectangles at an anchor of
// their parent or filling it, and plain-colour pictures to stand in until real
// ones exist. The game's screen kits and the house adverts build through these.
#pragma once

#include "platform/Assets.h"
#include "platform/Canvas.h"
#include "platform/Node.h"

#include <memory>
#include <string>

namespace cl::CanvasBuild {

// A canvas on the UI layer, laid out for 1280 x 720 and scaled to the screen.
Node* Root(const std::string& name, int sortingOrder);
// A rectangle of the given size at an anchor of its parent (0..1 each way),
// pivoting on the same point, pos away from it.
Node* Anchored(Node* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size);
// A rectangle of the given size centred at pos from the parent's centre.
Node* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size);
// A rectangle filling its parent.
Node* Stretch(Node* parent, const std::string& name);
// Makes a rectangle fill its parent and follow its edges through resizes.
void FillParent(RectTransform& rt);
// A small texture of one colour under that name.
std::shared_ptr<Texture> Solid(const std::string& name, Color c);

}  // namespace cl::CanvasBuild

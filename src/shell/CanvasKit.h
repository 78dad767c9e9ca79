// Small helpers that lay out canvas screens in code the way a designer would
// in an editor: pictures, texts and buttons at anchored positions. Pictures
// come from the art registry by name, or a plain colour until one exists.
#pragma once

#include "platform/Assets.h"
#include "platform/Canvas.h"
#include "platform/CanvasBuild.h"
#include "platform/Node.h"

#include <memory>
#include <string>

namespace cl::CanvasKit {

// A registered picture, or a plain colour stand-in under that name.
std::shared_ptr<Texture> Picture(const std::string& name, Color fallback);

// A canvas root, a rectangle centred at pos, and one filling its parent.
using CanvasBuild::Box;
using CanvasBuild::Root;
using CanvasBuild::Stretch;
Node* Image(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& picture, Color fallback);
Node* Text(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, int fontSize);

// A button picture with a caption child; T is the button behaviour.
template <typename T>
T* Button(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& picture,
          const std::string& caption, Color fallback = Color::Hex(0x2f6fb5)) {
    Node* n = Image(parent, name, pos, size, picture, fallback);
    if (!caption.empty()) Text(n, name + "Caption", {0, 0}, size, caption, 22);
    return n->AddComponent<T>();
}

}  // namespace cl::CanvasKit

/*
 * Builds each element as a Box with one component added, and returns the node so that callers can
 * hang children on it or adjust the component.
 */
#include "shell/CanvasKit.h"

namespace cl::CanvasKit {

std::shared_ptr<Texture> Picture(const std::string& name, Color fallback) {
    if (auto t = Textures::Get(name)) return t;
    // The fallback colour counts only while no texture is registered under the name.
    return CanvasBuild::Solid(name, fallback);
}

Node* Image(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& picture, Color fallback) {
    Node* n = Box(parent, name, pos, size);
    n->AddComponent<CanvasImage>()->texture = Picture(picture, fallback);
    return n;
}

Node* Text(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, int fontSize) {
    Node* n = Box(parent, name, pos, size);
    auto* t = n->AddComponent<CanvasText>();
    t->text = text;
    t->fontSize = fontSize;
    return n;
}

}  // namespace cl::CanvasKit

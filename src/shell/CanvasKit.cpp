#include "shell/CanvasKit.h"

namespace cl::CanvasKit {

std::shared_ptr<Texture> Picture(const std::string& name, Color fallback) {
    if (auto t = Textures::Get(name)) return t;
    return std::make_shared<Texture>(name, 4, 4, [fallback](Texture& t) {
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) t.SetPixel(x, y, fallback);
    });
}

Node* Root(const std::string& name, int sortingOrder) {
    Node* n = Node::Create(name);
    n->SetLayer(Layers::UI);
    auto* canvas = n->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = {1280, 720};  // laid out for 1280 x 720, scaled to the screen
    return n;
}

Node* Stretch(Node* parent, const std::string& name) {
    Node* n = Node::Create(name, parent);
    n->SetLayer(Layers::UI);
    auto* rt = n->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->SetAnchoredPosition({0, 0});
    return n;
}

Node* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = Node::Create(name, parent);
    n->SetLayer(Layers::UI);
    auto* rt = n->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return n;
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

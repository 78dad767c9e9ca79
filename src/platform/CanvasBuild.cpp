/*
 * Builds canvas nodes in code. Root makes the canvas itself and the other builders hang rectangles
 * under a parent, with UiNode putting each new node on the UI layer. Box is Anchored at the
 * centre, and Stretch is FillParent on a new node.
 */
#include "platform/CanvasBuild.h"

namespace cl::CanvasBuild {

namespace {
Node* UiNode(Node* parent, const std::string& name) {
    Node* n = Node::Create(name, parent);
    n->SetLayer(Layers::UI);
    return n;
}
}  // namespace

Node* Root(const std::string& name, int sortingOrder) {
    Node* n = UiNode(nullptr, name);
    auto* canvas = n->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = {1280, 720};
    return n;
}

Node* Anchored(Node* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Node* n = UiNode(parent, name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->sizeDelta = size;
    // Comes last because the anchored position is written through to the node's local position,
    // using the anchors and pivot set above.
    rt->SetAnchoredPosition(pos);
    return n;
}

Node* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
    return Anchored(parent, name, {0.5f, 0.5f}, pos, size);
}

Node* Stretch(Node* parent, const std::string& name) {
    Node* n = UiNode(parent, name);
    FillParent(*n->AddComponent<RectTransform>());
    return n;
}

void FillParent(RectTransform& rt) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // With the anchors at opposite corners, zero here means exactly the parent's size.
    rt.sizeDelta = {0, 0};
    rt.SetAnchoredPosition({0, 0});
}

std::shared_ptr<Texture> Solid(const std::string& name, Color c) {
    return std::make_shared<Texture>(name, 4, 4, [c](Texture& t) {
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) t.SetPixel(x, y, c);
    });
}

}  // namespace cl::CanvasBuild

/*
 * Places canvases on the screen and their nodes within them, and finds the image under a point.
 * CanvasLayer lays out each live canvas after input and again before drawing: Layout centres and
 * scales the root, then moves the nodes below by as much as their anchors moved. Sizes are not
 * stored; they are worked out from the parent chain on each request. Screen insets wait until no
 * press is under way, so targets don't shift under a finger.
 */
#include "platform/Canvas.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"

#include <algorithm>
#include <vector>

namespace cl {

namespace {
CanvasLayer* Layer() { return Engine::HasCurrent() ? Engine::Current().FindModule<CanvasLayer>() : nullptr; }

float insetTop = 0, insetBottom = 0;    // what the canvases lay out with
float wantedTop = 0, wantedBottom = 0;  // asked for; taken once no press is under way

bool PressUnderWay() {
    if (Input::TouchCount() > 0 || !Input::HeldTouches().empty()) return true;
    // The frame of a release still counts as a press, so both ends of a click meet the same
    // layout.
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButton(b) || Input::GetMouseButtonUp(b) || Input::HeldMouseButton(b) ||
            Input::HeldMouseButtonUp(b))
            return true;
    return false;
}

void TakeWantedInsets() {
    if (PressUnderWay()) return;
    insetTop = wantedTop;
    insetBottom = wantedBottom;
}

// The parent's rectangle relative to the parent's pivot, in its local units.
Rect ParentRect(const Node& n) {
    const Node* p = n.Parent();
    if (p) {
        if (auto* rt = p->GetComponent<RectTransform>()) return rt->LocalRect();
        if (auto* c = p->GetComponent<Canvas>()) return c->RootRect();
    }
    // Without a parent, or under one with neither component, the rectangle is the whole screen
    // with its corner at 0,0, not centred like a canvas root.
    return {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

void FollowTree(Node& n) {
    for (Node* c : n.Children()) {
        // Nodes without a RectTransform are left where they are, but their children are still
        // visited.
        if (auto* rt = c->GetComponent<RectTransform>()) rt->FollowAnchors();
        FollowTree(*c);
    }
}
}  // namespace

Vec2 RectTransform::AnchorReference() const {
    const Rect pr = ParentRect(N());
    // The pivot picks the point between the two anchors: anchors 0 and 1 with pivot 0.5 give 0.5,
    // the middle of the parent. When the anchors are equal the pivot has no effect.
    const Vec2 a = anchorMin + (anchorMax - anchorMin) * pivot;
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vec2 RectTransform::AnchoredPosition() const {
    const Vec3 lp = N().LocalPosition();
    return Vec2(lp.x, lp.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    const Vec2 ref = AnchorReference();
    const Vec3 lp = N().LocalPosition();
    N().SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
    // Remembered so that the next FollowAnchors moves the node only by what changes after this
    // call.
    lastReference = ref;
    placed = true;
}

Vec2 RectTransform::Size() const {
    const Rect pr = ParentRect(N());
    // Equal anchors make sizeDelta the size itself. Anchors 0 and 1 stretch with the parent: a
    // sizeDelta of -20 in a parent 800 wide gives 780. SetSize solves the same sum for sizeDelta.
    return sizeDelta + (anchorMax - anchorMin) * Vec2(pr.width, pr.height);
}

void RectTransform::SetSize(Vec2 size) {
    const Rect pr = ParentRect(N());
    sizeDelta = size - (anchorMax - anchorMin) * Vec2(pr.width, pr.height);
}

Rect RectTransform::LocalRect() const {
    const Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::ScreenRect() const { return RectAt(N().LossyScale()); }

Rect RectTransform::ScreenRectAtScale(Vec3 localScale) const {
    const Node* parent = N().Parent();
    // Answers for a local scale the node does not have now, under its parent's present scale; the
    // node itself is not changed.
    return RectAt((parent ? parent->LossyScale() : Vec3(1)) * localScale);
}

Rect RectTransform::RectAt(Vec3 sc) const {
    const Vec3 p = N().Position();
    const Vec2 s = Size() * Vec2(sc.x, sc.y);
    // A negative size (a bar drawn past empty) still has a sensible rectangle.
    Rect r{p.x - pivot.x * s.x, p.y - pivot.y * s.y, s.x, s.y};
    // A width of -30 at x = 100 becomes x = 70 with width 30, the same span with its left edge
    // first.
    if (r.width < 0) { r.x += r.width; r.width = -r.width; }
    if (r.height < 0) { r.y += r.height; r.height = -r.height; }
    return r;
}

bool RectTransform::HitTest(Vec2 p) const { return ScreenRect().Contains(p); }

void RectTransform::FollowAnchors() {
    const Vec2 ref = AnchorReference();
    // The first call only records the reference, taking the node's position as right for the
    // present layout. Later calls add the change: an anchor point going from 400 to 500 moves the
    // node by 100 and keeps its offset.
    if (placed) {
        const Vec3 lp = N().LocalPosition();
        N().SetLocalPosition({lp.x + ref.x - lastReference.x, lp.y + ref.y - lastReference.y, lp.z});
    }
    lastReference = ref;
    placed = true;
}

void Canvas::SetScreenInsets(float top, float bottom) {
    wantedTop = std::max(0.0f, top);
    wantedBottom = std::max(0.0f, bottom);
    // Taken at once when nothing is pressed; otherwise AfterInput tries again until the press is
    // over.
    TakeWantedInsets();
}

// Applies at once, even during a press, unlike SetScreenInsets.
void Canvas::ClearScreenInsets() { insetTop = insetBottom = wantedTop = wantedBottom = 0; }
float Canvas::InsetTop() { return insetTop; }
float Canvas::InsetBottom() { return insetBottom; }

Rect Canvas::ScreenArea() const {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    if (wholeScreen) return {0, 0, w, h};
    // Never squeeze a canvas to nothing, whatever the strips ask for.
    const float top = std::min(insetTop, h * 0.25f), bottom = std::min(insetBottom, h * 0.25f);
    // y runs upwards, so only the bottom strip shifts the origin. Each strip is capped at a
    // quarter of the height, which leaves at least half: on a height of 800, a top strip of 300
    // counts as 200.
    return {0, bottom, w, h - top - bottom};
}

float Canvas::ScaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const Rect a = ScreenArea();
    // The smaller ratio keeps the whole reference area visible: 1920x1080 over a reference of
    // 800x600 gives min(2.4, 1.8) = 1.8. RootRect is then about 1067x600, with the spare width
    // going to the canvas.
    return std::min(a.width / referenceResolution.x, a.height / referenceResolution.y);
}

Rect Canvas::RootRect() const {
    const float f = ScaleFactor();
    const Rect a = ScreenArea();
    const float w = a.width / f, h = a.height / f;
    return {-w * 0.5f, -h * 0.5f, w, h};
}

void Canvas::Layout() {
    const float f = ScaleFactor();
    const Rect a = ScreenArea();
    // Set on every call, before the early return, so a root that was moved or rescaled is put
    // back.
    N().SetLocalPosition({a.x + a.width * 0.5f, a.y + a.height * 0.5f, 0});
    N().SetLocalScale({f, f, 1});
    const float top = Screen::height - a.y - a.height, bottom = a.y;
    // Skips the walk through the tree when nothing it depends on changed. The scale alone would
    // not tell: when the width limits it, a new inset changes the root's height but not the scale.
    if (laidOutWidth == Screen::width && laidOutHeight == Screen::height && laidOutScale == f && laidOutTop == top &&
        laidOutBottom == bottom)
        return;
    laidOutWidth = Screen::width;
    laidOutHeight = Screen::height;
    laidOutScale = f;
    laidOutTop = top;
    laidOutBottom = bottom;
    FollowTree(N());
}

void Canvas::LayoutAll() {
    if (CanvasLayer* layer = Layer()) layer->AfterInput();
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    CanvasLayer* layer = Layer();
    return layer ? layer->InDrawOrder() : std::vector<Canvas*>{};
}

void Canvas::OnLiveChanged(bool nowLive) {
    CanvasLayer* layer = Layer();
    if (!layer) return;
    if (nowLive) {
        layer->Join(this);
        // Laid out now, so its rectangles are right before the next AfterInput comes round.
        Layout();
    } else {
        layer->Leave(this);
    }
}

// ---------------------------------------------------------------- the module

void CanvasLayer::Join(Canvas* c) {
    // A canvas that joins again goes to the end, which puts it above others of the same
    // sortingOrder.
    std::erase(live, c);
    live.push_back(c);
}

void CanvasLayer::Leave(Canvas* c) { std::erase(live, c); }

void CanvasLayer::AfterInput() {
    TakeWantedInsets();
    auto list = live;  // a layout may switch canvases on or off
    for (Canvas* c : list) c->Layout();
}

// Lays out again so that a change of screen size or insets since AfterInput reaches this draw.
void CanvasLayer::BeforeDraw() { AfterInput(); }

std::vector<Canvas*> CanvasLayer::InDrawOrder() const {
    auto list = live;
    // The sort must be stable: canvases of equal order keep the order they went live in, and Pick
    // relies on the same order as drawing.
    std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return list;
}

bool CanvasLayer::ScreenRectOf(const Node& node, Rect& out) const {
    auto* rt = node.GetComponent<RectTransform>();
    if (!rt) return false;
    out = rt->ScreenRect();
    return true;
}

Node* CanvasLayer::Pick(Vec2 p, float& distance) const {
    // Canvases draw in sorting order and each tree in hierarchy order: the
    // last image drawn under the point is on top.
    Node* best = nullptr;
    std::vector<Node*> stack;
    for (Canvas* canvas : InDrawOrder()) {
        stack.assign(1, canvas->GetNode());
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            // Skips the whole subtree, since the children have not been pushed yet.
            if (!n->IsAlive() || !n->ActiveInHierarchy()) continue;
            auto* img = n->GetComponent<CanvasImage>();
            auto* rt = n->GetComponent<RectTransform>();
            // A later hit replaces an earlier one. An image that fails these tests does not stop
            // its children from being picked.
            if (img && rt && img->raycastTarget && img->Showing() && rt->HitTest(p)) best = n;
            const auto& kids = n->Children();
            // Pushed last to first, so the first child is popped first and its whole subtree is
            // visited before its next sibling.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
    }
    // The distance is left untouched when nothing was hit.
    if (best) distance = 0;
    return best;
}

bool CanvasImage::Showing() const { return IsLive() && N().VisibleInHierarchy(); }
bool CanvasText::Showing() const { return IsLive() && N().VisibleInHierarchy(); }

}  // namespace cl

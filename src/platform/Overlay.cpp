/*
 * Places images and texts in screen pixels and finds the one under a point. Both kinds scale their
 * node's position into the area between the canvas insets and build a rectangle from that origin.
 * Hit tests, picking and rectangle queries all go through that rectangle, so they agree. Text
 * sizes come through a replaceable function pointer.
 */
#include "platform/Overlay.h"

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"

#include <algorithm>

namespace cl {

// Width follows the longest line, height the line count: "ab\ncde" at size 20 and spacing 1 gives
// 3 * 20 * 0.55 = 33 by 20 * 2.15 = 43.
Vec2 TextMeasure::Estimate(const std::string& text, int fontSize, const Font*, float lineSpacing, FontStyle) {
    const float size = fontSize > 0 ? static_cast<float>(fontSize) : 16.0f;
    int lines = 1, longest = 0, cur = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\n') { ++lines; longest = std::max(longest, cur); cur = 0; continue; }
        if ((ch & 0xC0) != 0x80) ++cur;  // count code points, not bytes
    }
    // The last line has no newline to close it, so it is compared here.
    longest = std::max(longest, cur);
    return {longest * size * 0.55f, size * (1.0f + (lines - 1) * lineSpacing * 1.15f)};
}

TextMeasure::Fn TextMeasure::measure = &TextMeasure::Estimate;

// A fraction of the screen less the strips an advert banner takes (the same
// insets the canvases lay out in), so a banner never covers a HUD button.
Rect OverlayArea() {
    const float bottom = Canvas::InsetBottom();
    return {0, bottom, static_cast<float>(Screen::width), static_cast<float>(Screen::height) - bottom - Canvas::InsetTop()};
}

static Vec2 OverlayOrigin(const Node& n) {
    const Vec3 p = n.Position();
    const Rect area = OverlayArea();
    return {area.x + p.x * area.width, area.y + p.y * area.height};
}

Rect OverlayImage::ScreenRect() const {
    const Vec2 o = OverlayOrigin(N());
    return {o.x + pixelInset.x, o.y + pixelInset.y, pixelInset.width, pixelInset.height};
}

bool OverlayImage::Showing() const { return IsLive() && enabled && N().VisibleInHierarchy(); }
bool OverlayImage::HitTest(Vec2 p) const { return ScreenRect().Contains(p); }

Rect OverlayText::ScreenRect() const {
    const Vec2 size = TextMeasure::Measure(text, fontSize, font.get(), lineSpacing, fontStyle);
    const Vec2 o = OverlayOrigin(N()) + pixelOffset;
    // Relies on TextAnchor listing three columns per row: LowerRight is 8, so column 2, row 2,
    // which shifts x left by the full width and leaves y at the origin.
    const int a = static_cast<int>(anchor);
    const int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
    const float x = o.x - size.x * 0.5f * col;
    const float y = o.y - size.y * (1.0f - 0.5f * row);
    return {x, y, size.x, size.y};
}

bool OverlayText::Showing() const { return IsLive() && enabled && N().VisibleInHierarchy(); }
bool OverlayText::HitTest(Vec2 p) const { return ScreenRect().Contains(p); }

bool OverlayLayer::ScreenRectOf(const Node& node, Rect& out) const {
    // On a node with both components the image's rectangle wins.
    if (auto* img = node.GetComponent<OverlayImage>()) { out = img->ScreenRect(); return true; }
    if (auto* txt = node.GetComponent<OverlayText>()) { out = txt->ScreenRect(); return true; }
    return false;
}

Node* OverlayLayer::Pick(Vec2 p, float& distance) const {
    if (!Engine::HasCurrent()) return nullptr;
    Node* best = nullptr;
    float bestZ = -1e30f;
    for (Node* n : Engine::Current().Nodes()) {
        if (!n->ActiveInHierarchy()) continue;
        bool hit = false;
        if (auto* img = n->GetComponent<OverlayImage>(); img && img->raycastTarget && img->Showing() && img->HitTest(p))
            hit = true;
        if (auto* txt = n->GetComponent<OverlayText>(); txt && txt->raycastTarget && txt->Showing() && txt->HitTest(p))
            hit = true;
        if (hit && n->Position().z >= bestZ) {
            bestZ = n->Position().z;
            best = n;
        }
    }
    // On a miss the caller's distance stays untouched.
    if (best) distance = 0;
    return best;
}

}  // namespace cl

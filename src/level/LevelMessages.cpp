/*
 * Places a text line in screen pixels and then sets its font size from the room left there. Node
 * positions are fractions of the overlay area, while offsets and insets are pixels, so each
 * function first turns positions into pixel origins. The text hangs from its top edge, so the room
 * is measured downwards.
 */
#include "level/LevelMessages.h"

#include "platform/Node.h"
#include "ui/OverlayWording.h"

#include <algorithm>

namespace cl {

namespace {

Vec2 OriginAt(const Rect& area, float x, float y) { return {area.x + x * area.width, area.y + y * area.height}; }

}  // namespace

void FitMessage(OverlayText& t, const OverlayImage* panel) {
    const Rect area = OverlayArea();
    if (!panel) {
        t.anchor = TextAnchor::UpperLeft;
        t.alignment = TextAlignment::Left;
        const Vec3 p = t.N().Position();
        const Vec2 at = OriginAt(area, p.x, p.y) + t.pixelOffset;
        const float margin = area.width * 0.02f;
        t.fontSize = FitFontSize(t, t.fontSize, {area.xMax() - margin - at.x, at.y - area.y - margin});
        return;
    }
    // The pause drops the panel to y 0 and the line to y 0.5: lay out for
    // where they come to rest.
    const Vec3 pp = panel->N().Position();
    // The panel's y is taken as 0 whatever its node says now, so the result is the same in
    // mid-drop.
    const Vec2 po = OriginAt(area, pp.x, 0);
    const Rect box{po.x + panel->pixelInset.x, po.y + panel->pixelInset.y, panel->pixelInset.width,
                   panel->pixelInset.height};
    const float margin = box.height * 0.05f;
    // Lowest y the text may reach, raised above the top edge of the highest button.
    float floor = box.y + margin;
    // The buttons on the panel are its child images.
    for (Node* child : panel->N().Children())
        if (auto* b = child->GetComponent<OverlayImage>()) floor = std::max(floor, po.y + b->pixelInset.yMax() + margin);
    const Vec2 origin = OriginAt(area, t.N().Position().x, 0.5f);
    t.anchor = TextAnchor::UpperCenter;
    t.alignment = TextAlignment::Center;
    t.pixelOffset.x = box.Center().x - origin.x;
    // Never above the panel's margin: with the origin at 300, an offset of 200 and a panel from
    // 120 to 480, the margin is 18 and the offset becomes 162.
    const float top = std::min(origin.y + t.pixelOffset.y, box.yMax() - margin);
    t.pixelOffset.y = top - origin.y;
    t.fontSize = FitFontSize(t, t.fontSize, {box.width - 2 * margin, top - floor});
}

void FitPanelText(OverlayText& t, const OverlayImage& panel) {
    const Rect area = OverlayArea();
    const Rect box = panel.ScreenRect();
    const Vec3 p = t.N().Position();
    const Vec2 origin = OriginAt(area, p.x, p.y);
    const float left = origin.x + t.pixelOffset.x;
    const float gap = std::max(left - box.x, 0.0f);  // the text's inset from the panel's edge
    const float top = origin.y + t.pixelOffset.y;
    if (t.rightToLeft) {
        // Mirrors the left inset to the right edge. The offset must come in as placed for
        // left-to-right text, because the inset was measured from it and is overwritten here.
        t.anchor = TextAnchor::UpperRight;
        t.alignment = TextAlignment::Right;
        t.pixelOffset.x = box.xMax() - gap - origin.x;
    } else {
        t.anchor = TextAnchor::UpperLeft;
        t.alignment = TextAlignment::Left;
    }
    t.fontSize = FitFontSize(t, t.fontSize, {box.width - 2 * gap, top - box.y - gap * 0.5f});
}

}  // namespace cl

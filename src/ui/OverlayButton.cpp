/*
 * Turns pointer events on an overlay image into a lit look and a click. Answers() can refuse a
 * press or a release, while a drag off the image restores the normal picture regardless.
 */
#include "ui/OverlayButton.h"

#include "platform/Overlay.h"

namespace cl {

bool OverlayButton::Over(Vec2 p) const {
    auto* img = GetComponent<OverlayImage>();
    return img && img->HitTest(p);
}

void OverlayButton::Show(const std::shared_ptr<Texture>& t) {
    // A null texture leaves the current picture in place.
    if (auto* img = GetComponent<OverlayImage>(); img && t) img->texture = t;
}

void OverlayButton::OnPointerDown(const PointerEvent&) {
    if (Answers()) Show(Glow());
}

void OverlayButton::OnPointerDrag(const PointerEvent& e) {
    if (!Over(e.position)) Show(Normal());
}

void OverlayButton::OnPointerUp(const PointerEvent& e) {
    if (!Over(e.position) || !Answers()) return;
    Show(Normal());
    Clicked();
}

}  // namespace cl

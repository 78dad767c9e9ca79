/*
 * Switches a bar's frame and narrows the bar by subtraction: a scale of 1 less 0.25 leaves 0.75.
 */
#include "enemies/HealthBar.h"

namespace cl::healthbar {

void ShowFrame(const Ref<Node>& bar, bool on) {
    if (bar && bar->Parent()) bar->Parent()->SetActive(on);
}

void Shrink(const Ref<Node>& bar, float width) {
    if (!bar) return;
    Vec3 s = bar->LocalScale();
    s.x -= width;
    bar->SetLocalScale(s);
}

}  // namespace cl::healthbar

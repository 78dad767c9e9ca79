/*
 * Turns grid coordinates into pixel insets, offsets and font sizes for the arena's overlay. Place
 * records an item and spoils the remembered area, so the next Apply lays everything out; Start and
 * each LateUpdate call Apply, which returns early while area and reading direction are unchanged.
 * The free functions at the end also serve the alert panels, and take the direction from
 * Monitor::selectedLanguage.
 */
#include "arena/ArenaLayout.h"

#include "arena/GamePlayRushGun.h"
#include "hub/Monitor.h"
#include "platform/Overlay.h"
#include "ui/Wording.h"

#include <cmath>

namespace cl {

Vec2 ArenaLayout::Unit() {
    const Rect area = OverlayArea();
    // An area of 1280 x 720 gives about 2.67 across and 2.25 up.
    return {area.width / 480.0f, area.height / 320.0f};
}

OverlayImage* ArenaLayout::Place(OverlayImage* image, Vec2 anchor, Rect grid, bool square) {
    if (!image) return image;
    items.push_back({image, nullptr, anchor, grid, square});
    // No real area has a size of -1, so the next Apply cannot return early.
    laidFor = {0, 0, -1, -1};
    return image;
}

OverlayText* ArenaLayout::Place(OverlayText* text, Vec2 anchor, Vec2 grid, float size) {
    if (!text) return text;
    items.push_back({nullptr, text, anchor, {grid.x, grid.y, 0, size}, false});
    laidFor = {0, 0, -1, -1};
    return text;
}

void ArenaLayout::Say(OverlayText* text, const std::string& english) {
    if (!text) return;
    SayInArena(text, english);
    words.emplace_back(text, english);
}

void ArenaLayout::Start() {
    for (auto& [text, english] : words) SayInArena(text.Get(), english);
    Apply();
}

void ArenaLayout::Lay(const Item& item, Vec2 area, Vec2 unit, bool mirror) const {
    const Vec2 origin{area.x * item.anchor.x, area.y * item.anchor.y};
    // Mirrored across the middle: what stood at x now stands at -x.
    const bool flip = mirror && item.anchor.x == 0.5f;
    Rect grid = item.grid;
    // An image is held by its left edge: x 20 and width 60 become -80, covering -80 to -20.
    // Squares and texts are held by a point, so x is just negated.
    if (flip) grid.x = item.image && !item.square ? -(grid.x + grid.width) : -grid.x;
    if (OverlayImage* img = item.image.Get()) {
        if (item.square) {
            const float side = grid.height * unit.y;
            img->pixelInset = {origin.x + grid.x * unit.x - side / 2, origin.y + grid.y * unit.y - side / 2, side, side};
        } else {
            img->pixelInset = {origin.x + grid.x * unit.x, origin.y + grid.y * unit.y, grid.width * unit.x,
                               grid.height * unit.y};
        }
    } else if (OverlayText* t = item.text.Get()) {
        t->pixelOffset = {std::round(origin.x + grid.x * unit.x), std::round(origin.y + grid.y * unit.y)};
        t->fontSize = std::max(1, static_cast<int>(grid.height * unit.y));
        // Lay runs again on every resize, so the anchor is swapped only when the direction
        // changes; Apply must update `flipped` after this call, not before.
        if (flip != item.flipped) t->anchor = MirroredAnchor(t->anchor);
    }
}

void ArenaLayout::Apply() {
    const Rect area = OverlayArea();
    const bool rtl = ArenaReadsRightToLeft();
    if (area.width == laidFor.width && area.height == laidFor.height && area.y == laidFor.y && rtl == laidRightToLeft)
        return;
    laidFor = area;
    laidRightToLeft = rtl;
    const Vec2 unit = Unit();
    for (Item& item : items) {
        Lay(item, {area.width, area.height}, unit, rtl);
        item.flipped = rtl && item.anchor.x == 0.5f;
    }
    // The score stays where the controller puts it, on the same grid.
    if (GamePlayRushGun* g = GamePlayRushGun::instance.Get()) g->PlaceScore();
}

bool ArenaReadsRightToLeft() { return Monitor::selectedLanguage == 1; }

TextAnchor MirroredAnchor(TextAnchor anchor) {
    // Relies on TextAnchor running left, middle, right in rows of three: 5 gives 3 + (2 - 2) = 3,
    // and a middle one such as 4 stays 4.
    const int a = static_cast<int>(anchor);
    return static_cast<TextAnchor>(a / 3 * 3 + (2 - a % 3));
}

void SayInArena(OverlayText* text, const std::string& english) {
    if (!text) return;
    const int language = Monitor::selectedLanguage;
    text->text = Wording::Shown(english, language);
    text->rightToLeft = language == 1;
}

}  // namespace cl

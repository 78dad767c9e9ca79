// The arena's overlay laid out on a 480 x 320 grid of the overlay area (the
// screen above an advert banner), the grid its controller places its labels
// on. Pictures and captions are laid out again whenever that area changes
// size (a window resized, a banner shown or gone), so they keep their places.
// In Arabic what hangs from the middle (the panels' contents) is mirrored,
// so the panels read from the right; the corner buttons stay.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Overlay.h"

#include <string>
#include <utility>
#include <vector>

namespace cl {

class OverlayImage;
class OverlayText;

class ArenaLayout : public Behaviour {
public:
    // Pixels per grid unit across and up.
    static Vec2 Unit();

    // An image at `anchor` (a fraction of the area) plus `grid` (offset and
    // size in grid units). A square image is centred on the offset and both
    // its sides are its height in the vertical unit, so round buttons stay
    // round on any screen.
    OverlayImage* Place(OverlayImage* image, Vec2 anchor, Rect grid, bool square = false);
    // A text at `anchor` plus an offset in grid units, its font `size` grid
    // units high.
    OverlayText* Place(OverlayText* text, Vec2 anchor, Vec2 grid, float size);
    // Sets a text in the interface language and says it again when the
    // arena starts (the scene is built before the hub reads the language).
    void Say(OverlayText* text, const std::string& english);
    // Lays out now if the area changed since the last time.
    void Apply();

    void Start() override;
    void LateUpdate() override { Apply(); }

private:
    struct Item {
        Ref<OverlayImage> image;
        Ref<OverlayText> text;
        Vec2 anchor;
        Rect grid;
        bool square;
        bool flipped = false;  // a text's anchor is mirrored now
    };
    std::vector<Item> items;
    std::vector<std::pair<Ref<OverlayText>, std::string>> words;
    Rect laidFor{0, 0, -1, -1};
    bool laidRightToLeft = false;
    void Lay(const Item& item, Vec2 area, Vec2 unit, bool mirror) const;
};

// Sets a text in the interface language (Arabic right to left).
void SayInArena(OverlayText* text, const std::string& english);
// Whether the arena reads right to left (Arabic): what is laid out from the
// middle of the screen is then mirrored across it.
bool ArenaReadsRightToLeft();
// The same anchor seen in a mirror: left and right swapped.
TextAnchor MirroredAnchor(TextAnchor anchor);

}  // namespace cl

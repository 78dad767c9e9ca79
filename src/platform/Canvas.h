// The canvas interface: a screen-space tree of layout rectangles.
//
// A Canvas node is the root: its rectangle is the whole screen and its
// position the screen centre, so every canvas node's world position is its
// pivot's place on the screen in pixels. A RectTransform adds anchors, pivot
// and size; the node's local position stays the truth, and the anchored
// position is read and written through it. When the parent's rectangle
// changes (the screen is resized), anchored children follow their anchors.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/EngineModule.h"
#include "platform/Overlay.h"

#include <memory>
#include <string>
#include <vector>

namespace cl {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Width and height in the parent's units (before this node's scale).
    Vec2 Size() const;
    void SetSize(Vec2 size);  // adjusts sizeDelta for stretched anchors
    // Rectangle relative to this node's pivot, in local units.
    Rect LocalRect() const;
    // Rectangle on the screen in pixels, with the world scale applied: what
    // the renderer draws.
    Rect ScreenRect() const;
    // The same rectangle as it would be drawn with this node at another local
    // scale (a button measures itself at rest while it is shrunk).
    Rect ScreenRectAtScale(Vec3 localScale) const;
    bool HitTest(Vec2 screenPoint) const;
    // Re-places this node after its parent's rectangle changed.
    void FollowAnchors();

private:
    Rect RectAt(Vec3 worldScale) const;
    Vec2 AnchorReference() const;  // local point of the anchor, from the parent's pivot
    Vec2 lastReference{0, 0};
    bool placed = false;
    friend class Canvas;
};

class Canvas : public Component {
public:
    int sortingOrder = 0;
    // Zero: one canvas unit is one screen pixel. Otherwise the canvas is laid
    // out in units of this reference screen, scaled so that it fits the real
    // one (the smaller of the two ratios), which keeps a layout made for
    // 1280 x 720 whole and readable on any screen.
    Vec2 referenceResolution{0, 0};
    // Strips of the screen's top and bottom edge kept for something drawn
    // outside the game's canvases (an advert banner), in pixels. Canvases lay
    // out in the rest of the screen, except one that covers the whole screen
    // itself (wholeScreen), such as the layer that owns the strips.
    bool wholeScreen = false;
    // New strips take effect at once when no press is under way, otherwise
    // once every touch and mouse button is up: a held finger never has the
    // layout move under it (a held button would take that as being carried
    // off, and its tap would be lost).
    static void SetScreenInsets(float top, float bottom);
    // Back to no strips at once, whatever the pointer does (a new or ending engine).
    static void ClearScreenInsets();
    static float InsetTop();
    static float InsetBottom();
    // The part of the screen this canvas lays out in, in pixels.
    Rect ScreenArea() const;
    float ScaleFactor() const;
    // The canvas rectangle around its centre, in canvas units.
    Rect RootRect() const;
    // Keeps the root rectangle on the screen; the canvas module calls it each frame.
    void Layout();
    // Every live canvas of the current engine.
    static void LayoutAll();
    // The current engine's live canvases in drawing order: by sorting order,
    // then by when they went live.
    static std::vector<Canvas*> InDrawOrder();

protected:
    void OnLiveChanged(bool nowLive) override;

private:
    int laidOutWidth = -1, laidOutHeight = -1;
    float laidOutTop = 0, laidOutBottom = 0;
    float laidOutScale = 0;
};

class CanvasImage : public Component {
public:
    std::shared_ptr<Texture> texture;
    Color color = Color::White();
    bool raycastTarget = true;
    bool Showing() const;
};

class CanvasText : public Component {
public:
    std::string text;
    Color color = Color::White();
    int fontSize = 24;
    std::shared_ptr<Font> font;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    bool rightToLeft = false;  // set for Arabic
    bool Showing() const;
};

// The engine module of the canvas interface: keeps the live canvases, lays
// them out once input is read, and answers picking and screen rectangles for
// canvas elements.
class CanvasLayer : public EngineModule {
public:
    const char* Name() const override { return "canvas"; }
    void AfterInput() override;
    void BeforeDraw() override;
    bool ScreenRectOf(const Node& node, Rect& out) const override;
    // The last raycast-target image drawn under the point.
    Node* Pick(Vec2 screenPoint, float& distance) const override;

    void Join(Canvas* c);
    void Leave(Canvas* c);
    std::vector<Canvas*> InDrawOrder() const;

private:
    std::vector<Canvas*> live;  // in the order they went live
};

}  // namespace cl

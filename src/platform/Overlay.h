// The overlay layer: screen-space images and texts placed by their node's
// position as a fraction of the screen (x, y in 0..1; z orders them, higher
// in front). Images add a pixel inset to that point, texts a pixel offset.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/EngineModule.h"

#include <memory>
#include <string>

namespace cl {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class OverlayImage : public Component {
public:
    std::shared_ptr<Texture> texture;
    Rect pixelInset{0, 0, 64, 64};
    Color color{0.5f, 0.5f, 0.5f, 0.5f};  // 0.5 grey draws the texture as it is; alpha 0.5 is opaque
    bool enabled = true;                    // drawn and hit-testable (separate from the component's own flag)
    bool raycastTarget = true;              // false: drawn, but taps go to what lies under it

    Rect ScreenRect() const;
    bool HitTest(Vec2 screenPoint) const;
    bool Showing() const;  // live, enabled and not hidden
};

class OverlayText : public Component {
public:
    std::string text;
    Vec2 pixelOffset{0, 0};
    int fontSize = 0;  // 0: the font's default (16)
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;
    Color color = Color::White();
    std::shared_ptr<Font> font;
    FontStyle fontStyle = FontStyle::Normal;
    bool rightToLeft = false;  // set for Arabic: the line reads from the right
    bool enabled = true;
    bool raycastTarget = true;  // false: drawn, but taps go to what lies under it

    Rect ScreenRect() const;
    bool HitTest(Vec2 screenPoint) const;
    bool Showing() const;
};

// The part of the screen the overlay lays out in, in pixels: the whole
// screen less the strips an advert banner takes.
Rect OverlayArea();

// The engine module of the overlay layer: answers picking and screen
// rectangles for overlay images and texts.
class OverlayLayer : public EngineModule {
public:
    const char* Name() const override { return "overlay"; }
    bool ScreenRectOf(const Node& node, Rect& out) const override;
    // The showing image or text under the point with the highest z (the
    // later node when two are level): the one drawn in front.
    Node* Pick(Vec2 screenPoint, float& distance) const override;
};

// Text measurement in pixels; the window's text renderer installs an exact
// one, headless runs use a fixed-advance estimate. The style counts: bold
// glyphs are wider, and a text is drawn in its own style.
struct TextMeasure {
    using Fn = Vec2 (*)(const std::string& text, int fontSize, const Font* font, float lineSpacing, FontStyle style);
    static Fn measure;
    static Vec2 Estimate(const std::string& text, int fontSize, const Font* font, float lineSpacing, FontStyle style);
    static Vec2 Measure(const std::string& text, int fontSize, const Font* font, float lineSpacing = 1.0f,
                        FontStyle style = FontStyle::Normal) {
        return measure(text, fontSize, font, lineSpacing, style);
    }
};

}  // namespace cl

// The 2D layers over the scene: the overlay layer (images and texts ordered
// by their node's z), then every canvas in sorting order, each drawn in
// hierarchy order so later siblings cover earlier ones.
#include "platform/Canvas.h"
#include "platform/Overlay.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace cl::render {

using namespace cl::gl;

namespace {

// Share of the spare width put to the left of a text: 0 at the left, 0.5 centred, 1 for whatever
// else comes in.
float HAlign(TextAlignment a) { return a == TextAlignment::Left ? 0.0f : a == TextAlignment::Center ? 0.5f : 1.0f; }

// The horizontal third of a nine-way anchor; the three right-hand anchors fall to the default.
float HAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0.0f;
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
        default: return 1.0f;
    }
}

float VAlign(TextAnchor a) {  // 0 top, 0.5 middle, 1 bottom
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0.0f;
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
        default: return 1.0f;
    }
}

// Overlay colours are doubled: 0.5 grey and alpha 0.5 draw the texture as it is.
Color Doubled(Color c) {
    // Only the top is capped: 0.25 becomes 0.5, while 0.5 and 0.8 both become 1.
    return {std::min(c.r * 2, 1.0f), std::min(c.g * 2, 1.0f), std::min(c.b * 2, 1.0f), std::min(c.a * 2, 1.0f)};
}

// One thing to draw in the overlay. Exactly one of `image` and `text` is set: Gather2D tests
// `image` and dereferences `text` when it is null.
struct OverlayEntry {
    float z;
    size_t order;
    OverlayImage* image;
    OverlayText* text;
};

}  // namespace

// Draws what Gather2D collected, so that must have run first for the same frame. Depth test and
// face culling are still off on return; blending is switched off again and depth writing on.
void Renderer::Submit2D(int width, int height) {
    Disable(GL_DEPTH_TEST);
    DepthMask(GL_FALSE);
    Disable(GL_CULL_FACE);
    Enable(GL_BLEND);
    // Alpha adds up as coverage, so a picture drawn on transparent black
    // comes out premultiplied and lays over the scene exactly.
    BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseProgram(spriteProgram);
    // The sprite program has just replaced whichever mesh program was in use, so this pointer
    // would be stale.
    current = nullptr;
    // Has to follow UseProgram, as uniforms go to the program in use.
    Uniform2f(spriteScreen, static_cast<float>(width), static_cast<float>(height));
    sprites.Submit();
    stats.drawCalls += sprites.drawCalls;
    Disable(GL_BLEND);
    // glClear obeys the depth mask, so a mask left off would keep a later depth clear from doing
    // anything.
    DepthMask(GL_TRUE);
}

// Only collects quads. With the depth test off in Submit2D, the order they are added in decides
// what covers what, hence the sorting and the tree walk below.
void Renderer::Gather2D(Engine& engine) {
    sprites.Begin(cache, spriteTexture);
    const Rect fullUv{0, 0, 1, 1};

    // ---- overlay layer
    std::vector<OverlayEntry> overlay;
    for (OverlayImage* img : engine.FindComponents<OverlayImage>())
        if (img->Showing()) overlay.push_back({img->N().Position().z, overlay.size(), img, nullptr});
    for (OverlayText* txt : engine.FindComponents<OverlayText>())
        if (txt->Showing() && !txt->text.empty()) overlay.push_back({txt->N().Position().z, overlay.size(), nullptr, txt});
    // Higher z ends up on top. Images were added before texts and the sort is stable, so at equal
    // z a text lies over an image.
    std::stable_sort(overlay.begin(), overlay.end(), [](const OverlayEntry& a, const OverlayEntry& b) {
        return a.z < b.z;
    });
    for (const OverlayEntry& e : overlay) {
        if (e.image) {
            sprites.Quad(e.image->ScreenRect(), fullUv, Doubled(e.image->color), e.image->texture);
        } else {
            OverlayText& t = *e.text;
            const auto& shaped = sprites.Shaped(t.text, t.fontSize, t.font.get(), t.fontStyle, t.lineSpacing, t.rightToLeft);
            Rect r = t.ScreenRect();
            // The box is never narrower than the shaped text: a rect 0 wide with a text 120 wide
            // gives a box of 120.
            sprites.Text(shaped, {r.x, r.yMax()}, std::max(r.width, shaped.size.x), HAlign(t.alignment), t.color);
        }
    }

    // ---- canvases
    std::vector<Canvas*> canvases;
    for (Canvas* c : engine.FindComponents<Canvas>())
        if (c->IsLive()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Node*> stack;
    for (Canvas* canvas : canvases) {
        // Depth-first walk with its own stack: a parent's quads come before its children's.
        stack.assign(1, canvas->GetNode());
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            // The children are not pushed either, so a hidden or inactive node takes its whole
            // subtree with it.
            if (!n->ActiveInHierarchy() || n->Hidden()) continue;
            // A nested canvas draws with its own sorting order.
            if (n != canvas->GetNode() && n->GetComponent<Canvas>()) continue;
            auto* rt = n->GetComponent<RectTransform>();
            Vec3 p = n->Position();
            // Without a RectTransform the node is a point: texts are still placed there, images
            // are skipped below.
            Rect rect = rt ? rt->ScreenRect() : Rect{p.x, p.y, 0, 0};
            for (auto& comp : n->Components()) {
                if (!comp->IsAlive()) continue;
                if (auto* img = dynamic_cast<CanvasImage*>(comp.get())) {
                    if (img->Showing() && rt) sprites.Quad(rect, fullUv, img->color, img->texture);
                } else if (auto* txt = dynamic_cast<CanvasText*>(comp.get())) {
                    if (!txt->Showing() || txt->text.empty()) continue;
                    // The absolute value keeps a mirrored node's size positive: font size 14 at
                    // scale -1.5 gives 21. A size that rounds to 0 is dropped.
                    float scale = std::abs(n->LossyScale().y);
                    int size = static_cast<int>(std::lround(txt->fontSize * scale));
                    if (size <= 0) continue;
                    const auto& shaped =
                        sprites.Shaped(txt->text, size, txt->font.get(), txt->fontStyle, txt->lineSpacing, txt->rightToLeft);
                    float h = HAlign(txt->alignment), v = VAlign(txt->alignment);
                    // Screen y grows upwards. For a rect from 100 to 200 and a text 40 high, the
                    // top is 200 for upper, 170 for middle and 140 for lower anchors. A text
                    // taller than the rect makes the difference negative, so a middle anchor
                    // overflows evenly at both ends.
                    float top = rect.yMax() - (rect.height - shaped.size.y) * v;
                    sprites.Text(shaped, {rect.x, top}, rect.width, h, txt->color);
                }
            }
            const auto& kids = n->Children();
            // Pushed last to first, so the first child is popped first and its whole subtree is
            // done before the next sibling starts.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
    }
    sprites.End();
    sprites.EndFrame();
    stats.sprites = sprites.quads;
}

}  // namespace cl::render

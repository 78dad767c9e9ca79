/*
 * Fits pictures and canvas elements to the screen and the language. AdjustGUI and VocanvasScaler
 * do all their work in Awake from the screen size at that moment, so they do not follow a later
 * resize. NativeTexture picks a picture by language index in Awake and again when Update sees
 * another language. Gradient recolours the vertices it is handed, in place.
 */
#include "ui/ScreenAdaptation.h"

#include "hub/LanguageSelection.h"
#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Overlay.h"

#include <algorithm>

namespace cl {

// ---------------------------------------------------------------- overlay images

void AdjustGUI::Awake() {
    // On a 1920 x 1080 screen wmult is 4 and hmult 3.375, so an inset of {10, 20, 64, 64} becomes
    // {40, 67.5, 256, 216}.
    wmult = Screen::width / 480.0f;
    hmult = Screen::height / 320.0f;
    for (auto& ref : TextureArray)
        if (OverlayImage* image = ref.Get()) {
            const Rect r = image->pixelInset;
            image->pixelInset = {r.x * wmult, r.y * hmult, r.width * wmult, r.height * hmult};
        }
    // Emptying the list keeps a second call from scaling the same images again.
    TextureArray.clear();
    for (auto& ref : squareTextureArray)
        if (OverlayImage* image = ref.Get()) {
            const Rect r = image->pixelInset;
            // Both sides take wmult, so 64 x 64 becomes 256 x 256 and keeps its shape; the y
            // position still follows the screen height.
            image->pixelInset = {r.x * wmult, r.y * hmult, r.width * wmult, r.height * wmult};
        }
    squareTextureArray.clear();
}

// ---------------------------------------------------------------- canvas children

void VocanvasScaler::Awake() {
    // Both components are divisors below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        Log::Write("VocanvasScaler on \"" + N().Name() + "\": no reference resolution; layout left as it is");
        return;
    }
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    wmult = W / referenceResolution.x;
    hmult = H / referenceResolution.y;
    // The matched axis: 1 (y) for MatchWidth, 0 (x) for MatchHeight, none otherwise.
    int axis = -1;
    // A matched mode uses one factor for both directions, which keeps the children's proportions;
    // the other direction is then corrected by the shifts at the end. The remaining modes scale x
    // and y independently and need no shift.
    if (UI_SCALE_MODE == MatchWidth) {
        hmult = wmult;
        usedmult = wmult;
        axis = 1;
    } else if (UI_SCALE_MODE == MatchHeight) {
        wmult = hmult;
        usedmult = hmult;
        axis = 0;
    }

    for (Node* child : N().Children()) {
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        const Vec3 scale = child->LocalScale();
        const Vec2 s{rt->Size().x * scale.x, rt->Size().y * scale.y};
        const Vec2 p = rt->AnchoredPosition();
        // Inactive children are scaled and shifted like the rest but do not widen the measured
        // bounds.
        const bool counts = child->ActiveSelf() && axis >= 0;
        if (counts) {
            const float c = p[axis], e = s[axis];
            // The edges are taken as position plus or minus half the size, which holds when the
            // anchored position is the child's middle, measured from the parent's centre. The
            // bounds start at 0 by default, so they include the centre line.
            oldHighest = std::max(oldHighest, c + e / 2);
            oldLowest = std::min(oldLowest, c - e / 2);
        }
        rt->SetAnchoredPosition({p.x * wmult, p.y * hmult});
        child->SetLocalScale({scale.x * wmult, scale.y * hmult, scale.z});
        if (counts) {
            // s still holds the size before scaling, hence the usedmult here.
            const float c = rt->AnchoredPosition()[axis], e = s[axis];
            newHighest = std::max(newHighest, c + e * usedmult / 2);
            newLowest = std::min(newLowest, c - e * usedmult / 2);
        }
    }
    if (axis < 0) return;

    const float R = axis == 1 ? referenceResolution.y : referenceResolution.x;
    const float S = axis == 1 ? H : W;
    // Example with a 1280 x 720 reference on 1920 x 1440, matching width: a child at y 300 and 100
    // high has its top at 350, so highGapPercent is 350 / 360. Scaled by 1.5 its top is at 525,
    // but the same share of the new half height is 700, so topVar is 175 and the child moves from
    // 450 to 625.
    highGapPercent = oldHighest / (R * 0.5f);
    lowGapPercent = -oldLowest / (R * 0.5f);
    topVar = highGapPercent * S * 0.5f - newHighest;
    bottomVar = lowGapPercent * S * (-0.5f) - newLowest;
    for (Node* child : N().Children()) {
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        Vec2 p = rt->AnchoredPosition();
        // Children above the centre move with the top edge and those below it with the bottom one;
        // a child exactly on the centre line stays.
        if (p[axis] > 0) p[axis] += topVar;
        rt->SetAnchoredPosition(p);
        p = rt->AnchoredPosition();
        if (p[axis] < 0) p[axis] += bottomVar;
        rt->SetAnchoredPosition(p);
    }
}

// ---------------------------------------------------------------- language pictures

void NativeTexture::Awake() {
    targetSelectedLanguage = -1;
    // The canvas image wins when the node has both kinds.
    if (auto* image = GetComponent<CanvasImage>()) rawImage = image;
    else if (auto* overlay = GetComponent<OverlayImage>()) guiTexture = overlay;
    Apply();
}

void NativeTexture::Apply() {
    const int language = LanguageSelection::selectedLanguage;
    // The language is used as an index, so it is checked against the list first; a missing picture
    // leaves the old one showing.
    if (language < 0 || language >= static_cast<int>(textures.size())) {
        Log::Write("NativeTexture on \"" + N().Name() + "\": no picture for language " + std::to_string(language));
        return;
    }
    if (CanvasImage* image = rawImage.Get()) image->texture = textures[static_cast<size_t>(language)];
    else if (OverlayImage* overlay = guiTexture.Get()) overlay->texture = textures[static_cast<size_t>(language)];
}

void NativeTexture::Update() {
    if (targetSelectedLanguage == LanguageSelection::selectedLanguage) return;
    Apply();
    // Recorded even when Apply found no picture, so the log gets one line per language change and
    // not one per frame.
    targetSelectedLanguage = LanguageSelection::selectedLanguage;
}

void NativeTexture::OnDisable() { Apply(); }

// ---------------------------------------------------------------- gradient

void Gradient::ModifyMesh(std::vector<UIVertex>& vertices) const {
    if (!IsLive() || vertices.empty()) return;
    // Both limits start at the first vertex, so one that raises the top cannot also lower the
    // bottom, and the else is enough.
    float bottom = vertices[0].position.y, top = bottom;
    for (size_t i = 1; i < vertices.size(); ++i) {
        const float y = vertices[i].position.y;
        if (y > top) top = y;
        else if (y < bottom) bottom = y;
    }
    // A flat element has no height to spread the colours over: it takes the
    // bottom colour throughout.
    const float range = top - bottom;
    for (UIVertex& v : vertices) {
        // With the bottom at 0 and the top at 200, a vertex at y 50 gets t = 0.25, a quarter of
        // the way to topColor.
        const float t = range > 0 ? std::clamp((v.position.y - bottom) / range, 0.0f, 1.0f) : 0.0f;
        // The vertex's earlier colour is replaced, alpha included, not multiplied.
        v.color = Color(bottomColor.r + (topColor.r - bottomColor.r) * t, bottomColor.g + (topColor.g - bottomColor.g) * t,
                        bottomColor.b + (topColor.b - bottomColor.b) * t, bottomColor.a + (topColor.a - bottomColor.a) * t);
    }
}

}  // namespace cl

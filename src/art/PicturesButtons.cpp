// Round buttons: a glossy disc in the button's colour with a light icon, and
// a brighter, haloed twin for while it is held.
#include "art/Palette.h"
#include "art/Pictures.h"

#include <cmath>
#include <functional>

namespace cl::art {

namespace pal = palette;

namespace {

using IconFn = std::function<float(Vec2)>;  // signed distance in icon units, icon spans -1..1

// Layers go on back to front (halo, shadow, rim, face, gloss, icon), so a later one covers an
// earlier one and the order matters. Sizes start from the width: at 128 pixels r is 51.2, and the
// lit halo's r + 8 = 59.2 still fits the 64 available.
void PaintRoundButton(Painter& p, Color base, bool lit, const IconFn& icon) {
    Vec2 c = p.Centre();
    float r = p.Width() * 0.4f;
    if (lit) {
        // Soft halo just outside the rim.
        p.Shade(c - Vec2(r + 14), c + Vec2(r + 14), [&](Vec2 q) { return sdf::Circle(q, c, r + 8); },
                [&](Vec2, float) { return pal::WithAlpha(pal::accentLit, 0.55f); }, 9.0f);
        // Must come before top and bottom are derived from base, so that the whole gradient
        // brightens.
        base = pal::Mix(base, Color::White(), 0.28f);
    }
    p.Fill(c - Vec2(r), c + Vec2(r), [&](Vec2 q) { return sdf::Circle(q, c + Vec2(0, -3), r); },
           pal::WithAlpha(pal::ink, 0.45f), 2.5f);
    p.Circle(c, r, pal::ink);
    float inner = r - 4.5f;
    Color top = pal::Mix(base, Color::White(), 0.22f), bottom = pal::Scale(base, 0.72f);
    p.Shade(c - Vec2(inner), c + Vec2(inner), [&](Vec2 q) { return sdf::Circle(q, c, inner); },
            [&](Vec2 q, float) { return pal::Mix(bottom, top, std::clamp((q.y - (c.y - inner)) / (2 * inner), 0.0f, 1.0f)); });
    // Gloss across the upper half.
    p.Shade(c - Vec2(inner), c + Vec2(inner),
            [&](Vec2 q) {
                // Dividing by the half-axes turns the ellipse into a unit circle; multiplying by
                // the shorter one brings the result back to roughly pixels. Its lower edge lies at
                // 0.45 - 0.42 = 0.03 of inner above the centre.
                Vec2 e = (q - (c + Vec2(0, inner * 0.45f))) / Vec2(inner * 0.78f, inner * 0.42f);
                return (math::Length(e) - 1.0f) * inner * 0.42f;
            },
            [](Vec2, float) { return Color(1, 1, 1, 0.18f); }, 3.0f);
    // Calling an empty std::function throws, so a button without an icon ends here as a plain
    // disc.
    if (!icon) return;
    float s = r * 0.5f;
    // The position is divided by s and the distance multiplied by it, which keeps edge widths in
    // pixels. With r = 51.2, s is 25.6 and an icon distance of 0.1 becomes 2.56 pixels.
    auto dist = [&](Vec2 q) { return icon((q - c) / s) * s; };
    p.Fill(c - Vec2(r), c + Vec2(r), [&](Vec2 q) { return dist(q + Vec2(0, 2.5f)); }, pal::WithAlpha(pal::ink, 0.45f), 1.5f);
    p.Fill(c - Vec2(r), c + Vec2(r), dist, lit ? Color::White() : pal::paper);
}

float Tri(Vec2 u, Vec2 a, Vec2 b, Vec2 c) { return sdf::Convex(u, {a, b, c}); }

const IconFn kCrosshair = [](Vec2 u) {
    float d = sdf::Ring(u, Vec2(0), 0.6f, 0.08f);
    d = std::min(d, sdf::Circle(u, Vec2(0), 0.12f));
    for (Vec2 dir : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
        d = std::min(d, sdf::Segment(u, dir * 0.32f, dir * 0.95f, 0.075f));
    return d;
};
const IconFn kPause = [](Vec2 u) {
    return std::min(sdf::RoundBox(u, {-0.3f, 0}, {0.15f, 0.55f}, 0.06f), sdf::RoundBox(u, {0.3f, 0}, {0.15f, 0.55f}, 0.06f));
};
// Taking 0.04 off the distance grows the triangle outwards and softens its corners.
const IconFn kPlay = [](Vec2 u) { return Tri(u, {-0.35f, -0.6f}, {-0.35f, 0.6f}, {0.62f, 0}) - 0.04f; };
// The shaft starts at 0.28 - 0.4 = -0.12, behind the head's base at -0.05, so the union has no
// gap.
const IconFn kLeft = [](Vec2 u) {
    return std::min(Tri(u, {-0.72f, 0}, {-0.05f, 0.62f}, {-0.05f, -0.62f}), sdf::RoundBox(u, {0.28f, 0}, {0.4f, 0.2f}, 0.05f));
};
const IconFn kRight = [](Vec2 u) { return kLeft(Vec2(-u.x, u.y)); };
// The body's top at 0.06 overlaps the roof's base at 0.02. The door reaches down to -0.74, past
// the body's floor at -0.7, so it cuts right through the bottom edge.
const IconFn kHome = [](Vec2 u) {
    float roof = Tri(u, {-0.8f, 0.02f}, {0, 0.75f}, {0.8f, 0.02f});
    float body = sdf::RoundBox(u, {0, -0.32f}, {0.5f, 0.38f}, 0.04f);
    return sdf::Subtract(std::min(roof, body), sdf::RoundBox(u, {0, -0.48f}, {0.14f, 0.26f}, 0.04f));
};
const IconFn kNext = [](Vec2 u) {
    return std::min(Tri(u, {-0.58f, -0.58f}, {-0.58f, 0.58f}, {0.3f, 0}), sdf::RoundBox(u, {0.5f, 0}, {0.11f, 0.58f}, 0.04f));
};
// The wedge removes the ring between about 23 and 71 degrees. The arrowhead's base is centred on
// (0.48, 0.2), the ring's cut end at 23 degrees, and its tip at (0.31, 0.58) points
// counter-clockwise; moving the wedge means moving the head too.
const IconFn kRetry = [](Vec2 u) {
    float arc = sdf::Subtract(sdf::Ring(u, Vec2(0), 0.52f, 0.13f), sdf::Convex(u, {{0, 0}, {1.3f, 0.55f}, {0.45f, 1.3f}}));
    return std::min(arc, Tri(u, {0.31f, 0.58f}, {0.76f, 0.33f}, {0.2f, 0.07f}));
};
const IconFn kVideo = [](Vec2 u) {
    float cam = std::min(sdf::RoundBox(u, {-0.18f, 0}, {0.46f, 0.36f}, 0.1f), Tri(u, {0.22f, 0}, {0.82f, 0.38f}, {0.82f, -0.38f}));
    return sdf::Subtract(cam, Tri(u, {-0.34f, -0.2f}, {-0.34f, 0.2f}, {-0.02f, 0}));
};
const IconFn kYes = [](Vec2 u) {
    return std::min(sdf::Segment(u, {-0.56f, 0.02f}, {-0.15f, -0.42f}, 0.14f), sdf::Segment(u, {-0.15f, -0.42f}, {0.6f, 0.46f}, 0.14f));
};
const IconFn kNo = [](Vec2 u) {
    return std::min(sdf::Segment(u, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.14f), sdf::Segment(u, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.14f));
};
// Draws a lower-case i: the stem ends at 0.2 and the dot begins at 0.37.
const IconFn kHelp = [](Vec2 u) {
    return std::min(sdf::Circle(u, {0, 0.52f}, 0.15f), sdf::RoundBox(u, {0, -0.2f}, {0.13f, 0.4f}, 0.06f));
};

// Registers the plain picture under the name itself and the held one with "_lit" added. The
// painter captures by value, so it doesn't depend on this call's locals.
void RegisterButton(const std::string& name, Color base, IconFn icon) {
    for (bool lit : {false, true})
        RegisterPicture(name + (lit ? "_lit" : ""), 128, 128,
                        [=](Painter& p) { PaintRoundButton(p, base, lit, icon); });
}

// The 8 pixels left below the plate hold its shadow, which drops by 4. The inner corner radius
// shrinks by the same 4 as the inset, keeping the rim even round the corners.
void PaintPlate(Painter& p, bool lit) {
    Vec2 lo(6, 8), hi(p.Width() - 6.0f, p.Height() - 6.0f);
    float r = 22;
    Color base = lit ? pal::accentLit : pal::accent;
    if (lit)
        p.Shade(lo - Vec2(6), hi + Vec2(6), [&](Vec2 q) { return sdf::RoundBox(q, (lo + hi) * 0.5f, (hi - lo) * 0.5f + Vec2(2), r); },
                [](Vec2, float) { return pal::WithAlpha(Color::White(), 0.5f); }, 6.0f);
    p.RoundRect(lo + Vec2(0, -4), hi + Vec2(0, -4), r, pal::WithAlpha(pal::ink, 0.45f));
    p.RoundRect(lo, hi, r, pal::ink);
    Vec2 ilo = lo + Vec2(4), ihi = hi - Vec2(4);
    p.Shade(ilo, ihi, [&](Vec2 q) { return sdf::RoundBox(q, (ilo + ihi) * 0.5f, (ihi - ilo) * 0.5f, r - 4); },
            [&](Vec2 q, float) {
                float t = std::clamp((q.y - ilo.y) / (ihi.y - ilo.y), 0.0f, 1.0f);
                return pal::Mix(pal::Scale(base, 0.75f), pal::Mix(base, Color::White(), 0.2f), t);
            });
    p.RoundRect({ilo.x + 8, (ilo.y + ihi.y) * 0.5f + 4}, {ihi.x - 8, ihi.y - 5}, 14, Color(1, 1, 1, 0.16f));
}

}  // namespace

// The icons are std::function objects built during static initialisation, so call this after
// start-up, not from another file's static initialiser.
void RegisterButtonPictures() {
    RegisterButton("btn_fire", pal::cancel, kCrosshair);
    RegisterButton("btn_pause", pal::accent, kPause);
    RegisterButton("btn_resume", pal::confirm, kPlay);
    RegisterButton("btn_play", pal::accent, kPlay);
    RegisterButton("btn_left", pal::info, kLeft);
    RegisterButton("btn_right", pal::info, kRight);
    RegisterButton("btn_home", pal::accent, kHome);
    RegisterButton("btn_next", pal::confirm, kNext);
    RegisterButton("btn_retry", pal::accent, kRetry);
    RegisterButton("btn_video", Color::Hex(0x8C5BD6), kVideo);
    RegisterButton("btn_yes", pal::confirm, kYes);
    RegisterButton("btn_no", pal::cancel, kNo);
    RegisterButton("btn_help", pal::panelLight, kHelp);
    for (bool lit : {false, true})
        RegisterPicture(lit ? "btn_blank_lit" : "btn_blank", 256, 96, [lit](Painter& p) { PaintPlate(p, lit); });
}

}  // namespace cl::art

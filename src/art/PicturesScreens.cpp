// Full-screen and menu pictures: title cards, door halves, level map, panels.
#include "art/Noise.h"
#include "art/Palette.h"
#include "art/Pictures.h"

#include <cmath>

namespace cl::art {

namespace pal = palette;

namespace {

// The game's badge: a ringed disc with a reticle over a slab of cover.
void Emblem(Painter& p, Vec2 c, float r) {
    // The emblem's parts scale with r, apart from the small fixed margin and blur here, which lets
    // the loading card, the doors and the title picture share it at different sizes.
    p.Fill(c - Vec2(r + 4), c + Vec2(r + 4), [&](Vec2 q) { return sdf::Circle(q, c + Vec2(0, -r * 0.05f), r); },
           pal::WithAlpha(pal::ink, 0.5f), 3.0f);
    p.Circle(c, r, pal::ink);
    // The face drawn next stops at 0.8 r, so what remains of this disc is an accent ring from 0.8
    // to 0.92 r.
    p.Circle(c, r * 0.92f, pal::accent);
    p.Shade(c - Vec2(r), c + Vec2(r), [&](Vec2 q) { return sdf::Circle(q, c, r * 0.8f); },
            [&](Vec2 q, float) { return pal::Mix(pal::ink, pal::panelLight, std::clamp((q.y - c.y) / r * 0.5f + 0.5f, 0.0f, 1.0f)); });
    // Cover slab across the lower part, clipped to the disc.
    p.Fill(c - Vec2(r), c + Vec2(r), [&](Vec2 q) {
        return sdf::Intersect(sdf::Circle(q, c, r * 0.8f), sdf::RoundBox(q, c + Vec2(0, -r * 0.55f), {r, r * 0.22f}, 0));
    }, pal::concrete);
    // A thin stripe from -0.375 to -0.325 r, over the slab's top edge at -0.33 r; it has to be
    // drawn after the slab.
    p.Fill(c - Vec2(r), c + Vec2(r), [&](Vec2 q) {
        return sdf::Intersect(sdf::Circle(q, c, r * 0.8f), sdf::RoundBox(q, c + Vec2(0, -r * 0.35f), {r, r * 0.025f}, 0));
    }, pal::hazard);
    // The reticle sits 0.12 r above the centre. Its upper tick ends at 0.12 + 0.58 = 0.7 r, inside
    // the face, and its lower one runs down over the slab.
    Vec2 rc = c + Vec2(0, r * 0.12f);
    p.Ring(rc, r * 0.38f, r * 0.07f, pal::paper);
    for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
        p.Line(rc + d * r * 0.2f, rc + d * r * 0.58f, r * 0.06f, pal::paper);
    p.Circle(rc, r * 0.06f, pal::cancel);
    // Two chevrons on the ring, left and right.
    for (float s : {-1.0f, 1.0f}) {
        // 0.86 r is the middle of the accent ring; both strokes meet at 0.92 r, so each chevron
        // points outwards.
        Vec2 k = c + Vec2(s * r * 0.86f, 0);
        p.Line(k + Vec2(0, r * 0.1f), k + Vec2(s * r * 0.06f, 0), r * 0.035f, pal::ink);
        p.Line(k + Vec2(0, -r * 0.1f), k + Vec2(s * r * 0.06f, 0), r * 0.035f, pal::ink);
    }
}

// rightToLeft mirrors the layout: the emblem moves from 0.22 to 0.78 of the width and the title
// band from 0.42-0.95 to 0.05-0.58. The loading track runs from 0.2 to 0.8 and is the same in
// both.
void LoadingCard(Painter& p, bool rightToLeft) {
    Vec2 s = p.Size();
    p.Background([&](Vec2 q) {
        float t = q.y / s.y;
        Color c = pal::Mix(pal::ink, pal::panel, t);
        // Faint diagonal stripes and a glow behind the emblem.
        float stripe = std::fmod(q.x + q.y, 28.0f) < 14.0f ? 0.03f : 0.0f;
        // Must equal the ex used for the emblem below, or the glow drifts away from it.
        float ex = rightToLeft ? s.x * 0.78f : s.x * 0.22f;
        // Exponential falloff: 0.35 at the centre and about 0.13 at 0.35 of the height away. The
        // uneven shares of red, green and blue in the return make it warm.
        float glow = std::exp(-math::Length(q - Vec2(ex, s.y * 0.55f)) / (s.y * 0.35f)) * 0.35f;
        return Color(c.r + stripe + glow * 0.6f, c.g + stripe + glow * 0.4f, c.b + stripe + glow * 0.1f, 1);
    });
    float ex = rightToLeft ? s.x * 0.78f : s.x * 0.22f;
    // At 512 x 256 the left emblem ends at 112.6 + 76.8 = 189.4 and the band starts at 215, so
    // they don't touch. Enlarging the emblem eats into that gap.
    float bandLo = rightToLeft ? s.x * 0.05f : s.x * 0.42f, bandHi = rightToLeft ? s.x * 0.58f : s.x * 0.95f;
    Color ribbon = rightToLeft ? pal::info : pal::accent;
    // Title band (the text goes here) with a coloured rule under it.
    p.RoundRect({bandLo, s.y * 0.45f}, {bandHi, s.y * 0.75f}, 12, pal::WithAlpha(pal::ink, 0.75f));
    p.RoundRectOutline({bandLo, s.y * 0.45f}, {bandHi, s.y * 0.75f}, 12, 2, pal::WithAlpha(pal::paper, 0.25f));
    p.RoundRect({bandLo + 16, s.y * 0.4f}, {bandHi - 16, s.y * 0.42f}, 2, ribbon);
    // Loading track along the bottom.
    p.RoundRect({s.x * 0.2f, s.y * 0.1f}, {s.x * 0.8f, s.y * 0.15f}, 6, pal::WithAlpha(pal::ink, 0.8f));
    p.RoundRectOutline({s.x * 0.2f, s.y * 0.1f}, {s.x * 0.8f, s.y * 0.15f}, 6, 1.5f, pal::WithAlpha(ribbon, 0.8f));
    Emblem(p, {ex, s.y * 0.55f}, s.y * 0.3f);
    // Corner brackets frame the card.
    for (float sx : {0.0f, 1.0f})
        for (float sy : {0.0f, 1.0f}) {
            // The corner point lies 10 pixels in from both edges; the signs of dx and dy turn the
            // arms back towards the middle of the card.
            Vec2 k(sx * s.x + (sx > 0 ? -10.0f : 10.0f), sy * s.y + (sy > 0 ? -10.0f : 10.0f));
            Vec2 dx(sx > 0 ? -28.0f : 28.0f, 0), dy(0, sy > 0 ? -28.0f : 28.0f);
            p.Line(k, k + dx, 3, ribbon);
            p.Line(k, k + dy, 3, ribbon);
        }
}

// Shadow low and to the right, light at the top, in keeping with the top-lit shading of the panels
// and the emblem.
void Rivet(Painter& p, Vec2 c, float r) {
    p.Circle(c + Vec2(0.8f, -1.2f), r, pal::WithAlpha(pal::ink, 0.6f));
    p.Shade(c - Vec2(r), c + Vec2(r), [&](Vec2 q) { return sdf::Circle(q, c, r); },
            [&](Vec2 q, float) { return pal::Mix(Color::Hex(0x5A626C), Color::Hex(0xC8CFD6), std::clamp((q.y - c.y) / r * 0.5f + 0.5f, 0.0f, 1.0f)); });
}

// One half of the closing door; `top` puts the seam at the picture's bottom edge.
void DoorHalf(Painter& p, bool top) {
    Vec2 s = p.Size();
    p.Background([&](Vec2 q) {
        // The noise changes slowly along x and about 45 times faster along y, which stretches it
        // into horizontal brush marks. The halves use different seeds, so their marks don't mirror
        // each other.
        float brushed = ValueNoise2(q.x * 0.02f, q.y * 0.9f, top ? 3 : 4) * 0.08f;
        float t = q.y / s.y;
        // Both choices give the darker steel at the seam, so the halves match in tone where they
        // meet.
        Color c = pal::Mix(Color::Hex(0x59626D), Color::Hex(0x8A939C), top ? t : 1 - t);
        return Color(c.r + brushed, c.g + brushed, c.b + brushed * 1.1f, 1);
    });
    // Everything below is placed as seamY + dir * distance from the seam, so one set of numbers
    // serves both halves. The emblem is centred on the seam itself, and each picture keeps just
    // the half that falls inside it.
    float seamY = top ? 0.0f : s.y;
    float dir = top ? 1.0f : -1.0f;
    // Hazard band along the seam.
    float bandA = seamY + dir * 6, bandB = seamY + dir * 30;
    // min and max are needed because dir = -1 reverses the two edges. Adding 1000, exactly 25
    // stripe periods of 40, keeps the fmod operand positive for samples slightly outside the
    // picture without shifting the pattern.
    p.Shade({0, std::min(bandA, bandB)}, {s.x, std::max(bandA, bandB)},
            [&](Vec2 q) { return std::abs(q.y - (bandA + bandB) * 0.5f) - 12.0f; },
            [&](Vec2 q, float) { return std::fmod(q.x + q.y + 1000.0f, 40.0f) < 20.0f ? pal::hazard : pal::ink; });
    p.Line({0, seamY + dir * 3}, {s.x, seamY + dir * 3}, 6, pal::ink);
    // Panel seams and rivets.
    for (float fx : {0.33f, 0.67f}) p.Line({s.x * fx, seamY + dir * 34}, {s.x * fx, seamY + dir * (s.y - 8)}, 3, pal::WithAlpha(pal::ink, 0.5f));
    float rowY = seamY + dir * (s.y - 14), midY = seamY + dir * 44;
    for (int i = 0; i < 16; ++i) {
        // Dividing by 15, one less than the rivet count, puts the first and last 16 pixels from
        // the sides; at 512 wide the spacing is 32.
        float x = 16 + (s.x - 32) * i / 15.0f;
        Rivet(p, {x, rowY}, 4.5f);
        Rivet(p, {x, midY}, 4.0f);
    }
    p.Line({0, seamY + dir * (s.y - 2)}, {s.x, seamY + dir * (s.y - 2)}, 4, pal::WithAlpha(pal::ink, 0.7f));
    // The emblem is split across the two halves.
    Emblem(p, {s.x * 0.5f, seamY}, s.y * 0.42f);
}

// Gives a place as fractions of the map's size, for i from 0 to kLevelCount - 1. x rises evenly
// from 0.035 to 0.965, so places keep their order from left to right; y makes three waves and
// stays within 0.2 to 0.8. kLevelCount must be above 1, or the division breaks.
Vec2 PathPoint(float i) {
    float t = i / (kLevelCount - 1);
    return {0.035f + 0.93f * t, 0.5f + 0.3f * std::sin(t * 6.2831853f * 3.0f + 0.4f) * (0.8f + 0.2f * std::cos(t * 5.0f))};
}

void LevelMap(Painter& p) {
    Vec2 s = p.Size();
    const auto& nodes = LevelMapLayout();
    p.Background([&](Vec2 q) {
        float n = Fbm2(q.x * 0.018f, q.y * 0.018f, 21, 4);
        // Noise up to 0.45 is plain ground and from 0.85 pure sand, with a blend between.
        Color c = pal::Mix(pal::Scale(pal::ground, 0.85f), pal::sand, std::clamp((n - 0.45f) * 2.5f, 0.0f, 1.0f));
        float fine = Hash2(static_cast<int>(q.x), static_cast<int>(q.y), 5) * 0.05f;
        // A river winds across the map.
        float rv = std::abs(q.y - s.y * (0.18f + 0.06f * std::sin(q.x * 0.03f)));
        if (rv < 9) c = pal::Mix(Color::Hex(0x2C6DA8), Color::Hex(0x4F95CF), rv / 9);
        return Color(c.r + fine, c.g + fine, c.b + fine, 1);
    });
    // Trees keep off the road.
    for (int i = 0; i < 160; ++i) {
        Vec2 q(Hash01(i, 31) * s.x, Hash01(i, 32) * s.y);
        bool nearRoad = false;
        // A negative distance means the tree's centre is within 14 pixels of the road's middle.
        // With crowns up to 6.5 and a road half-width of 6.5, one pixel stays clear.
        for (int k = 0; k + 1 < kLevelCount; ++k)
            if (sdf::Segment(q, nodes[k] * s, nodes[k + 1] * s, 14.0f) < 0) nearRoad = true;
        if (nearRoad || std::abs(q.y - s.y * (0.18f + 0.06f * std::sin(q.x * 0.03f))) < 14) continue;
        float r = 3.5f + 3.0f * Hash01(i, 33);
        p.Circle(q + Vec2(1.5f, -1.5f), r, pal::WithAlpha(pal::ink, 0.35f));
        p.Circle(q, r, pal::Scale(pal::riflemanHelmet, 0.8f + 0.3f * Hash01(i, 34)));
    }
    // The road: a dark edge, sand surface, dashed centre line.
    auto road = [&](Vec2 q, float hw) {
        float d = 1e9f;
        for (int k = 0; k + 1 < kLevelCount; ++k) d = std::min(d, sdf::Segment(q, nodes[k] * s, nodes[k + 1] * s, hw));
        return d;
    };
    // Drawn after the trees and wider than the sand that follows, which leaves 2 pixels of dark
    // edge on each side.
    p.Fill({0, 0}, s, [&](Vec2 q) { return road(q, 6.5f); }, pal::Scale(pal::wood, 0.7f));
    p.Fill({0, 0}, s, [&](Vec2 q) { return road(q, 4.5f); }, pal::sand);
    for (int k = 0; k + 1 < kLevelCount; ++k) {
        Vec2 a = nodes[k] * s, b = nodes[k + 1] * s;
        // One dash per stretch, over its middle 30 percent, so the line stays clear of the places
        // at both ends.
        p.Line(a + (b - a) * 0.35f, a + (b - a) * 0.65f, 1.2f, pal::WithAlpha(pal::paper, 0.8f));
    }
    for (int k = 0; k < kLevelCount; ++k) {
        p.Circle(nodes[k] * s, 5.5f, pal::ink);
        // k counts from 0, so the red places are the 10th, 20th and so on.
        p.Circle(nodes[k] * s, 3.5f, k % 10 == 9 ? pal::cancel : pal::paper);
    }
    // Frame.
    p.RoundRectOutline({2, 2}, s - Vec2(2), 6, 3, pal::ink);
}

void LevelNode(Painter& p, bool done) {
    Vec2 c = p.Centre();
    p.Circle(c + Vec2(0, -2), 27, pal::WithAlpha(pal::ink, 0.5f));
    p.Circle(c, 27, pal::ink);
    if (done) {
        // Light grey and white: the map tints it.
        p.Circle(c, 23, Color::Hex(0xDDDDDD));
        // The two strokes share the point (-3, -9), so the tick has no break at its corner.
        p.Fill({0, 0}, p.Size(), [&](Vec2 q) {
            return std::min(sdf::Segment(q, c + Vec2(-11, 0), c + Vec2(-3, -9), 3.5f), sdf::Segment(q, c + Vec2(-3, -9), c + Vec2(12, 9), 3.5f));
        }, Color::White());
        p.Ring(c, 23, 2, Color::White());
    } else {
        p.Shade(c - Vec2(23), c + Vec2(23), [&](Vec2 q) { return sdf::Circle(q, c, 23); },
                [&](Vec2 q, float) { return pal::Mix(pal::panel, pal::panelLight, (q.y - c.y + 23) / 46); });
        p.Ring(c, 18, 3, pal::accent);
    }
}

// The pin's point is at c + (0, -28), which is (32, 4) in a 64 pixel picture. Code that puts the
// marker on a place must line up that point, not the picture's centre.
void Marker(Painter& p) {
    Vec2 c = p.Centre();
    p.Fill({0, 0}, p.Size(), [&](Vec2 q) {
        return std::min(sdf::Circle(q, c + Vec2(0, 6), 18), sdf::Convex(q, {c + Vec2(-14, -2), c + Vec2(14, -2), c + Vec2(0, -28)}));
    }, pal::ink);
    p.Fill({0, 0}, p.Size(), [&](Vec2 q) {
        return std::min(sdf::Circle(q, c + Vec2(0, 6), 14), sdf::Convex(q, {c + Vec2(-10, 0), c + Vec2(10, 0), c + Vec2(0, -22)}));
    }, pal::cancel);
    p.Circle(c + Vec2(0, 6), 6, pal::paper);
}

void MarkerRing(Painter& p) {
    Vec2 c = p.Centre();
    p.Fill({0, 0}, p.Size(), [&](Vec2 q) {
        Vec2 d = q - c;
        float ring = sdf::Ring(q, c, 26, 3);
        // Four gaps make the spin visible.
        float gaps = std::min(std::abs(d.x), std::abs(d.y)) - 4;
        return sdf::Subtract(ring, gaps);
    }, pal::accentLit);
}

void Panel(Painter& p, Color header) {
    Vec2 s = p.Size();
    Vec2 lo(6, 8), hi = s - Vec2(6);
    float r = 18;
    p.RoundRect(lo + Vec2(0, -4), hi + Vec2(0, -4), r, pal::WithAlpha(pal::ink, 0.5f));
    p.RoundRect(lo, hi, r, pal::ink);
    Vec2 ilo = lo + Vec2(4), ihi = hi - Vec2(4);
    p.Shade(ilo, ihi, [&](Vec2 q) { return sdf::RoundBox(q, (ilo + ihi) * 0.5f, (ihi - ilo) * 0.5f, r - 4); },
            [&](Vec2 q, float) { return pal::Mix(pal::Scale(pal::panel, 0.85f), pal::panel, q.y / s.y); });
    // The header takes a fifth of the height but at most 48 pixels. At 256 high a fifth would be
    // 51.2, so the cap applies and hy is 246 - 48 = 198.
    float hy = ihi.y - std::min(48.0f, s.y * 0.2f);
    p.Fill(ilo, ihi, [&](Vec2 q) {
        // hy - q.y is negative above the header line; intersecting it with the inner box gives the
        // header the panel's rounded top corners and a straight lower edge.
        return sdf::Intersect(sdf::RoundBox(q, (ilo + ihi) * 0.5f, (ihi - ilo) * 0.5f, r - 4), hy - q.y);
    }, header);
    p.Line({ilo.x, hy}, {ihi.x, hy}, 3, pal::ink);
    p.RoundRectOutline(ilo + Vec2(6), Vec2(ihi.x - 6, hy - 6), 10, 1.5f, pal::WithAlpha(pal::paper, 0.12f));
    for (float x : {ilo.x + 14, ihi.x - 14}) Rivet(p, {x, (hy + ihi.y) * 0.5f}, 4);
}

void PromoFrame(Painter& p) {
    Vec2 s = p.Size();
    Vec2 lo(4, 4), hi = s - Vec2(4);
    // A border only: the app picture shows through the middle.
    p.Fill(lo, hi, [&](Vec2 q) {
        float outer = sdf::RoundBox(q, s * 0.5f, (hi - lo) * 0.5f, 20);
        float inner = sdf::RoundBox(q, s * 0.5f + Vec2(0, -6), (hi - lo) * 0.5f - Vec2(14, 20), 10);
        return sdf::Subtract(outer, inner);
    }, pal::ink);
    // This band starts 4 pixels inside the ink's outer edge and ends 4 before its opening, so ink
    // shows as a line on both sides. The opening is shifted down by 6, which makes the top border
    // thicker and leaves room for the plate with its three lamps.
    p.Fill(lo, hi, [&](Vec2 q) {
        float outer = sdf::RoundBox(q, s * 0.5f, (hi - lo) * 0.5f - Vec2(4), 16);
        float inner = sdf::RoundBox(q, s * 0.5f + Vec2(0, -6), (hi - lo) * 0.5f - Vec2(10, 16), 12);
        return sdf::Subtract(outer, inner);
    }, pal::accent);
    p.RoundRect({s.x * 0.3f, hi.y - 22}, {s.x * 0.7f, hi.y - 8}, 7, pal::ink);
    for (int i = 0; i < 3; ++i) p.Circle({s.x * (0.44f + 0.06f * i), hi.y - 15}, 3, pal::accentLit);
}

void Swatches(Painter& p) {
    const Color cols[] = {pal::ink, pal::panel, pal::panelLight, pal::accent, pal::accentLit, pal::confirm,
                          pal::cancel, pal::info, pal::paper, pal::ground, pal::concrete, pal::wood,
                          pal::sand, pal::machine, pal::hazard, pal::blood};
    // n has to match the number of entries in cols, as the loop indexes by it.
    int n = 16, cols8 = 8;
    float w = p.Width() / static_cast<float>(cols8), h = p.Height() / 2.0f;
    for (int i = 0; i < n; ++i) {
        // Integer division picks the row, and 1 - row puts the first eight colours on top because
        // y grows upwards.
        Vec2 lo((i % cols8) * w, (1 - i / cols8) * h);
        p.RoundRect(lo + Vec2(1), lo + Vec2(w, h) - Vec2(1), 3, cols[i]);
    }
}

}  // namespace

// Built once, on the first call, and kept for the rest of the run, so callers may hold the
// reference. The points are fractions; each map multiplies them by its own size, which keeps the
// roads and places in step.
const std::vector<Vec2>& LevelMapLayout() {
    static const std::vector<Vec2> nodes = [] {
        std::vector<Vec2> v;
        for (int i = 0; i < kLevelCount; ++i) v.push_back(PathPoint(static_cast<float>(i)));
        return v;
    }();
    return nodes;
}

// The door halves must keep equal sizes, since the emblem's radius comes from the height and its
// two parts have to meet. Panel serves three pictures: the alert differs in header colour and the
// wide one in width.
void RegisterScreenPictures() {
    RegisterPicture("loading_en", 512, 256, [](Painter& p) { LoadingCard(p, false); });
    RegisterPicture("loading_ar", 512, 256, [](Painter& p) { LoadingCard(p, true); });
    RegisterPicture("door_top", 512, 256, [](Painter& p) { DoorHalf(p, true); });
    RegisterPicture("door_bottom", 512, 256, [](Painter& p) { DoorHalf(p, false); });
    RegisterPicture("level_map", 512, 192, LevelMap);
    RegisterPicture("level_node", 64, 64, [](Painter& p) { LevelNode(p, false); });
    RegisterPicture("level_node_done", 64, 64, [](Painter& p) { LevelNode(p, true); });
    RegisterPicture("level_marker", 64, 64, Marker);
    RegisterPicture("level_marker_ring", 64, 64, MarkerRing);
    RegisterPicture("promo_frame", 256, 256, PromoFrame);
    RegisterPicture("panel", 256, 256, [](Painter& p) { Panel(p, pal::panelLight); });
    RegisterPicture("panel_alert", 256, 256, [](Painter& p) { Panel(p, pal::accent); });
    RegisterPicture("panel_wide", 512, 256, [](Painter& p) { Panel(p, pal::panelLight); });
    RegisterPicture("dim", 64, 64, [](Painter& p) {
        Vec2 c = p.Centre();
        p.Background([&](Vec2 q) { return Color(0, 0, 0, 0.55f + 0.2f * math::Length((q - c) / c) / 1.4142f); });
    });
    RegisterPicture("title_emblem", 256, 256, [](Painter& p) { Emblem(p, p.Centre(), 110); });
    RegisterPicture("palette", 128, 32, Swatches);
}

}  // namespace cl::art

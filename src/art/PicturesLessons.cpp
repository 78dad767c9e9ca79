// The instruction screen's pictures: each a 128 x 128 tile in the panel's
// colours with one light figure on it, so a row of them reads as a set.
#include "art/Palette.h"
#include "art/Pictures.h"

#include <cmath>

namespace cl::art {

namespace pal = palette;

namespace {

void Tile(Painter& p) {
    p.RoundRect({4, 2}, {124, 122}, 18, pal::WithAlpha(pal::ink, 0.5f));
    p.RoundRect({4, 6}, {124, 124}, 18, pal::ink);
    p.RoundRect({8, 10}, {120, 120}, 15, pal::panelLight);
    p.RoundRect({12, 66}, {116, 116}, 12, Color(1, 1, 1, 0.06f));
}

// A two-headed arrow across the tile at height y.
void Sideways(Painter& p, float y, float from, float to, Color col) {
    p.Line({from + 10, y}, {to - 10, y}, 5, col);
    p.Polygon({{from, y}, {from + 16, y + 11}, {from + 16, y - 11}}, col);
    p.Polygon({{to, y}, {to - 16, y - 11}, {to - 16, y + 11}}, col);
}

// The player crouched behind a block of cover.
void Cover(Painter& p) {
    Tile(p);
    p.Circle({58, 70}, 12, pal::ink);
    p.Circle({58, 70}, 9.5f, pal::skin);
    p.RoundRect({40, 30}, {76, 60}, 9, pal::ink);
    p.RoundRect({43, 33}, {73, 57}, 7, pal::C(0x2F8C8C));
    p.RoundRect({66, 20}, {110, 60}, 4, pal::ink);
    p.RoundRect({69, 23}, {107, 57}, 3, pal::concrete);
    for (float y : {34.0f, 46.0f}) p.Line({70, y}, {106, y}, 1.5f, pal::WithAlpha(pal::ink, 0.35f));
    p.Line({18, 20}, {110, 20}, 3, pal::paper);
}

// A fingertip dragged sideways.
void Drag(Painter& p) {
    Tile(p);
    Sideways(p, 92, 22, 106, pal::accent);
    p.RoundRect({50, 18}, {78, 70}, 13, pal::ink);
    p.RoundRect({53, 21}, {75, 67}, 11, pal::paper);
    p.RoundRect({57, 52}, {71, 64}, 5, pal::WithAlpha(pal::skinDark, 0.35f));
}

// A mouse with its left button lit, dragged sideways.
void Mouse(Painter& p) {
    Tile(p);
    Sideways(p, 98, 22, 106, pal::accent);
    p.RoundRect({44, 16}, {84, 80}, 19, pal::ink);
    p.RoundRect({47, 19}, {81, 77}, 16, pal::paper);
    p.RoundRect({48, 52}, {63, 76}, 8, pal::accent);
    p.Line({64, 52}, {64, 77}, 2, pal::ink);
    p.Line({47, 52}, {81, 52}, 2, pal::ink);
}

void KeyCap(Painter& p, Vec2 lo, Vec2 hi) {
    p.RoundRect(lo - Vec2(0, 4), hi, 8, pal::ink);
    p.RoundRect(lo + Vec2(3, 0), hi - Vec2(3, 3), 6, pal::paper);
    p.RoundRect(lo + Vec2(7, 6), hi - Vec2(7, 8), 5, pal::Mix(pal::paper, Color::White(), 0.5f));
}

// Two keys with the arrows that change cover.
void Keys(Painter& p) {
    Tile(p);
    KeyCap(p, {16, 38}, {60, 86});
    KeyCap(p, {68, 38}, {112, 86});
    p.Polygon({{27, 63}, {46, 75}, {46, 51}}, pal::ink);
    p.Polygon({{101, 63}, {82, 51}, {82, 75}}, pal::ink);
}

// The space bar, marked with its bracket.
void Space(Painter& p) {
    Tile(p);
    KeyCap(p, {14, 40}, {114, 84});
    p.Line({40, 56}, {88, 56}, 4, pal::ink);
    p.Line({40, 56}, {40, 68}, 4, pal::ink);
    p.Line({88, 56}, {88, 68}, 4, pal::ink);
}

// A soldier in the sight: the level's quota.
void Quota(Painter& p) {
    Tile(p);
    p.Circle({64, 74}, 15, pal::ink);
    p.Circle({64, 74}, 12, pal::riflemanCloth);
    p.RoundRect({38, 18}, {90, 58}, 16, pal::ink);
    p.RoundRect({41, 21}, {87, 55}, 14, pal::riflemanCloth);
    p.Fill({50, 78}, {78, 94}, [](Vec2 q) { return std::max(std::abs(q.x - 64) - 14, std::abs(q.y - 84) - 6); },
           pal::riflemanHelmet);
    p.Ring({64, 64}, 40, 3.5f, pal::cancel);
    for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
        p.Line(Vec2(64, 64) + d * 30.0f, Vec2(64, 64) + d * 50.0f, 3.5f, pal::cancel);
}

}  // namespace

void RegisterLessonPictures() {
    RegisterPicture("instr_cover", 128, 128, Cover);
    RegisterPicture("instr_drag", 128, 128, Drag);
    RegisterPicture("instr_mouse", 128, 128, Mouse);
    RegisterPicture("instr_keys", 128, 128, Keys);
    RegisterPicture("key_space", 128, 128, Space);
    RegisterPicture("instr_quota", 128, 128, Quota);
}

}  // namespace cl::art

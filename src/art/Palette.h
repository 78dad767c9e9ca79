// The game's colours, in one place so models, pictures and effects agree.
//
//   Interface   ink 0x14202E (outlines, dark text plates), panel 0x223447,
//               panelLight 0x3A5570, accent 0xF2A93B (amber: primary buttons,
//               highlights), accentLit 0xFFD27A (held state), confirm 0x4CC36B,
//               cancel 0xE0503F, info 0x3FA7E0, paper 0xEDE6D6 (light text).
//   Player      khaki and teal: friendly, warm.
//   Sniper      dark olive with a black ghillie hood and a red laser.
//   Rifleman    desert tan with a round green helmet.
//   Grenadier   grey fatigues, rust-orange vest with pouches, black beanie and goggles.
//   Machines    gunmetal 0x4A525C with hazard yellow 0xF2C230 and red lights.
//   World       ground 0x6E7F4E, concrete 0x9A9890, wood 0x9B6B3F,
//               sand 0xC8B07A, sky top 0x3E6FB0 to horizon 0xC9DCEB.
//   Effects     flash 0xFFE49A, fire 0xFF8A2A, smoke 0x55524E, blood 0x8E0E12.
#pragma once

#include "platform/Math.h"

namespace cl::art::palette {

inline Color C(unsigned rgb, float a = 1.0f) { return Color::Hex(rgb, a); }

// ---- interface
inline const Color ink = C(0x14202E);
inline const Color panel = C(0x223447);
inline const Color panelLight = C(0x3A5570);
inline const Color accent = C(0xF2A93B);
inline const Color accentLit = C(0xFFD27A);
inline const Color confirm = C(0x4CC36B);
inline const Color cancel = C(0xE0503F);
inline const Color info = C(0x3FA7E0);
inline const Color paper = C(0xEDE6D6);

// ---- characters
inline const Color skin = C(0xD9A47E);
inline const Color skinDark = C(0x8D5A3B);
inline const Color boots = C(0x2B2622);
inline const Color gunMetal = C(0x30343A);
inline const Color sniperCloth = C(0x3F4A2C);
inline const Color sniperHood = C(0x1C1F17);
inline const Color riflemanCloth = C(0xB59A6A);
inline const Color riflemanHelmet = C(0x4E6B3A);
inline const Color grenadierCloth = C(0x5C5A56);
inline const Color grenadierVest = C(0xC4572A);
inline const Color laserRed = C(0xFF2A2A);
inline const Color laserBlue = C(0x39B8FF);

// ---- machines
inline const Color machine = C(0x4A525C);
inline const Color machineDark = C(0x2A2F35);
inline const Color hazard = C(0xF2C230);
inline const Color lightRed = C(0xFF3B30);

// ---- world
inline const Color ground = C(0x6E7F4E);
inline const Color concrete = C(0x9A9890);
inline const Color wood = C(0x9B6B3F);
inline const Color sand = C(0xC8B07A);
inline const Color brick = C(0x8C4B3A);
inline const Color skyTop = C(0x3E6FB0);
inline const Color skyHorizon = C(0xC9DCEB);
inline const Color drumRed = C(0xB3261E);

// ---- effects
inline const Color flash = C(0xFFE49A);
inline const Color fire = C(0xFF8A2A);
inline const Color smoke = C(0x55524E);
inline const Color blood = C(0x8E0E12);

inline Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace cl::art::palette

// Pictures drawn by code and registered with `Textures` by name; each is
// painted on its first Get. Colours come from Palette.h.
//
// Buttons (128 x 128, each with a "_lit" twin for the held state):
//   "btn_fire" (round, crosshair), "btn_pause", "btn_resume", "btn_play",
//   "btn_left", "btn_right", "btn_home", "btn_next", "btn_retry",
//   "btn_video", "btn_yes", "btn_no", "btn_help"; "btn_blank" (256 x 96, a
//   rounded plate for a text label).
// Screens: "loading_en", "loading_ar" (title cards; the title text is drawn
//   over them), "door_top", "door_bottom", "level_map" (with the 40 level
//   places of LevelMapLayout()), "level_node", "level_node_done" (white, to
//   be tinted), "level_marker", "level_marker_ring", "promo_frame", "panel",
//   "panel_alert", "panel_wide", "dim", "title_emblem", "palette".
// HUD: "health_frame", "health_fill", "crosshair", "grenade_warning",
//   "bot_indicator", "pointer_indicator", "life_key" (the arena's), "blood_0".."blood_4" (screen
//   splashes), "low_health" (red vignette), "dead_tint".
// Adverts: "ad_arena", "ad_levels" (512 x 288 posters), "ad_banner_arena",
//   "ad_banner_levels" (512 x 80), "ad_close", "ad_skip", "ad_badge".
// World: "skin_drone_0..2", "skin_bot_0..2", "muzzle_flash", "spark",
//   "smoke_puff", "glow", "bullet_hole", "blood_splat", "laser_dot".
#pragma once

#include "art/Painter.h"

#include <functional>
#include <string>
#include <vector>

namespace cl::art {

constexpr int kLevelCount = 40;
constexpr int kBloodPictures = 5;

void RegisterPictures();
// Every picture name RegisterPictures() adds, in registration order.
const std::vector<std::string>& PictureNames();
// Registers one generated picture (also adds it to PictureNames()).
void RegisterPicture(const std::string& name, int width, int height, std::function<void(Painter&)> paint,
                     bool repeat = false);

// Centres of the 40 level places on the map picture, as fractions (0..1,
// origin bottom left), level 1 first, along one winding road.
const std::vector<Vec2>& LevelMapLayout();

// Parts of RegisterPictures(), one per file.
void RegisterButtonPictures();
void RegisterHudPictures();
void RegisterScreenPictures();
void RegisterWorldPictures();
// "area_map_0" .. "area_map_3": the level map scene's ground, four tiles wide.
constexpr int kAreaMapTiles = 4;
void RegisterAreaMapPictures();
void RegisterAdvertPictures();
// The instruction screen's tiles: "instr_cover", "instr_drag", "instr_mouse",
// "instr_keys", "key_space", "instr_quota".
void RegisterLessonPictures();

}  // namespace cl::art

// Sound clips synthesised by code: 44.1 kHz mono floats in -1..1, the same
// samples on every run. RegisterSounds() registers them all with `Clips`;
// each is made on its first Get.
//
//   weapons   "rifle_shot", "sniper_shot", "bullet_whiz"
//   impacts   "impact_wall", "impact_metal1", "impact_metal2", "head_shot",
//             "grenade_bounce"
//   blasts    "blast_small", "blast_big"
//   voices    "grunt_0".."grunt_2", "death_0".."death_2", "death_sniper",
//             "player_dead"
//   signals   "alert_beep", "warning_beep", "button_click"
//   machines  "drone_hum" (loop), "drone_hit", "drone_alert", "bot_beep",
//             "bot_alert"
//   music     "music_menu", "music_level" (loops)
#pragma once

#include "platform/Assets.h"

#include <memory>
#include <string>
#include <vector>

namespace cl::art {

void RegisterSounds();
const std::vector<std::string>& SoundNames();
// Loops join their last sample to their first without a click.
bool IsLoopSound(const std::string& name);
// Makes the clip afresh (not cached); nullptr for an unknown name.
std::shared_ptr<AudioClip> MakeSound(const std::string& name);

// Per-family makers, each in its own file.
std::vector<float> MakeEffectSamples(const std::string& name);  // weapons, impacts, blasts, signals, machines
std::vector<float> MakeVoiceSamples(const std::string& name);
std::vector<float> MakeMusicSamples(const std::string& name);

}  // namespace cl::art

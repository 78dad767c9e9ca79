/*
 * Turns a clip name into an AudioClip. RegisterSounds hands Clips one maker per entry of the name
 * table, and MakeSound refuses names outside that table before choosing a sample maker by the
 * name's start. A new sound therefore needs a table entry as well as code in the maker its name
 * leads to.
 */
#include "art/Sounds.h"

#include "art/Synth.h"
#include "platform/Log.h"

#include <algorithm>

namespace cl::art {

const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = {
        "rifle_shot",   "sniper_shot", "bullet_whiz", "impact_wall",  "impact_metal1", "impact_metal2",
        "head_shot",    "grenade_bounce", "blast_small", "blast_big", "grunt_0",       "grunt_1",
        "grunt_2",      "death_0",     "death_1",     "death_2",      "death_sniper",  "player_dead",
        "alert_beep",   "warning_beep", "button_click", "drone_hum",  "drone_hit",     "drone_alert",
        "bot_beep",     "bot_alert",   "music_menu",  "music_level"};
    return names;
}

bool IsLoopSound(const std::string& name) {
    return name == "drone_hum" || name == "music_menu" || name == "music_level";
}

std::shared_ptr<AudioClip> MakeSound(const std::string& name) {
    if (std::find(SoundNames().begin(), SoundNames().end(), name) == SoundNames().end()) {
        Log::Write("Unknown sound " + name);
        return nullptr;
    }
    std::vector<float> s;
    // rfind at position 0 tests only the start of the name, so "death_sniper" goes to the voices
    // while "head_shot" falls through to the effects.
    if (name.rfind("music_", 0) == 0)
        s = MakeMusicSamples(name);
    else if (name.rfind("grunt_", 0) == 0 || name.rfind("death_", 0) == 0 || name == "player_dead")
        s = MakeVoiceSamples(name);
    else
        s = MakeEffectSamples(name);
    // Whatever a maker did, keep the samples in range.
    for (float& v : s) v = std::clamp(v, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(name, synth::kRate, std::move(s));
}

void RegisterSounds() {
    // The lambda keeps its own copy of the name and synthesises nothing until it is called.
    for (auto& name : SoundNames()) Clips::Register(name, [name] { return MakeSound(name); });
}

}  // namespace cl::art

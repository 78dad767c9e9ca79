// The autoplayer's two profiles: how fast it reacts, turns and settles its
// aim, and how often it runs from a threat to the other cover.
#pragma once

#include <optional>
#include <string>

namespace cl::autoplay {

struct Skill {
    std::string name;
    float reaction = 0.3f;       // seconds between seeing something and acting on it
    float turnRate = 240;        // degrees a second the drag turns the view at most
    float aimGain = 0.3f;        // share of the aim error taken up each frame (a finger settling)
    float aimError = 0.3f;       // degrees: spread of where it settles around the mark
    float aimErrorEvery = 0.5f;  // seconds between new misjudgements of the mark
    float fireWithin = 1.5f;     // degrees off the mark within which it stands and fires
    float coverChance = 0.9f;    // chance of running from a shown grenade, a blinking bot or a locked laser
    float headAim = 0.9f;        // chance of picking the head over the chest of a soldier
};

// "casual" or "skilled"; nothing for another name.
std::optional<Skill> SkillNamed(const std::string& name);

}  // namespace cl::autoplay

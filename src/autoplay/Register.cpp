/*
 * Gives the input runner two callbacks, one telling whether a skill name is known and one building
 * an Autoplayer from that skill and seed, with null for an unknown name.
 */
#include "autoplay/Register.h"

#include "autoplay/Autoplayer.h"
#include "platform/automation/AutoInput.h"

namespace cl {

void RegisterAutoplay() {
    SetAutoInputSkillCheck([](const std::string& name) { return autoplay::SkillNamed(name).has_value(); });
    SetAutoInputFactory([](const AutoInputOptions& o) -> std::unique_ptr<AutoInput> {
        auto skill = autoplay::SkillNamed(o.skill);
        if (!skill) return nullptr;
        return std::make_unique<autoplay::Autoplayer>(*skill, o.seed);
    });
}

}  // namespace cl

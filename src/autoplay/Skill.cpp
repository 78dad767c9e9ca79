/*
 * Maps two exact, case-sensitive names to fixed profiles; the values are positional and must
 * follow the field order of Skill.
 */
#include "autoplay/Skill.h"

namespace cl::autoplay {

std::optional<Skill> SkillNamed(const std::string& name) {
    if (name == "skilled") return Skill{"skilled", 0.25f, 270, 0.35f, 0.25f, 0.6f, 1.2f, 0.95f, 0.95f};
    if (name == "casual") return Skill{"casual", 0.6f, 120, 0.18f, 0.9f, 0.4f, 2.5f, 0.5f, 0.4f};
    return std::nullopt;
}

}  // namespace cl::autoplay

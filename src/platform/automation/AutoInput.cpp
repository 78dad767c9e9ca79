/*
 * Holds the installed autoplayer factory and skill check in function-local statics, which are
 * built on first use, so installing them does not depend on the order in which globals are
 * initialised.
 */
#include "platform/automation/AutoInput.h"

namespace cl {

namespace {
AutoInputFactory& Factory() {
    static AutoInputFactory f;
    return f;
}
AutoInputSkillCheck& SkillCheck() {
    static AutoInputSkillCheck c;
    return c;
}
}  // namespace

void SetAutoInputFactory(AutoInputFactory f) { Factory() = std::move(f); }

std::unique_ptr<AutoInput> MakeAutoInput(const AutoInputOptions& options) {
    return Factory() ? Factory()(options) : nullptr;
}

void SetAutoInputSkillCheck(AutoInputSkillCheck check) { SkillCheck() = std::move(check); }

bool AutoInputKnowsSkill(const std::string& skill) { return SkillCheck() && SkillCheck()(skill); }

}  // namespace cl

// Input made by code rather than read from a file: the game's autoplayer.
// The runner asks it once a frame, before the frame steps, to queue events
// through Input as a finger, the mouse or the keyboard would. The runner
// cannot see game code, so the composition root installs a factory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cl {

class Engine;

struct AutoInputOptions {
    std::string skill = "skilled";  // a profile name the factory knows
    uint64_t seed = 0;              // the run's seed: the same seed plays the same game
};

class AutoInput {
public:
    virtual ~AutoInput() = default;
    // Queues this frame's events (frame counts from 0, as the input lines do).
    virtual void Frame(long frame, Engine& engine) = 0;
    // Lets go of everything held (touches, buttons, keys): a person takes over.
    virtual void Release() = 0;
    // Levels it has seen end (won or lost) so far.
    virtual int Results() const { return 0; }
};

using AutoInputFactory = std::function<std::unique_ptr<AutoInput>(const AutoInputOptions&)>;
void SetAutoInputFactory(AutoInputFactory f);
// Null when no factory is installed.
std::unique_ptr<AutoInput> MakeAutoInput(const AutoInputOptions& options);
// Whether the installed factory knows a profile name (false with no factory).
using AutoInputSkillCheck = std::function<bool(const std::string&)>;
void SetAutoInputSkillCheck(AutoInputSkillCheck check);
bool AutoInputKnowsSkill(const std::string& skill);

}  // namespace cl

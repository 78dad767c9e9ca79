// The level's part of the scene flow: the instruction overlay of the first
// level, which holds the player and the spawner until it is tapped, and the
// level-progression events (start, completed, failed).
#pragma once

#include "platform/Component.h"

#include <string>

namespace cl {

// On the overlay image of the node "InstructionScreen".
class InstructionScreen : public Behaviour {
public:
    void Awake() override;
    void Start() override;
    void OnPointerDown(const PointerEvent& e) override;

private:
    bool pressed = false;
};

class AnalyticsHelper : public Behaviour {
public:
    int levelNum = 0;
    bool oneTimeFlag = false;
    std::string str;  // the last event's name
    void Start() override;
    void Update() override;

private:
    bool sawPlay = false;
};

}  // namespace cl

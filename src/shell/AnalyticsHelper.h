// Level-progression events of a level scene: a start when the level opens,
// then one completion or failure when the HUD reports the result.
#pragma once

#include "platform/Component.h"

#include <string>

namespace cl {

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

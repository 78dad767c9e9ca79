// Keeps a node facing the main camera (health bars, bot indicators).
#pragma once

#include "platform/Component.h"

namespace cl {

class LookToCamera : public Behaviour {
public:
    void Update() override;
};

}  // namespace cl

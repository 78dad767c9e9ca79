// A decoration that swings its scale between two small mirrored scales, one
// half every dur seconds, for the life of its node.
#pragma once

#include "platform/Component.h"

namespace cl {

class WobbleEffect : public Behaviour {
public:
    float dur = 0.5f;
    float wobbleAmount = 0.01f;

    void Awake() override;
    void Start() override;
    void scaleOut();
    void scaleIn();
};

}  // namespace cl

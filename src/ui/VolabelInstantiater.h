// Holds the label template that the arena copies for its text labels.
#pragma once

#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/Template.h"

namespace cl {

class VolabelInstantiater : public Behaviour {
public:
    static Instance<VolabelInstantiater> instance;

    Template volabelPerfab;  // a node with an overlay text

    void Awake() override;

    static void RegisterStatics();
};

}  // namespace cl

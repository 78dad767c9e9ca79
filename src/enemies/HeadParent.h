// On a soldier's head collider (tagged "head"): the soldier it belongs to.
// Hit resolution follows `parent` to the soldier and gives a head shot the
// soldier's whole health.
#pragma once

#include "platform/Component.h"

namespace cl {

class Enemy;

class HeadParent : public Behaviour {
public:
    Ref<Node> parent;
    // The soldier's behaviour, or null once it is gone.
    Enemy* Soldier() const;
};

// A marker some head-shot templates carry; it does nothing.
class HeadShot : public Behaviour {};

}  // namespace cl

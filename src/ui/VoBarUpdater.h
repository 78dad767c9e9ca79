// A HUD bar that follows a value: number 21 is the player's health, drawn as
// the bar's full width times the level controller's healthFraction.
#pragma once

#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Instance.h"

namespace cl {

class VoBarUpdater : public Behaviour {
public:
    static Instance<VoBarUpdater> instance;  // the bar that started last

    int number = 0;
    Ref<RectTransform> rectTransform;
    Vec3 ActualScale{1, 1, 1};
    Vec2 ActualPosition{0, 0};
    Vec2 ActualSize{0, 0};
    Ref<RectTransform> maxLine;

    void Start() override;
    void Update() override;

    static void RegisterStatics();
};

}  // namespace cl

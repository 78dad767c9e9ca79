// The cross-promotion panel. So far only the entry points the rest of the
// game calls; each does nothing while no panel exists.
#pragma once

#include "platform/Component.h"

namespace cl {

class AppPromoCanvas : public Behaviour {
public:
    static Ref<AppPromoCanvas> instance;

    // Screen anchors of the pause, won and lost screens.
    Ref<Node> gamePauseTransform;
    Ref<Node> gameWonTransform;
    Ref<Node> gameLostTransform;

    void Awake() override;
    void HideAd();
    void ShowAd();
    void ShowAd(Node* screenAnchor);

    static void HideAdStatic();
    static void ShowAdStatic();
    static void ShowAdStatic(Node* screenAnchor);
    // ShowAd with the panel's own pause anchor.
    static void ShowAdInPauseSlot();

    static void RegisterStatics();
};

}  // namespace cl

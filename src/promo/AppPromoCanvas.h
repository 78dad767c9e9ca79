// The promotion panel: a canvas with three slot frames, made from its
// template by the first panel anchor of a run and kept across scene loads.
// In anchor mode the anchor of the current scene shows the slots; in screen
// mode (the pause, won and lost screens) the panel itself shows them at one
// of its screen anchors and rotates them in real time, so a paused game
// still changes the slot.
#pragma once

#include "platform/Component.h"
#include "platform/Template.h"

#include <vector>

namespace cl {

class AppPromoFrame;

class AppPromoCanvas : public Behaviour {
public:
    static Ref<AppPromoCanvas> instance;

    // Screen anchors of the pause, won and lost screens.
    Ref<Node> gamePauseTransform;
    Ref<Node> gameWonTransform;
    Ref<Node> gameLostTransform;
    std::vector<Ref<AppPromoFrame>> appPromoFrames;

    void Start() override;
    void HideAd();
    void ShowAd();
    void ShowAd(Node* screenAnchor);
    // The screen rotation step: waits `delay` seconds of real time.
    RoutineHandle changeAD(int index, int delay, Node* at);

    static void HideAdStatic();
    static void ShowAdStatic();
    static void ShowAdStatic(Node* screenAnchor);
    // ShowAd with the panel's own pause anchor.
    static void ShowAdInPauseSlot();
    static void ShowAdInWonSlot();
    static void ShowAdInLostSlot();

    // The panel as a template: canvas, three frames with their promotion
    // buttons, and the screen anchors (the HUD hub's, when one is kept).
    static const Template& PanelTemplate();

    static void RegisterStatics();

private:
    Routine ScreenStep(int index, int delay, Ref<Node> at);
};

}  // namespace cl

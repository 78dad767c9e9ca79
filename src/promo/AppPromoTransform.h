// The panel anchor: placed in a scene, its rectangle is where and how large
// the promotion slots show there. The first anchor of a run creates the panel
// (which then lives for the run); every anchor takes the buttons' ready
// reports while it is enabled and rotates the slots every
// `changeAdAfterSeconds` seconds of game time.
#pragma once

#include "platform/Component.h"
#include "platform/Template.h"

#include <array>
#include <optional>
#include <string>

namespace cl {

class AppPromoCanvas;
class AppPromoFrame;
class AppPromoButton;

class AppPromoTransform : public Behaviour {
public:
    // ---- settings
    Template appPromoCanvasGameObject;
    bool isAndroid = true;
    int changeAdAfterSeconds = 5;
    std::string AppID;
    bool DeletePrefs = false;

    bool showingAds = false;

    // ---- shared for the whole run
    static int ShowAdNumber;
    static std::optional<std::array<Ref<AppPromoFrame>, 3>> appPromoFramesStatic;
    static Ref<AppPromoCanvas> appPromoCanvas;
    static bool isAppAndroid;
    static std::optional<std::string> AppIDStatic;
    static bool DeletePrefsStatic;
    static int changeAdAfterSecondsStatic;
    static Ref<Node> framePosition;
    static float width;
    static float height;
    static bool isAdActive;
    static bool isAdReadyStatic;
    static bool hideAfterAdReady;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void adReady(int slot);
    RoutineHandle changeAD(int index, int delay);
    void showAd();
    void HideAd();
    void StopMyCoroutine();

    // The promotion button of slot i of the run's frames, or null.
    static AppPromoButton* ButtonOf(int slot);
    // Slot i can be put on screen: its button has an animated picture with a frame.
    static bool SlotReady(int slot);
    // Places slot i at node P, laid out from `width` and `height`.
    static void PlaceSlot(int slot, Node* at);
    // Moves every slot's promotion button far off screen.
    static void ParkSlots();

    static void RegisterStatics();

private:
    Routine FirstFrame();
    Routine ChangeAdStep(int index, int delay);
};

}  // namespace cl

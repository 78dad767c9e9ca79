/*
 * Keeps one node alive across scene loads and lets it drive the HUD panels, alerts, door and
 * language from shared statics. A panel is requested by writing alertStatus or gameStatus; Update
 * reads both each frame and shows or hides the matching nodes. Awake settles which node survives
 * and fills delegateObject, then Start hides the panels, records the alert scale and joins the
 * rewarded video event. A rewarded video that earns its reward ends in a reload of the active
 * scene.
 */
#include "shell/Monitor.h"

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/StaticState.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "services/AdvertHandler.h"
#include "services/KWBridge.h"
#include "shell/PrefKeys.h"
#include "shell/StoredChoices.h"


namespace cl {

bool Monitor::isCreated = false;
int Monitor::alertStatus = 0;
int Monitor::gameStatus = 0;
std::optional<std::string> Monitor::responseHeading;
std::optional<std::string> Monitor::responseDescription;
std::optional<std::string> Monitor::enemiesLabel;
std::optional<std::string> Monitor::finalLabel;
int Monitor::requiredKeys = 0;
int Monitor::availableKeys = 0;
bool Monitor::backCam = false;
int Monitor::fireStats = 0;
Ref<Monitor> Monitor::delegateObject;
Instance<Monitor> Monitor::instance{"Monitor"};
int Monitor::selectedLanguage = 0;
// -1 matches neither stored language (0 or 1), so the first Update applies the language even when
// it is 0.
int Monitor::prevLanguage = -1;
int Monitor::timeTaken = 0;
int Monitor::prevTimeTaken = 0;

namespace {
// Hidden panels stay active, so their updaters keep their texts current;
// buttons under a hidden panel take no input (see ButtonListener).
void Show(const Ref<Node>& n) {
    // A panel reference left empty is skipped, so callers need no check of their own.
    if (n) n->SetHidden(false);
}
void Hide(const Ref<Node>& n) {
    if (n) n->SetHidden(true);
}
// Start joins and OnDestroy leaves the event under this same name.
const char* const kRewardClosedName = "OnRewardedVideoClosed";
}  // namespace

void Monitor::Awake() {
    if (isCreated) {
        // The hub of an earlier scene is the one that counts.
        DestroyImmediate(&N());
        // The node is gone by now, so nothing below may run for it; the statics keep the values of
        // the first hub.
        return;
    }
    N().DontDestroyOnLoad();
    isCreated = true;
    Time::targetFrameRate = 60;
    availableKeys = Prefs::GetInt(PrefKeys::remainingLives, 0);
    // An out-of-range stored value comes back as 0, so this is 0 or 1 and can index the loading
    // pictures.
    selectedLanguage = StoredChoices::Language();
    Log::Write("selectedLanguage " + std::to_string(selectedLanguage));
    delegateObject = this;
    // Messages are found by their text: closeDoor hands "afterClose" to its tween, so these
    // strings must match what senders write.
    RegisterMessage("afterClose", [this] { afterClose(); });
    RegisterMessage("activateLoading", [this] { activateLoading(); });
    RegisterMessage("closeDoor", [this] { closeDoor(); });
    RegisterMessage("openDoor", [this] { openDoor(); });
    RegisterMessage("FireButtonDown", [this] { FireButtonDown(); });
    RegisterMessage("FireButtonEnter", [this] { FireButtonEnter(); });
    RegisterMessage("FireButtonUp", [this] { FireButtonUp(); });
    RegisterMessage("FireButtonExit", [this] { FireButtonExit(); });
}

void Monitor::Start() {
    if (!instance) instance = this;
    alertStatus = 0;
    gameStatus = 0;
    Hide(gameplayInterface);
    Hide(pauseMenu);
    Hide(gameWinMenu);
    Hide(gameLooseMenu);
    Hide(grenadeIndicator);
    Hide(botIndicator);
    Hide(leftFrame);
    Hide(rightFrame);
    // Read before an alert is first shown; ApplyAlertStatus gives this one scale to both alert
    // panels.
    if (responseAlert222) alertNewScale = responseAlert222->LocalScale();
    AdvertHandler::OnRewardVideoClosed.Join(this, kRewardClosedName, [this] { OnRewardedVideoClosed(); });
}

void Monitor::Update() {
    // The result is cleared as it is read; left at 2, it would start another RestartGame every
    // frame.
    if (KWBridge::isVideoWatched == 2) {
        Log::Write("***OnAdRewardedEL");
        KWBridge::isVideoWatched = 0;
        StartRoutine(RestartGame());
    } else if (KWBridge::isVideoWatched == -1) {
        KWBridge::isVideoWatched = 0;
    }
    ApplyAlertStatus();
    ApplyGameStatus();
    if (selectedLanguage != prevLanguage) ApplyLanguage();
}

// Works as a small state machine. alertNone and alertLoading persist and are applied again each
// frame, while the message, confirm, grenade and bot requests act once and move on to their Shown
// state, which matches no branch, so the panel stays as it is until a new status is written.
void Monitor::ApplyAlertStatus() {
    if (alertStatus == alertNone) {
        Hide(loadingBg);
        Hide(blackBg);
        Hide(responseAlert222);
        Hide(responseAlert333);
    } else if (alertStatus == alertLoading) {
        Hide(blackBg);
        Hide(responseAlert222);
        Hide(responseAlert333);
        Show(loadingBg);
    } else if (alertStatus == alertMessage) {
        Hide(loadingBg);
        Hide(responseAlert333);
        Show(blackBg);
        Show(responseAlert222);
        if (responseAlert222) responseAlert222->SetLocalScale(alertNewScale);
        alertStatus = alertMessageShown;
    } else if (alertStatus == alertConfirm) {
        Hide(loadingBg);
        Hide(responseAlert222);
        Show(blackBg);
        Show(responseAlert333);
        if (responseAlert333) responseAlert333->SetLocalScale(alertNewScale);
        alertStatus = alertConfirmShown;
    }

    // Grenade and bot warnings leave the alert panels alone, so they have a chain of their own.
    // alertWarningOver ends in alertNone, which the first chain acts on in the next frame.
    if (alertStatus == alertGrenade) {
        Show(grenadeIndicator);
        alertStatus = alertGrenadeShown;
    } else if (alertStatus == alertBot) {
        Show(botIndicator);
        alertStatus = alertBotShown;
    } else if (alertStatus == alertWarningOver) {
        Hide(grenadeIndicator);
        Hide(botIndicator);
        alertStatus = alertNone;
    }
}

// Shows one of the four exclusive panels and hides the rest. A null argument equals none of the
// assigned panels, so it hides them all.
void Monitor::ShowGroup(Node* shown) {
    for (const Ref<Node>* g : {&gameplayInterface, &pauseMenu, &gameWinMenu, &gameLooseMenu}) {
        if (!*g) continue;
        (*g)->SetHidden(g->Get() != shown);
    }
}

void Monitor::ApplyGameStatus() {
    switch (gameStatus) {
        case noHud: ShowGroup(nullptr); break;
        // Statuses 1, 2 and 3 share the gameplay HUD.
        case 1:
        case 2:
        case 3: ShowGroup(gameplayInterface.Get()); break;
        case paused: ShowGroup(pauseMenu.Get()); break;
        case won:
            ShowGroup(gameWinMenu.Get());
            Log::Write("GAME WIN");
            break;
        case lost: ShowGroup(gameLooseMenu.Get()); break;
        default: break;  // 22, 24: the result screen owns the HUD
    }
}

void Monitor::ApplyLanguage() {
    if (loadingBg) {
        if (auto* img = loadingBg->GetComponent<CanvasImage>()) {
            // The bounds check keeps the old picture when no texture exists for this language.
            if (selectedLanguage >= 0 && selectedLanguage < static_cast<int>(tex_loadingBg.size()))
                img->texture = tex_loadingBg[selectedLanguage];
        }
    }
    if (english_Enm_Killed) english_Enm_Killed->SetActive(selectedLanguage == 0);
    if (arabic_Enm_Killed) arabic_Enm_Killed->SetActive(selectedLanguage != 0);
    // Recorded even if a node or picture was missing, so the work is done once per change and not
    // retried each frame.
    prevLanguage = selectedLanguage;
}

// Puts the loading panel up at once instead of waiting for the next Update. It does nothing unless
// alertStatus is already alertLoading, so callers set the status first.
void Monitor::activateLoading() {
    if (alertStatus != alertLoading) return;
    Hide(blackBg);
    Hide(responseAlert222);
    Hide(responseAlert333);
    Show(loadingBg);
}

void Monitor::closeDoor() {
    const Vec3 centre{Screen::width * 0.5f, Screen::height * 0.5f, 0};
    // The halves are hidden while the door stands open; they slide in over the screen.
    for (const Ref<Node>* half : {&leftFrame, &rightFrame})
        if (*half) {
            // A half may still be sliding from an earlier openDoor; stopping it keeps two tweens
            // from pulling it to different places.
            Tween::Stop(half->Get());
            (*half)->SetHidden(false);
        }
    if (leftFrame) Tween::MoveTo(leftFrame.Get(), centre, 0.5f).SetEase(Ease::InSine);
    // Only the right half reports completion, so afterClose is sent once for the pair.
    if (rightFrame) Tween::MoveTo(rightFrame.Get(), centre, 0.5f).SetEase(Ease::InSine).OnComplete(&N(), "afterClose");
}

void Monitor::afterClose() {}

// Slides each half one full screen away from the hub's own position. With the hub at x 400 on a
// screen 800 wide, horizontal halves go to x -400 and x 1200; otherwise the left one goes up and
// the right one down by the screen height.
void Monitor::openDoor() {
    for (const Ref<Node>* half : {&leftFrame, &rightFrame})
        if (*half) Tween::Stop(half->Get());
    const Vec3 p = N().Position();
    const float w = static_cast<float>(Screen::width);
    const float h = static_cast<float>(Screen::height);
    const Vec3 left = isFrameHorizontal ? Vec3{p.x - w, p.y, p.z} : Vec3{p.x, p.y + h, p.z};
    const Vec3 right = isFrameHorizontal ? Vec3{p.x + w, p.y, p.z} : Vec3{p.x, p.y - h, p.z};
    if (leftFrame) Tween::MoveTo(leftFrame.Get(), left, 0.5f).SetEase(Ease::InSine);
    // Once open, the halves are out of the way and stop drawing.
    const Ref<Node> l = leftFrame, r = rightFrame;
    // The copies of both references let the callback run half a second later without reading the
    // hub's members.
    auto hideHalves = [l, r] {
        Hide(l);
        Hide(r);
    };
    if (leftFrame) Tween::MoveTo(leftFrame.Get(), left, 0.5f).SetEase(Ease::InSine);
    // The right half's tween carries the callback; without that half there is nothing to wait for
    // and hiding happens immediately.
    if (rightFrame) Tween::MoveTo(rightFrame.Get(), right, 0.5f).SetEase(Ease::InSine).OnComplete(hideHalves);
    else hideHalves();
}

// fireStats remembers the press while backCam follows the pointer. Press, slide off, slide back
// gives backCam true, false, true, because FireButtonExit leaves fireStats at 1; only FireButtonUp
// ends the press.
void Monitor::FireButtonDown() {
    fireStats = 1;
    backCam = true;
}

void Monitor::FireButtonEnter() {
    if (fireStats == 1) backCam = true;
}

void Monitor::FireButtonUp() {
    fireStats = 0;
    backCam = false;
}

void Monitor::FireButtonExit() { backCam = false; }

void Monitor::OnRewardedVideoClosed() {
    if (KWBridge::rewardVideoStatus == KWBridge::RewardVideoStatus::giveReward)
        SceneManager::LoadScene(SceneManager::ActiveIndex());
    // Cleared whatever the outcome, so one reward cannot reload the scene twice.
    KWBridge::rewardVideoStatus = KWBridge::RewardVideoStatus::none;
}

Routine Monitor::RestartGame() {
    co_await Wait(0.1f);
    // activateLoading returns early unless this status is set, so it has to come first. The status
    // then goes back to alertNone, so a later Update takes the loading panel down again.
    alertStatus = alertLoading;
    if (Monitor* hub = delegateObject.Get()) hub->activateLoading();
    alertStatus = alertNone;
    SceneManager::LoadScene(SceneManager::ActiveIndex());
}

void Monitor::OnDestroy() {
    // A duplicate destroyed in Awake never became the instance, so its end does not touch the
    // hub's subscription.
    if (instance.Get() == this) AdvertHandler::OnRewardVideoClosed.Leave(this, kRewardClosedName);
}

// ---------------------------------------------------------------- statics

void Monitor::ResetStatics() {
    // These values repeat the definitions at the top; a new static needs its line here and in
    // DumpStatics too.
    isCreated = false;
    alertStatus = 0;
    gameStatus = 0;
    responseHeading.reset();
    responseDescription.reset();
    enemiesLabel.reset();
    finalLabel.reset();
    requiredKeys = 0;
    availableKeys = 0;
    backCam = false;
    fireStats = 0;
    delegateObject.Reset();
    instance.Reset();
    selectedLanguage = 0;
    prevLanguage = -1;
    timeTaken = 0;
    prevTimeTaken = 0;
}

Json Monitor::DumpStatics() {
    // An unset text is dumped as null, which keeps it distinct from an empty one.
    auto text = [](const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); };
    return {
        {"isCreated", isCreated},
        {"alertStatus", alertStatus},
        {"gameStatus", gameStatus},
        {"responseHeading", text(responseHeading)},
        {"responseDescription", text(responseDescription)},
        {"enemiesLabel", text(enemiesLabel)},
        {"finalLabel", text(finalLabel)},
        {"requiredKeys", requiredKeys},
        {"availableKeys", availableKeys},
        {"backCam", backCam},
        {"fireStats", fireStats},
        {"delegateObject", static_cast<bool>(delegateObject)},
        {"instance", static_cast<bool>(instance)},
        {"selectedLanguage", selectedLanguage},
        {"prevLanguage", prevLanguage},
        {"timeTaken", timeTaken},
        {"prevTimeTaken", prevTimeTaken},
        {"MAX_LEVEL", MAX_LEVEL},
    };
}

void Monitor::RegisterStatics() {
    StaticState::Register("Monitor", DumpStatics, ResetStatics);
}

}  // namespace cl

/*
 * Shows the promotion slots at this node's place in a scene and rotates through the three of them.
 * Awake copies the scene's settings into statics, which the buttons read when the panel made by
 * FirstFrame starts them. A button's ready event arrives in adReady, which begins the rotation,
 * and ChangeAdStep keeps it going by queuing its own successor. Frames, current slot and flags are
 * static, so they outlast the anchor and are shared with AppPromoCanvas, whose screen rotation
 * works while isAdActive is false.
 */
#include "promo/AppPromoTransform.h"

#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/StaticState.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoCanvas.h"
#include "promo/AppPromoFrame.h"

namespace cl {

// Starts at 2 so that the first step, (2 + 1) % 3, gives slot 0.
int AppPromoTransform::ShowAdNumber = 2;
// Has no value until the first panel is made. Single entries may still be null if the panel has
// fewer than three frames.
std::optional<std::array<Ref<AppPromoFrame>, 3>> AppPromoTransform::appPromoFramesStatic;
Ref<AppPromoCanvas> AppPromoTransform::appPromoCanvas;
bool AppPromoTransform::isAppAndroid = false;
std::optional<std::string> AppPromoTransform::AppIDStatic;
bool AppPromoTransform::DeletePrefsStatic = false;
int AppPromoTransform::changeAdAfterSecondsStatic = 0;
Ref<Node> AppPromoTransform::framePosition;
float AppPromoTransform::width = 0;
float AppPromoTransform::height = 0;
// True lets the anchor rotate the slots. False stops it, either for a screen of the panel or
// because HideAd was called.
bool AppPromoTransform::isAdActive = true;
bool AppPromoTransform::isAdReadyStatic = false;
bool AppPromoTransform::hideAfterAdReady = false;

namespace {
const StaticState::Declaration kStatics{"AppPromoTransform"};
// The state report below measures the buttons against this value, so it must stay equal to the
// copy in AppPromoButton.cpp, where Start parks them.
const Vec3 kParked{3453, 3453, 3455};

void Size(const Ref<Node>& n, Vec2 size) {
    if (Node* p = n.Get())
        if (auto* rt = p->GetComponent<RectTransform>()) rt->SetSize(size);
}
void Local(const Ref<Node>& n, Vec3 at) {
    if (Node* p = n.Get()) p->SetLocalPosition(at);
}
bool PanelActive() {
    AppPromoCanvas* panel = AppPromoTransform::appPromoCanvas.Get();
    return panel && panel->N().ActiveInHierarchy();
}
void HidePanel() {
    if (AppPromoCanvas* panel = AppPromoTransform::appPromoCanvas.Get()) panel->HideAd();
}
}  // namespace

// Returns null for a slot outside 0 to 2 and for a missing frame or button, so callers test the
// result unless SlotReady has already said yes.
AppPromoButton* AppPromoTransform::ButtonOf(int slot) {
    if (!appPromoFramesStatic || slot < 0 || slot > 2) return nullptr;
    AppPromoFrame* frame = (*appPromoFramesStatic)[slot].Get();
    return frame ? frame->appPromoButton.Get() : nullptr;
}

bool AppPromoTransform::SlotReady(int slot) {
    AppPromoButton* b = ButtonOf(slot);
    return b && b->HasAnimatedPicture();
}

// Moves the buttons and leaves the frames where they are; PlaceSlot brings a button back to the
// origin of its frame.
void AppPromoTransform::ParkSlots() {
    if (!appPromoFramesStatic) return;
    for (int i = 0; i < 3; ++i)
        if (AppPromoButton* b = ButtonOf(i)) b->N().SetPosition(kParked);
}

void AppPromoTransform::PlaceSlot(int slot, Node* at) {
    // The array is indexed before ButtonOf checks the range, so slot must already be 0 to 2.
    AppPromoFrame* frame = appPromoFramesStatic ? (*appPromoFramesStatic)[slot].Get() : nullptr;
    AppPromoButton* b = ButtonOf(slot);
    if (!frame || !b) return;
    const float w = width, h = height;
    // Two thirds of the height, and below it two thirds of the width. An anchor of 300 by 240
    // gives hp = 160 and wp = 200, so portrait areas are 200 by 240 and landscape ones 300 by 160.
    const float hp = h + h / -3.0f;
    const float wp = w + w / -3.0f;
    if (auto* rt = frame->GetComponent<RectTransform>()) rt->SetSize({w, h});
    if (auto* rt = b->GetComponent<RectTransform>()) rt->SetSize({w, h});
    Size(b->portraitButton, {wp, h});
    Size(b->RimagePortrait, {wp, h});
    Size(b->LandScapeButton, {w, hp});
    Size(b->RimageLandScape, {w, hp});
    // The backgrounds are larger than the pictures. With the same anchor, landscape gets 330 by
    // 216 and portrait 240 by 295.2.
    Size(b->RimageLandScapeBackground, {w * 1.1f, hp * 1.35f});
    Size(b->RimagePortraitBackground, {wp * 1.2f, h * 1.23f});
    // With no anchor the frame is sized but keeps its position.
    if (at) frame->N().SetPosition(at->Position());
    for (const Ref<Node>* n : {&b->portraitButton, &b->LandScapeButton, &b->RimagePortrait, &b->RimageLandScape})
        Local(*n, {0, 0, 0});
    // A small shift down. For hp = 160 it is (172.8 - 160) * 0.25 = 3.2, and for the portrait
    // background (179.2 - 160) * 0.25 = 4.8.
    Local(b->RimageLandScapeBackground, {0, -((hp * 1.08f - hp) * 0.25f), 0});
    Local(b->RimagePortraitBackground, {0, -((hp * 1.12f - hp) * 0.25f), 0});
    b->N().SetLocalPosition({0, 0, 0});
    // Restarting the frame ends the routines the button runs itself. The rotations therefore run
    // the impression and picture routines on the anchor or the panel.
    frame->N().SetActive(false);
    frame->N().SetActive(true);
}

void AppPromoTransform::Awake() {
    isAppAndroid = isAndroid;
    changeAdAfterSecondsStatic = changeAdAfterSeconds;
    AppIDStatic = AppID;
    DeletePrefsStatic = DeletePrefs;
}

void AppPromoTransform::OnEnable() {
    // The handler captures this anchor, so OnDisable has to take it out again; a disabled anchor
    // then hears no ready events.
    AppPromoButton::adReadyEvent.Join(this, [this](int slot) { adReady(slot); });
}

void AppPromoTransform::OnDisable() { AppPromoButton::adReadyEvent.Leave(this); }

void AppPromoTransform::Start() { StartRoutine(FirstFrame()); }

Routine AppPromoTransform::FirstFrame() {
    ShowAdNumber = (ShowAdNumber + 1) % 3;
    co_await Wait(0.3f);
    if (!appPromoCanvasGameObject) co_return;
    Node* made = appPromoCanvasGameObject.Instantiate();
    auto* panel = made ? made->GetComponent<AppPromoCanvas>() : nullptr;
    if (!panel) {
        Log::Write("Promotion panel template made no AppPromoCanvas");
        co_return;
    }
    // Points at the new copy for now. If an older panel is kept and this copy destroys itself,
    // AppPromoCanvas::Start redirects it to the one that stays.
    appPromoCanvas = panel;
    made->SetActive(true);
    framePosition = &N();
    if (auto* rt = GetComponent<RectTransform>()) {
        const Vec2 s = rt->Size();
        width = s.x;
        height = s.y;
    }
    // The first panel's frames are recorded, and its buttons report through the ready event later.
    // In a later scene those frames may already hold pictures and raise no new event, so adReady
    // is called directly.
    if (!appPromoFramesStatic) {
        std::array<Ref<AppPromoFrame>, 3> frames;
        // Both limits are needed: a panel with two frames leaves the third entry null, and a
        // fourth frame would be ignored.
        for (size_t i = 0; i < 3 && i < panel->appPromoFrames.size(); ++i) frames[i] = panel->appPromoFrames[i];
        appPromoFramesStatic = frames;
        ParkSlots();
    } else if (AppPromoButton* b = ButtonOf(ShowAdNumber); b && b->HasPictureSet()) {
        adReady(ShowAdNumber);
    }
}

void AppPromoTransform::adReady(int slot) {
    if (!hideAfterAdReady) HidePanel();
    if (!PanelActive()) {
        changeAD(ShowAdNumber, changeAdAfterSeconds);
        return;
    }
    if (slot == ShowAdNumber && isAdActive && !showingAds && SlotReady(slot)) {
        // Set before the rotation starts, so that while the panel is active, ready events from the
        // other slots do not start a second one beside it.
        showingAds = true;
        PlaceSlot(slot, framePosition.Get());
        if (AppPromoButton* b = ButtonOf(slot)) StartRoutine(b->ImpressionRoutine());
        changeAD(ShowAdNumber, changeAdAfterSeconds);
        isAdReadyStatic = true;
        return;
    }
    if (showingAds) return;
    showingAds = true;
    // Reached when the slot is not the current one, has no animated frame yet, or isAdActive is
    // off. Its picture is loaded again and the rotation starts without delay.
    if (AppPromoButton* b = ButtonOf(slot)) StartRoutine(b->GetTextureRoutine(b->imageURL, b->PromoAppDetailsIndex1));
    changeAD(ShowAdNumber, 0);
}

RoutineHandle AppPromoTransform::changeAD(int index, int delay) { return StartRoutine(ChangeAdStep(index, delay)); }

Routine AppPromoTransform::ChangeAdStep(int index, int delay) {
    (void)index;  // the step works on the shared ShowAdNumber
    co_await Wait(static_cast<float>(delay));
    if (!hideAfterAdReady) HidePanel();
    // Returns without queuing another step, which ends this rotation.
    if (!isAdActive) co_return;
    if (!PanelActive()) {
        // An inactive panel is tried again later with the same slot, as ShowAdNumber has not been
        // advanced yet.
        changeAD(ShowAdNumber, changeAdAfterSeconds);
        co_return;
    }
    ShowAdNumber = (ShowAdNumber + 1) % 3;
    ParkSlots();
    AppPromoButton* b = ButtonOf(ShowAdNumber);
    if (SlotReady(ShowAdNumber)) {
        b->ActivateImages();
        framePosition = &N();
        PlaceSlot(ShowAdNumber, framePosition.Get());
        changeAD(ShowAdNumber, changeAdAfterSeconds);
        StartRoutine(b->ImpressionRoutine());
    } else {
        if (b) StartRoutine(b->GetTextureRoutine(b->imageURL, b->PromoAppDetailsIndex1));
        // A slot that is not ready costs one second instead of the full display time, and the next
        // step goes on to the following slot.
        changeAD(ShowAdNumber, 1);
    }
}

void AppPromoTransform::showAd() { isAdActive = true; }

void AppPromoTransform::HideAd() {
    // Stops the rotation at its next step. The areas, pictures and buttons are parked below, and
    // PlaceSlot sets them all back to local zero when a slot is shown again.
    isAdActive = false;
    for (int i = 0; i < 3; ++i) {
        AppPromoButton* b = ButtonOf(i);
        if (!b) continue;
        for (const Ref<Node>* n : {&b->portraitButton, &b->LandScapeButton, &b->RimagePortrait, &b->RimageLandScape})
            Local(*n, kParked);
        b->N().SetLocalPosition(kParked);
    }
}

void AppPromoTransform::StopMyCoroutine() { StopAllRoutines(); }

void AppPromoTransform::RegisterStatics() {
    StaticState::Register(
        "AppPromoTransform",
        [] {
            Json j = Json::object();
            j["ShowAdNumber"] = ShowAdNumber;
            j["appPromoFramesStatic"] = static_cast<bool>(appPromoFramesStatic);
            j["appPromoCanvas"] = static_cast<bool>(appPromoCanvas);
            j["isAppAndroid"] = isAppAndroid;
            j["AppIDStatic"] = AppIDStatic ? Json(*AppIDStatic) : Json(nullptr);
            j["DeletePrefsStatic"] = DeletePrefsStatic;
            j["changeAdAfterSecondsStatic"] = changeAdAfterSecondsStatic;
            j["framePosition"] = framePosition ? Json(framePosition->Name()) : Json(nullptr);
            j["width"] = width;
            j["height"] = height;
            j["isAdActive"] = isAdActive;
            j["isAdReadyStatic"] = isAdReadyStatic;
            j["hideAfterAdReady"] = hideAfterAdReady;
            // What each slot holds, for outside tests.
            Json slots = Json::array();
            for (int i = 0; i < 3; ++i) {
                // A slot without a button is written as null, so the array keeps three entries and
                // its index remains the slot number.
                AppPromoButton* b = ButtonOf(i);
                if (!b) {
                    slots.push_back(nullptr);
                    continue;
                }
                const Vec3 p = b->N().Position();
                slots.push_back({{"ClickedAppID", b->ClickedAppID},
                                 {"isPortrait", b->isPortrait},
                                 {"ready", b->HasAnimatedPicture()},
                                 {"parked", glm::distance(p, kParked) < 1.0f},
                                 {"resultString", b->resultString}});
            }
            j["slots"] = slots;
            return j;
        },
        [] {
            // These values must match the initialisers at the top. Note that ShowAdNumber goes
            // back to 2 and isAdActive to true, not to zero and false.
            ShowAdNumber = 2;
            appPromoFramesStatic.reset();
            appPromoCanvas.Reset();
            isAppAndroid = false;
            AppIDStatic.reset();
            DeletePrefsStatic = false;
            changeAdAfterSecondsStatic = 0;
            framePosition.Reset();
            width = height = 0;
            isAdActive = true;
            isAdReadyStatic = false;
            hideAfterAdReady = false;
        });
}

}  // namespace cl

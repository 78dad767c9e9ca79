/*
 * Builds the node tree of the promotion panel and places the anchors that refer to it.
 * BuildPromoPanel makes one canvas with three frames, each holding a button with two pictures, two
 * backdrops and two press areas. PanelTemplate wraps that builder, and PlacePromoAnchor hands the
 * template to an anchor along with the loaded settings. A press area joins a pointer down and up
 * into one click and passes it to the button above it in the tree.
 */
#include "promo/PromoPanel.h"

#include "hub/Monitor.h"
#include "platform/Canvas.h"
#include "platform/CanvasBuild.h"
#include "platform/Input.h"
#include "platform/image/AnimatedImage.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoCanvas.h"
#include "promo/AppPromoFrame.h"
#include "promo/AppPromoTransform.h"
#include "promo/PromoSettings.h"

#include <string>

namespace cl {

namespace {
// Above the HUD hub, so that a slot shows over the pause and result panels.
constexpr int kSortingOrder = 110;

Node* SlotRect(Node* parent, const std::string& name, Vec2 size) { return CanvasBuild::Box(parent, name, {0, 0}, size); }

Node* Picture(Node* parent, const std::string& name, Vec2 size, Color color) {
    Node* n = SlotRect(parent, name, size);
    auto* img = n->AddComponent<CanvasImage>();
    img->color = color;
    // Pictures let presses through, so that the press areas of the same button receive them.
    img->raycastTarget = false;
    n->SetActive(false);  // shown once a picture has come
    return n;
}

Node* PressArea(Node* parent, const std::string& name, Vec2 size) {
    Node* n = SlotRect(parent, name, size);
    auto* img = n->AddComponent<CanvasImage>();
    img->color = Color(1, 1, 1, 0);  // takes presses, draws nothing
    n->AddComponent<AppPromoPressArea>();
    return n;
}

// The slot number goes into both the node name and adNumber: slot 1 gives "appPromoFrame1" and
// adNumber 1. The button finds its parts through the fields set here, not by their names, so a new
// part needs its own assignment.
AppPromoFrame* Frame(Node* panel, int slot) {
    const Vec2 size = kPromoSlotSize;
    Node* frameNode = SlotRect(panel, "appPromoFrame" + std::to_string(slot), size);
    auto* frame = frameNode->AddComponent<AppPromoFrame>();
    Node* buttonNode = SlotRect(frameNode, "AppPromoButton", size);
    const Color backdrop = Color::Hex(0x10161f);
    Node* portraitBack = Picture(buttonNode, "RimagePortraitBackground", size, backdrop);
    Node* landBack = Picture(buttonNode, "RimageLandScapeBackground", size, backdrop);
    // Clear until a picture is set on them (an image without one would draw a white box).
    Node* portrait = Picture(buttonNode, "RimagePortrait", size, Color(1, 1, 1, 0));
    Node* land = Picture(buttonNode, "RimageLandScape", size, Color(1, 1, 1, 0));
    portrait->AddComponent<AnimatedImagePlayer>();
    land->AddComponent<AnimatedImagePlayer>();
    Node* portraitArea = PressArea(buttonNode, "portraitButton", size);
    Node* landArea = PressArea(buttonNode, "LandScapeButton", size);
    auto* button = buttonNode->AddComponent<AppPromoButton>();
    button->adNumber = slot;
    button->RimagePortrait = portrait;
    button->RimageLandScape = land;
    button->RimagePortraitBackground = portraitBack;
    button->RimageLandScapeBackground = landBack;
    button->portraitButton = portraitArea;
    button->LandScapeButton = landArea;
    frame->appPromoButton = button;
    return frame;
}

// The hub's anchor of that name, or one of the panel's own at the same place.
Node* ScreenAnchor(Node* panel, const std::string& name) {
    // The choice is made once, while the panel is built. A hub that appears later does not replace
    // a fallback, and a hub without a node of that name also leads to one.
    if (Monitor* hub = Monitor::delegateObject.Get())
        if (Node* n = hub->N().FindDeep(name)) return n;
    Node* own = SlotRect(panel, name, kPromoSlotSize);
    own->GetComponent<RectTransform>()->SetAnchoredPosition({490, 0});
    return own;
}
}  // namespace

Node* BuildPromoPanel() {
    Node* root = CanvasBuild::Root("AppPromoCanvas", kSortingOrder);
    auto* panel = root->AddComponent<AppPromoCanvas>();
    // Frames are pushed in slot order, so index i of appPromoFrames is the frame whose button has
    // adNumber i.
    for (int i = 0; i < 3; ++i) panel->appPromoFrames.push_back(Frame(root, i));
    panel->gamePauseTransform = ScreenAnchor(root, "gamePauseTransform");
    panel->gameWonTransform = ScreenAnchor(root, "gameWonTransform");
    panel->gameLostTransform = ScreenAnchor(root, "gameLostTransform");
    return root;
}

const Template& AppPromoCanvas::PanelTemplate() {
    static const Template t("AppPromoCanvas", BuildPromoPanel);
    return t;
}

AppPromoTransform* PlacePromoAnchor(Node* parent, Vec2 position, Vec2 size) {
    Node* n = SlotRect(parent, "AppPromoTransform", size);
    n->GetComponent<RectTransform>()->SetAnchoredPosition(position);
    // Read again for each anchor, so an edited file counts from the next anchor placed.
    const PromoSettings settings = PromoSettings::Load();
    auto* anchor = n->AddComponent<AppPromoTransform>();
    anchor->appPromoCanvasGameObject = AppPromoCanvas::PanelTemplate();
    // Every platform other than the iPhone counts as Android here, desktop included.
    anchor->isAndroid = Input::platform != PlatformId::IPhone;
    anchor->changeAdAfterSeconds = settings.changeAdAfterSeconds;
    anchor->AppID = settings.appID;
    anchor->DeletePrefs = settings.deletePrefs;
    return anchor;
}

// ---- pressable areas

void AppPromoPressArea::OnPointerDown(const PointerEvent&) { pressed = true; }

void AppPromoPressArea::OnPointerUp(const PointerEvent& e) {
    if (!pressed) return;
    // Cleared before the hit test, so a release outside also ends the press and a later release
    // alone cannot click.
    pressed = false;
    auto* rt = GetComponent<RectTransform>();
    // Without a RectTransform the test is skipped and the release counts as a click.
    if (rt && !rt->HitTest(e.position)) return;  // released elsewhere: no click
    if (auto* button = N().GetComponentInParent<AppPromoButton>()) button->OpenURL();
}

}  // namespace cl

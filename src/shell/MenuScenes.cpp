#include "shell/MenuScenes.h"

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "promo/PromoPanel.h"
#include "shell/ButtonResponder.h"
#include "shell/CanvasKit.h"
#include "shell/HubScene.h"
#include "shell/MenuBackdrop.h"

namespace cl {

namespace {
using namespace CanvasKit;

// Every screen carries the hub, so that any of them can be opened on its
// own; once a hub is kept, the copy removes itself.
Node* MenuScreen(const std::string& canvasName) {
    BuildMenuBackdrop();
    BuildHub();
    Node* root = Root(canvasName, 0);
    // A dark column behind the menu so its text reads over the 3D stage.
    Node* column = Image(root, "background", {0, 0}, {420, 0}, "", Color(0.08f, 0.12f, 0.18f, 0.72f));
    auto* rt = column->GetComponent<RectTransform>();
    rt->anchorMin = {0.5f, 0};
    rt->anchorMax = {0.5f, 1};
    rt->sizeDelta = {420, 0};
    rt->SetAnchoredPosition({0, 0});
    return root;
}

ButtonResponder* MenuButton(Node* parent, const std::string& name, Vec2 pos, int number, const std::string& picture,
                            const std::string& caption) {
    auto* b = Button<ButtonResponder>(parent, name, pos, {280, 80}, picture, caption);
    b->buttonNumber = number;
    return b;
}

void BuildFirstScene() {
    Node* root = MenuScreen("MainMenu");
    Image(root, "emblem", {0, 225}, {140, 140}, "title_emblem", Color::White());
    Text(root, "title", {0, 115}, {700, 80}, "COVERLINE", 56);
    MenuButton(root, "newGameButton1", {0, 10}, 1, "btn_blank", "NEW GAME");
    MenuButton(root, "continueButton", {0, -90}, 121, "btn_blank", "CONTINUE");
    MenuButton(root, "helpButton2", {0, -190}, 2, "btn_blank", "HELP");
    PlacePromoAnchor(root, {430, -150});
}

void BuildAreaScene() {
    Node* root = MenuScreen("LevelMap");
    Text(root, "title", {0, 0}, {700, 80}, "Level Map", 48);
    PlacePromoAnchor(root, {430, -150});
}

void BuildHelpScene() {
    Node* root = MenuScreen("Help");
    Text(root, "title", {0, 200}, {700, 80}, "HELP", 48);
    Text(root, "helpText", {0, 40}, {900, 160}, "Hold FIRE to stand up and shoot. Let go to take cover.", 26);
    MenuButton(root, "homeButton3", {0, -200}, 3, "btn_blank", "HOME");
    PlacePromoAnchor(root, {430, -150});
}
}  // namespace

void RegisterMenuScenes() {
    Scenes::Register("FirstScene", BuildFirstScene);
    Scenes::Register("AreaScene", BuildAreaScene);
    Scenes::Register("HelpScene", BuildHelpScene);
}

}  // namespace cl

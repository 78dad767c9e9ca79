#include "shell/MenuScenes.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "shell/ButtonResponder.h"
#include "shell/CanvasKit.h"
#include "shell/HubScene.h"

namespace cl {

namespace {
using namespace CanvasKit;

// Every screen carries the hub, so that any of them can be opened on its
// own; once a hub is kept, the copy removes itself.
Node* MenuScreen(const std::string& canvasName) {
    Node* cam = Node::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    BuildHub();
    Node* root = Root(canvasName, 0);
    Image(root, "background", {0, 0}, {static_cast<float>(cl::Screen::width), static_cast<float>(cl::Screen::height)},
          "title_emblem", Color::Hex(0x243447));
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
    Text(root, "title", {0, 220}, {700, 80}, "COVERLINE", 56);
    MenuButton(root, "newGameButton1", {0, 60}, 1, "btn_play", "NEW GAME");
    Node* cont = MenuButton(root, "continueButton", {0, -40}, 121, "btn_blank", "CONTINUE")->GetNode();
    Text(cont, "lvlNum", {110, 0}, {60, 60}, "00", 24);
    MenuButton(root, "helpButton2", {0, -140}, 2, "btn_help", "HELP");
}

void BuildAreaScene() {
    Node* root = MenuScreen("LevelMap");
    Text(root, "title", {0, 0}, {700, 80}, "Level Map", 48);
}

void BuildHelpScene() {
    Node* root = MenuScreen("Help");
    Text(root, "title", {0, 200}, {700, 80}, "HELP", 48);
    Text(root, "helpText", {0, 40}, {900, 160}, "Hold FIRE to stand up and shoot. Let go to take cover.", 26);
    MenuButton(root, "homeButton3", {0, -200}, 3, "btn_home", "HOME");
}
}  // namespace

void RegisterMenuScenes() {
    Scenes::Register("FirstScene", BuildFirstScene);
    Scenes::Register("AreaScene", BuildAreaScene);
    Scenes::Register("HelpScene", BuildHelpScene);
}

}  // namespace cl

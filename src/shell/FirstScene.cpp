// "FirstScene", the main menu: new game, continue with the stored level, help
// and the language toggle down the left; the character on display on the
// right, with the arrows that step through the four.
#include "promo/PromoPanel.h"
#include "shell/FirstScene.h"

#include "art/Animations.h"
#include "art/Models.h"
#include "hub/LanguageSelection.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "shell/ButtonResponder.h"
#include "shell/CanvasKit.h"
#include "shell/CheckLevel.h"
#include "shell/MenuBackdrop.h"
#include "shell/MenuKit.h"
#include "shell/MessageButton.h"
#include "shell/ObjectRotater.h"
#include "shell/PlayerSelection.h"

#include <algorithm>

namespace cl {

namespace {
using namespace CanvasKit;
using namespace MenuKit;

struct Character {
    const char* english;
    const char* arabic;
};
constexpr Character kCharacters[4] = {
    {"HAWK", "الصقر"}, {"VIPER", "الأفعى"}, {"RANGER", "الجوّال"}, {"GHOST", "الشبح"}};

// A column or panel held against one side of the screen, `inset` units in.
Node* SidePanel(Node* root, const std::string& name, float side, float inset, float width) {
    Node* n = Box(root, name, {0, 0}, {width, 0});
    auto* rt = n->GetComponent<RectTransform>();
    rt->anchorMin = {side, 0};
    rt->anchorMax = {side, 1};
    rt->sizeDelta = {width, 0};
    rt->SetAnchoredPosition({side < 0.5f ? inset : -inset, 0});
    return n;
}

// Where on the ground a screen point lands, through the stage's camera.
Vec3 GroundUnder(Camera* camera, Vec2 screen) {
    const Ray r = camera->ScreenPointToRay(screen);
    if (r.direction.y >= -1e-4f) return {0, 0, 4};
    const float t = -r.origin.y / r.direction.y;
    return r.origin + r.direction * t;
}

void BuildMenuColumn(Node* root) {
    Node* column = SidePanel(root, "menuColumn", 0, 220, 440);
    Image(column, "columnShade", {0, 0}, {440, 2000}, "", Color(0.05f, 0.08f, 0.12f, 0.72f));
    Image(column, "emblem", {0, 268}, {120, 120}, "title_emblem", Color::White());
    Text(column, "title", {0, 180}, {420, 70}, "COVERLINE", 54);

    MenuButton(column, "newGameButton1", {0, 88}, {300, 84}, 1, "btn_blank", "NEW GAME", "لعبة جديدة");

    // A dim plate stays where the continue button is while there is nothing to continue.
    Node* ghost = Image(column, "continueButtonOff", {0, -12}, {300, 84}, "btn_blank", Color::White());
    ghost->GetComponent<CanvasImage>()->color = Color(1, 1, 1, 0.28f);
    ghost->GetComponent<CanvasImage>()->raycastTarget = false;
    Node* ghostCaption = Caption(ghost, "continueButtonOffCaption", {0, 0}, {300, 84}, "CONTINUE", "متابعة", 26);
    ghostCaption->GetComponent<CanvasText>()->color = Color(1, 1, 1, 0.35f);

    Node* cont = Image(column, "continueButton", {0, -12}, {300, 84}, "btn_blank", Color::Hex(0x2f6fb5));
    Caption(cont, "continueButtonCaption", {-28, 0}, {220, 84}, "CONTINUE", "متابعة", 26);
    Image(cont, "lvlBadge", {104, 0}, {62, 50}, "", Color(0.06f, 0.09f, 0.14f, 0.85f));
    Node* lvlNum = Text(cont, "lvlNum", {104, 0}, {62, 50}, "00", 26);
    cont->AddComponent<ButtonResponder>()->buttonNumber = 121;
    // The level label is a child of the button, hidden with it; the check sits beside them.
    auto* check = Node::Create("CheckLevel", column)->AddComponent<CheckLevel>();
    check->continueButton = cont;
    check->lvlNum = lvlNum;

    MenuButton(column, "arenaButton122", {0, -112}, {300, 84}, 122, "btn_blank", "ARENA", "الساحة");
    MenuButton(column, "helpButton2", {0, -212}, {300, 84}, 2, "btn_blank", "HELP", "مساعدة");

    // The toggle names the language it switches to, in that language.
    Node* language = Image(column, "languageButton", {0, -305}, {220, 64}, "btn_blank", Color::Hex(0x2f6fb5));
    Node* languageCaption = Caption(language, "languageButtonCaption", {0, 0}, {220, 64}, "العربية", "English", 26);
    languageCaption->GetComponent<CanvasText>()->rightToLeft = true;
    auto* toggle = language->AddComponent<LanguageSelection>();
    auto* click = language->AddComponent<MessageButton>();
    click->target = language;
    click->message = "SelectLanguage";
    (void)toggle;
}

void BuildCharacterPanel(Node* root, Node* stage) {
    Node* panel = SidePanel(root, "characterPanel", 1, 300, 520);
    Caption(panel, "chooseCaption", {0, 262}, {500, 50}, "CHOOSE YOUR SOLDIER", "اختر جنديك", 32);
    Image(panel, "standShade", {0, -228}, {420, 120}, "", Color(0.05f, 0.08f, 0.12f, 0.6f));

    auto* selection = Node::Create("PlayerSelection", panel)->AddComponent<PlayerSelection>();
    for (int i = 0; i < 4; ++i) {
        Node* name = Caption(panel, "playerName" + std::to_string(i + 1), {0, -205}, {400, 56}, kCharacters[i].english,
                             kCharacters[i].arabic, 40);
        name->GetComponent<CanvasText>()->fontStyle = FontStyle::Bold;
        selection->playerNames.push_back(name);
    }
    // A hint that travels with the chosen name, just under it.
    Node* hint = Caption(panel, "playerNameLabel", {0, -205}, {400, 110}, "Tap the arrows to choose",
                         "اضغط على الأسهم للاختيار", 20);
    hint->GetComponent<CanvasText>()->alignment = TextAnchor::LowerCenter;
    hint->GetComponent<CanvasText>()->color = Color(0.85f, 0.9f, 1, 0.85f);
    selection->playerNameLabel = hint;

    auto* left = Button<ButtonResponder>(panel, "leftArrow202", {-205, 10}, {96, 96}, "btn_left", "");
    left->buttonNumber = 202;
    auto* right = Button<ButtonResponder>(panel, "rightArrow201", {205, 10}, {96, 96}, "btn_right", "");
    right->buttonNumber = 201;

    // The models stand on the ground under the panel's centre, so they sit
    // between the arrows on any screen.
    Camera* camera = nullptr;
    for (Node* n : stage->Children())
        if (n->Name() == "Main Camera") camera = n->GetComponent<Camera>();
    const float s = std::min(Screen::width / 1280.0f, Screen::height / 720.0f);
    const Vec2 feet{Screen::width - 300 * s, Screen::height * 0.5f - 150 * s};
    Node* standPlace = Node::Create("playerStand", stage);
    standPlace->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;  // nobody walks the menu
    standPlace->SetPosition(camera ? GroundUnder(camera, feet) : Vec3{1.8f, 0, 1.5f});
    for (int i = 0; i < 4; ++i) {
        Node* model = art::BuildPlayer(i + 1, standPlace);
        model->SetName("player" + std::to_string(i + 1));
        model->SetLocalPosition({0, 0, 0});
        model->SetLocalEulerAngles({0, 200, 0});
        art::PlayClip(model, "Idle");
        auto* grip = model->AddComponent<BoxCollider>();  // what the drag takes hold of
        grip->size = {1.0f, 1.9f, 1.0f};
        grip->center = {0, 0.95f, 0};
        model->AddComponent<ObjectRotater>();
        selection->playerArray.push_back(model);
    }
}

void BuildFirstScene() {
    Node* stage = BuildMenuBackdrop(false);
    BuildPersistent();
    Node* root = Root("MainMenu", 0);
    BuildMenuColumn(root);
    BuildCharacterPanel(root, stage);
    PlacePromoAnchor(root, {-15, -200});  // under the stage, between the menu column and the name plate
}
}  // namespace

void RegisterFirstScene() { Scenes::Register("FirstScene", BuildFirstScene); }

}  // namespace cl

#include "level/LevelHud.h"

#include "level/CoverButtons.h"
#include "level/FireBullets.h"
#include "level/GamePlay.h"
#include "level/NextLevelButton.h"
#include "level/OverlayButtons.h"
#include "platform/Input.h"
#include "platform/Overlay.h"

#include <string>

namespace cl {

namespace {

OverlayImage* Image(Node* root, const char* name, Vec3 at, Rect inset, const char* texture, Color c = {0.5f, 0.5f, 0.5f, 0.5f}) {
    Node* n = Node::Create(name, root);
    n->SetPosition(at);
    auto* img = n->AddComponent<OverlayImage>();
    img->texture = Textures::Get(texture);
    img->pixelInset = inset;
    img->color = c;
    return img;
}

// A button on a panel, its child so it comes and goes with the panel; lit
// with the picture's "_lit" twin while pressed.
template <typename T>
T* PanelButton(OverlayImage& panel, const char* name, Rect inset, const std::string& picture) {
    OverlayImage* img = Image(&panel.N(), name, {0, 0, 7}, inset, picture.c_str());
    img->N().SetLocalPosition({0, 0, 1});
    auto* b = img->N().AddComponent<T>();
    b->texture_resumeNor = Textures::Get(picture);
    b->texture_resumeGlow = Textures::Get(picture + "_lit");
    return b;
}

}  // namespace

void BuildLevelOverlay(Node* root, GamePlay& g) {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const Rect full{0, 0, W, H};
    g.gui_bloodEffect = Image(root, "gui_bloodEffect", {0, 0, 2}, full, "blood_0");
    g.gui_healthAlert = Image(root, "gui_healthAlert", {0, 0, 3}, full, "low_health");
    g.gui_blackBg = Image(root, "gui_blackBg", {0, 0, 4}, full, "dim", {0.5f, 0.5f, 0.5f, 0.3f});
    g.gui_Health = Image(root, "gui_Health", {0, 0, 1}, {W * 0.5f - 100, H - 40, 200, 24}, "health_frame");

    const float bs = H * 0.16f;  // cover buttons, bottom left and bottom right of centre
    OverlayImage* left = Image(root, "leftBtn", {0.5f, 0, 5}, {-bs * 2.2f, H * 0.04f, bs, bs}, "btn_left");
    left->N().AddComponent<LeftClick>();
    OverlayImage* right = Image(root, "rightBtn", {0.5f, 0, 5}, {bs * 1.2f, H * 0.04f, bs, bs}, "btn_right");
    right->N().AddComponent<RightClick>();
    g.leftBtn = left;
    g.rightBtn = right;

    const Rect panel{W * 0.25f, H * 0.2f, W * 0.5f, H * 0.6f};
    g.gui_PauseAlert = Image(root, "gui_PauseAlert", {0, 0, 6}, panel, "panel");
    // The death panel is a plate in the left quarter: the hub's lost panel
    // takes the middle of the screen from then on (never more than half its
    // width) and the promotion slot its right.
    const Rect deadPlate{W * 0.025f, H * 0.3f, W * 0.2f, H * 0.4f};
    g.gui_DeadAlert = Image(root, "gui_DeadAlert", {0, 1, 6}, deadPlate, "panel_alert");
    // At the left edge, beside the hub's won panel, which is drawn over the overlay.
    g.gui_NextLevel = Image(root, "gui_NextLevel", {0, 0.5f, 7}, {bs * 0.35f, -bs * 0.5f, bs, bs}, "btn_next");
    g.gui_Alert = Image(root, "gui_Alert", {0, 0, 6}, {W * 0.2f, H * 0.7f, W * 0.6f, H * 0.2f}, "panel_wide");
    g.gui_indicator = Image(root, "gui_indicator", {0, 0, 6}, {W * 320 / 480, H * 140 / 320, W * 100 / 480, H * 40 / 320}, "pointer_indicator");
    g.gui_indicator->enabled = false;
    g.gui_bomb = Image(root, "gui_bomb", {0.5f, 0.5f, 6}, {-48, 40, 96, 96}, "grenade_warning");
    g.gui_bomb->enabled = false;

    Node* text = Node::Create("text_Alert", root);
    // At the centre: the messages and the bot explanations are offset from it.
    text->SetPosition({0.5f, 0.5f, 8});
    auto* t = text->AddComponent<OverlayText>();
    t->fontStyle = FontStyle::Bold;
    t->enabled = false;
    g.text_Alert = t;

    g.gui_Topdoor = Image(root, "gui_Topdoor", {0, 0, 9}, {0, H * 0.5f, W, H * 0.5f}, "door_top");
    g.gui_buttomdoor = Image(root, "gui_buttomdoor", {0, 0, 9}, {0, 0, W, H * 0.5f}, "door_bottom");

    // The touch look, with the fire-button image it lights (hidden until a
    // scene enables it).
    OverlayImage* fire = Image(root, "FireBullets", {0, 0, 5}, {W - bs * 1.4f, H * 0.3f, bs, bs}, "btn_fire");
    auto* look = fire->N().AddComponent<FireBullets>();
    look->texture_rightNormal = Textures::Get("btn_fire");
    look->texture_rightGlow = Textures::Get("btn_fire_lit");
    look->cameraRotation = g.camerScriptObj;

    OverlayImage* pause = Image(root, "pauseBtn", {1, 1, 5}, {-bs * 0.9f, -bs * 0.9f, bs * 0.7f, bs * 0.7f}, "btn_pause");
    auto* p = pause->N().AddComponent<PauseGame>();
    p->texture_pauseNormal = Textures::Get("btn_pause");
    p->texture_pauseGlow = Textures::Get("btn_pause_lit");

    // Resume on the pause panel, restart on the death panel: children, so
    // they arrive with their panel.
    const float pw = W * 0.5f;
    const Rect onPanel{W * 0.25f + pw * 0.5f - bs * 0.5f, H * 0.26f, bs, bs};
    if (g.gui_PauseAlert) PanelButton<ResumeTheGame>(*g.gui_PauseAlert, "resumeBtn", onPanel, "btn_resume");
    if (g.gui_DeadAlert) {
        const Rect onPlate{W * 0.125f - bs * 0.5f, H * 0.5f - bs * 0.5f, bs, bs};
        auto* r = PanelButton<RestartTheGame>(*g.gui_DeadAlert, "restartBtn", onPlate, "btn_retry");
        r->gui_topDoor = g.gui_Topdoor;
        r->gui_buttomDoor = g.gui_buttomdoor;
    }
    if (g.gui_NextLevel) {
        auto* next = g.gui_NextLevel->N().AddComponent<Button_NextLevel>();
        next->texture_normal = Textures::Get("btn_next");
        next->texture_glow = Textures::Get("btn_next_lit");
        next->gui_topDoor = g.gui_Topdoor;
        next->gui_buttomDoor = g.gui_buttomdoor;
    }
    root->AddComponent<LevelKeys>();
}

}  // namespace cl

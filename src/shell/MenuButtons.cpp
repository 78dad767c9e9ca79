#include "shell/MenuButtons.h"

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Overlay.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "shell/MusicPlayingScript.h"

namespace cl {

namespace {
constexpr float kDoorSeconds = 0.5f;

void ShowDoor(Node* half) {
    if (!half) return;
    if (auto* image = half->GetComponent<OverlayImage>()) image->enabled = true;
}
}  // namespace

void CloseDoorHalves(Node* top, Node* bottom, Behaviour& owner, const char* arrived) {
    ShowDoor(top);
    ShowDoor(bottom);
    if (top) Tween::MoveTo(top, {0, 0, top->Position().z}, kDoorSeconds).SetEase(Ease::Linear);
    if (bottom)
        Tween::MoveTo(bottom, {0, 0, bottom->Position().z}, kDoorSeconds).SetEase(Ease::Linear).OnComplete(&owner.N(), arrived);
}

// ---------------------------------------------------------------- picture buttons

OverlayImage* PictureButton::Image() const { return N().GetComponent<OverlayImage>(); }

void PictureButton::OnPointerDown(const PointerEvent&) {
    if (auto* image = Image(); image && Glow()) image->texture = Glow();
}

void PictureButton::OnPointerDrag(const PointerEvent& e) {
    auto* image = Image();
    if (image && Normal() && !image->HitTest(e.position)) image->texture = Normal();
}

void PictureButton::OnPointerUp(const PointerEvent& e) {
    auto* image = Image();
    if (image && Normal()) image->texture = Normal();
    if (!image || image->HitTest(e.position)) Released();
}

void MainMenu::Awake() {
    Time::targetFrameRate = 60;
    MusicPlayingScript::targetMusicFlag = "menu";
    RegisterMessage("NextLevel", [this] { NextLevel(); });
}

void MainMenu::Released() {
    // Just below and just above the screen, then closing over it.
    if (Node* bottom = gui_buttomDoor.Get()) bottom->SetPosition({bottom->Position().x, -1, bottom->Position().z});
    if (Node* top = gui_topDoor.Get()) top->SetPosition({top->Position().x, 1, top->Position().z});
    CloseDoorHalves(gui_topDoor.Get(), gui_buttomDoor.Get(), *this, "NextLevel");
}

void MainMenu::NextLevel() { SceneManager::LoadScene("level_1"); }

void Help::Released() {
    if (!sfx_btn) return;
    AudioSource* source = N().GetComponent<AudioSource>();
    if (!source) source = N().AddComponent<AudioSource>();
    source->PlayOneShot(sfx_btn);
}

void ChangeScene::Awake() { RegisterMessage("nextScene", [this] { nextScene(); }); }

void ChangeScene::nextScene() { SceneManager::LoadScene(0); }

}  // namespace cl

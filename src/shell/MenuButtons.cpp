/*
 * Handles presses on the picture-based menus. MainMenu places the door halves, lets
 * CloseDoorHalves tween them shut, and loads the level when the NextLevel message comes back. Help
 * plays a sound, and ChangeScene loads a scene on its own message.
 */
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
    // Only the lower half carries the completion message, so the owner must have registered that
    // name, and a null bottom means it is never sent.
    if (bottom)
        Tween::MoveTo(bottom, {0, 0, bottom->Position().z}, kDoorSeconds).SetEase(Ease::Linear).OnComplete(&owner.N(), arrived);
}

void MainMenu::Awake() {
    Time::targetFrameRate = 60;
    MusicPlayingScript::targetMusicFlag = "menu";
    RegisterMessage("NextLevel", [this] { NextLevel(); });
}

void MainMenu::Clicked() {
    // Just below and just above the screen, then closing over it.
    if (Node* bottom = gui_buttomDoor.Get()) bottom->SetPosition({bottom->Position().x, -1, bottom->Position().z});
    // Both start positions must be set before CloseDoorHalves, whose tweens begin from wherever
    // the halves are.
    if (Node* top = gui_topDoor.Get()) top->SetPosition({top->Position().x, 1, top->Position().z});
    CloseDoorHalves(gui_topDoor.Get(), gui_buttomDoor.Get(), *this, "NextLevel");
}

void MainMenu::NextLevel() { SceneManager::LoadScene("level_1"); }

void Help::Clicked() {
    if (!sfx_btn) return;
    // The audio source is created on the first press that needs one and reused afterwards.
    AudioSource* source = N().GetComponent<AudioSource>();
    if (!source) source = N().AddComponent<AudioSource>();
    source->PlayOneShot(sfx_btn);
}

void ChangeScene::Awake() { RegisterMessage("nextScene", [this] { nextScene(); }); }

void ChangeScene::nextScene() { SceneManager::LoadScene(0); }

}  // namespace cl

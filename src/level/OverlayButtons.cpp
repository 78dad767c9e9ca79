#include "level/OverlayButtons.h"

#include "hub/Monitor.h"
#include "level/GamePlay.h"
#include "platform/Input.h"
#include "platform/Tween.h"

namespace cl {

namespace {

void Send(int button) {
    if (GamePlay* g = GamePlay::instance.Get()) g->ButtonPressed(button);
}

}  // namespace

// ---- pause

void PauseGame::Start() { N().SetActive(false); }
bool PauseGame::Answers() const { return GamePlay::playerStatus == GamePlay::actived; }
void PauseGame::Clicked() { Send(static_cast<int>(GamePlay::ButtonEnm::btnPaused)); }

// ---- resume

void ResumeTheGame::Clicked() { Send(static_cast<int>(GamePlay::ButtonEnm::btnResume)); }

// ---- restart

void RestartTheGame::Awake() {
    RegisterMessage("restartTheGame", [this] { restartTheGame(); });
}

void RestartTheGame::restartTheGame() { Send(static_cast<int>(GamePlay::ButtonEnm::btnRestart)); }

void RestartTheGame::Clicked() {
    // The door halves come in from below and above and meet in 0.5 s (game
    // time); the lower one's arrival restarts the level. Each keeps its own
    // draw order.
    auto close = [](const Ref<OverlayImage>& half, float fromY) -> Node* {
        if (!half) return nullptr;
        Node& n = half->N();
        const Vec3 p = n.Position();
        n.SetPosition({p.x, fromY, p.z});
        half->enabled = true;
        return &n;
    };
    Node* top = close(gui_topDoor, 1);
    Node* bottom = close(gui_buttomDoor, -1);
    if (top) Tween::MoveTo(top, {0, 0, top->Position().z}, 0.5f).SetEase(Ease::Linear);
    if (bottom) Tween::MoveTo(bottom, {0, 0, bottom->Position().z}, 0.5f).SetEase(Ease::Linear).OnComplete(&N(), "restartTheGame");
    else restartTheGame();  // no door to close
}

// ---- keys

void LevelKeys::Update() {
    if (!Input::GetButtonDown("Cancel")) return;
    if (Monitor::gameStatus == Monitor::paused) return;  // the HUD's own pause menu is up
    if (GamePlay::playerStatus == GamePlay::actived) Send(static_cast<int>(GamePlay::ButtonEnm::btnPaused));
    else if (GamePlay::playerStatus == GamePlay::paused) Send(static_cast<int>(GamePlay::ButtonEnm::btnResume));
}

}  // namespace cl

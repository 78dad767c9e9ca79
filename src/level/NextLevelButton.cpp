#include "level/NextLevelButton.h"

#include "enemies/EnemyManager.h"
#include "level/LevelScene.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"
#include "promo/AppPromoCanvas.h"
#include "shell/Monitor.h"

#include <algorithm>

namespace cl {

void Button_NextLevel::Awake() {
    RegisterMessage("NextLevel", [this] { NextLevel(); });
}

// Only a won level moves on; the door answers one release.
bool Button_NextLevel::Answers() const {
    return !closing && (Monitor::gameStatus == Monitor::won || Monitor::gameStatus == Monitor::wonResult);
}

void Button_NextLevel::Start() {
    if (!enmManagerScript) enmManagerScript = EnemyManager::instance.Get();
}

// The hub's won panel, drawn over the overlay, takes the pointer's picks
// there, so the button follows the pointer itself: pressed over it, lit;
// released over it, the door closes.
void Button_NextLevel::Update() {
    auto* img = GetComponent<OverlayImage>();
    if (!img || !img->Showing()) {
        held = false;
        return;
    }
    bool down = false, up = false;
    Vec2 at{0, 0};
    if (Input::IsTouchPlatform()) {
        for (const Touch& t : Input::Touches()) {
            if (t.phase == TouchPhase::Began && img->HitTest(t.position)) down = true;
            if (held && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
                up = t.phase == TouchPhase::Ended;
                at = t.position;
                if (!up) held = false;
            }
        }
    } else {
        at = Input::MousePosition();
        down = Input::GetMouseButtonDown(0) && img->HitTest(at);
        up = held && Input::GetMouseButtonUp(0);
    }
    if (down) {
        held = true;
        if (texture_glow) img->texture = texture_glow;
    }
    if (!held && texture_normal) img->texture = texture_normal;
    if (up && held) {
        held = false;
        if (texture_normal) img->texture = texture_normal;
        if (img->HitTest(at) && Answers()) Released();
    }
}

void Button_NextLevel::Released() {
    closing = true;
    // The won panel and its promotion make way so the door is seen closing.
    Monitor::gameStatus = Monitor::noHud;
    AppPromoCanvas::HideAdStatic();
    auto close = [](const Ref<OverlayImage>& half) -> Node* {
        if (!half) return nullptr;
        half->enabled = true;
        return &half->N();
    };
    Node* top = close(gui_topDoor);
    Node* bottom = close(gui_buttomDoor);
    if (top) Tween::MoveTo(top, {0, 0, top->Position().z}, 0.5f).SetEase(Ease::Linear);
    if (bottom)
        Tween::MoveTo(bottom, {0, 0, bottom->Position().z}, 0.5f).SetEase(Ease::Linear).OnComplete(&N(), "NextLevel");
    else NextLevel();  // no door to close
}

void Button_NextLevel::NextLevel() {
    int level = enmManagerScript ? enmManagerScript->level : Prefs::GetInt("selectedLevel", 1);
    level = std::max(level, 0) + 1;
    if (enmManagerScript) enmManagerScript->level = level;
    // Stored as the level map's own next button does, so the progress is kept.
    Prefs::SetInt("selectedLevel", level);
    Log::Write("NextLevel " + std::to_string(level));
    // Past the last level the map tells the player every level is cleared.
    SceneManager::LoadScene(level > Monitor::MAX_LEVEL ? std::string("AreaScene") : LevelSceneName(level));
}

}  // namespace cl

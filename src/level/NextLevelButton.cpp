#include "level/NextLevelButton.h"

#include "enemies/EnemyManager.h"
#include "level/LevelScene.h"
#include "platform/Engine.h"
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

void Button_NextLevel::Clicked() {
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

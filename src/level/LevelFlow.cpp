#include "level/LevelFlow.h"

#include "enemies/EnemyManager.h"
#include "level/GamePlay.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Overlay.h"
#include "platform/Prefs.h"
#include "shell/Monitor.h"

namespace cl {

// The hold starts with the scene: a press can come in the level's first frame,
// before Start, and must not be undone by it.
void InstructionScreen::Awake() { GamePlay::playerStatus = GamePlay::noStatus; }

void InstructionScreen::Start() {
    if (!pressed) GamePlay::playerStatus = GamePlay::noStatus;
}

void InstructionScreen::OnPointerDown(const PointerEvent&) {
    pressed = true;
    EnemyManager::spawnEnemyFlag = 1;
    GamePlay::playerStatus = GamePlay::actived;
    if (auto* img = GetComponent<OverlayImage>()) img->enabled = false;
    Destroy(GetNode(), 0.2f);
}

void AnalyticsHelper::Start() {
    const std::string& scene = SceneManager::ActiveName();
    if (scene.find("Level") == std::string::npos && scene.find("level") == std::string::npos) return;
    levelNum = Prefs::GetInt("selectedLevel", 1);
    str = "Start_Level_" + std::to_string(levelNum);
    Analytics::Progression(ProgressionStatus::Start, str);
}

void AnalyticsHelper::Update() {
    if (oneTimeFlag) return;
    const int status = Monitor::gameStatus;
    // The hub's result screen moves 21 and 23 on to 22 and 24 in the frame it
    // sees them, which may come before this behaviour's turn; the moved-on
    // codes count too, once this level has been seen playing (a code left
    // from an earlier level does not).
    if (status != Monitor::wonResult && status != Monitor::lostResult) sawPlay = true;
    const bool won = status == Monitor::won || (sawPlay && status == Monitor::wonResult);
    const bool lost = status == Monitor::lost || (sawPlay && status == Monitor::lostResult);
    if (won) {
        oneTimeFlag = true;
        str = "Completed_Level_" + std::to_string(levelNum);
        Analytics::Progression(ProgressionStatus::Complete, str);
    } else if (lost) {
        oneTimeFlag = true;
        str = "Failed_Level_" + std::to_string(levelNum);
        Analytics::Progression(ProgressionStatus::Fail, str);
    }
}

}  // namespace cl

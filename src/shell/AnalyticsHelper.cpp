#include "shell/AnalyticsHelper.h"

#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "shell/Monitor.h"
#include "shell/PrefKeys.h"

namespace cl {

void AnalyticsHelper::Start() {
    const std::string& scene = SceneManager::ActiveName();
    if (scene.find("Level") == std::string::npos && scene.find("level") == std::string::npos) return;
    levelNum = Prefs::GetInt(PrefKeys::selectedLevel, 1);
    str = "Start_Level_" + std::to_string(levelNum);
    Analytics::Progression(Analytics::ProgressionStatus::Start, str);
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
        Analytics::Progression(Analytics::ProgressionStatus::Complete, str);
    } else if (lost) {
        oneTimeFlag = true;
        str = "Failed_Level_" + std::to_string(levelNum);
        Analytics::Progression(Analytics::ProgressionStatus::Fail, str);
    }
}

}  // namespace cl

// Level-progression events: a start as a level opens, then one completion or
// failure per scene, whether the hub's result screen moved the code on first.
#include "hub/PrefKeys.h"
#include "level/LevelFlow.h"
#include "platform/Analytics.h"
#include "support/GameFixture.h"

#include <utility>

namespace cl::test {
namespace {

using Status = ProgressionStatus;
using Events = std::vector<std::pair<Status, std::string>>;

struct Recorder : AnalyticsService {
    Events sent;
    void ProgressionEvent(ProgressionStatus status, const std::string& name) override { sent.emplace_back(status, name); }
};

class AnalyticsTest : public GameFixture {
protected:
    // Opens a scene of that name carrying the helper, then plays the codes, a frame each.
    Events Play(const std::string& scene, int stored, std::vector<int> codes, int startCode = 0) {
        if (!Scenes::ByName(scene))
            Scenes::Register(scene, [] { Node::Create("analytics")->AddComponent<AnalyticsHelper>(); });
        Prefs::SetInt(PrefKeys::selectedLevel, stored);
        Monitor::gameStatus = startCode;
        Analytics::Reset();
        auto recorder = std::make_shared<Recorder>();
        Analytics::Attach(recorder);
        SceneManager::LoadScene(scene);
        Frame(2);
        for (int code : codes) {
            Monitor::gameStatus = code;
            Frame();
        }
        Analytics::Detach(recorder);
        return recorder->sent;
    }
};

TEST_F(AnalyticsTest, OneStartAndOneResultPerLevelScene) {
    BootToMenu();
    struct Case { const char* scene; int stored; std::vector<int> codes; int startCode; Events want; };
    const Case cases[] = {
        {"testlevel_3", 3, {1, 21, 1, 23}, 0, {{Status::Start, "Start_Level_3"}, {Status::Complete, "Completed_Level_3"}}},
        {"testlevel_4", 4, {1, 23, 21}, 0, {{Status::Start, "Start_Level_4"}, {Status::Fail, "Failed_Level_4"}}},
        // The result screen got to the code first: 22 or 24 is what this helper sees.
        {"testlevel_6", 6, {1, 22}, 0, {{Status::Start, "Start_Level_6"}, {Status::Complete, "Completed_Level_6"}}},
        {"testlevel_7", 7, {1, 24, 22}, 0, {{Status::Start, "Start_Level_7"}, {Status::Fail, "Failed_Level_7"}}},
        // A result code left over from the last level is not this level's result.
        {"testlevel_8", 8, {24, 24}, 24, {{Status::Start, "Start_Level_8"}}},
        // A scene whose name has no "level" sends no start, and its result carries 0.
        {"Bonus", 9, {1, 23}, 0, {{Status::Fail, "Failed_Level_0"}}},
        {"BonusLevel", 2, {1, 21}, 0, {{Status::Start, "Start_Level_2"}, {Status::Complete, "Completed_Level_2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(Play(c.scene, c.stored, c.codes, c.startCode), c.want);
    }
    EXPECT_TRUE(log->Contains("Analytics progression Start Start_Level_3"));
}

}  // namespace
}  // namespace cl::test

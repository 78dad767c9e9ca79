// The one door to platform services: advert requests go out as static
// events (the advert handler joins them), leaderboard requests as fields a
// leaderboard service reads. Also holds the rewarded-video status that the
// advert handler drives and the HUD hub reads.
#pragma once

#include "hub/GameEvent.h"
#include "platform/Component.h"
#include "platform/StaticState.h"


#include <cstdint>
#include <functional>

namespace cl {

class KWBridge : public Behaviour {
public:
    enum class RewardVideoStatus : int32_t {
        none = 0,
        completeWatched = 1,
        inCompleteWatched = 2,
        giveReward = 3,
        dontGiveReward = 4,
    };
    using ContinueAdRewarded = std::function<void()>;

    static RewardVideoStatus rewardVideoStatus;
    // Reward mailbox for an outside reward source: 2 restart the level, -1 discard.
    static int32_t isVideoWatched;
    static int32_t lbNumber;
    static int32_t lbScore;
    static bool lbLaunch;
    static bool achLaunch;
    static GameEvent OnLaunchAdInterstitial;
    static GameEvent OnLaunchRewardVideoAd;
    static GameEvent OnContinueAdRewarded;

    static void SubmitScore(int leaderboard, int score);
    static void LaunchLeaderboards();
    static void LaunchAchievements();
    static void LaunchAdInterstitial();
    static void LaunchRewardVideoAd();

    // A bridge placed in a scene only clears the leaderboard requests.
    void Awake() override;

    static void RegisterStatics();
    static void ResetStatics();
    static Json DumpStatics();
};

}  // namespace cl

/*
 * Passes requests to outside services through statics. Score and launch requests are plain fields
 * that wait to be read, so nothing is queued, whereas an advert call runs the joined handlers
 * before it returns.
 */
#include "hub/KWBridge.h"

#include "platform/Log.h"
#include "platform/StaticState.h"


namespace cl {

KWBridge::RewardVideoStatus KWBridge::rewardVideoStatus = KWBridge::RewardVideoStatus::none;
int32_t KWBridge::isVideoWatched = 0;
int32_t KWBridge::lbNumber = 0;
int32_t KWBridge::lbScore = 0;
bool KWBridge::lbLaunch = false;
bool KWBridge::achLaunch = false;
GameEvent KWBridge::OnLaunchAdInterstitial;
GameEvent KWBridge::OnLaunchRewardVideoAd;
GameEvent KWBridge::OnContinueAdRewarded;

// Holds one pair: a second submit before the first is read replaces it.
void KWBridge::SubmitScore(int leaderboard, int score) {
    lbNumber = leaderboard;
    lbScore = score;
}

void KWBridge::LaunchLeaderboards() { lbLaunch = true; }
void KWBridge::LaunchAchievements() { achLaunch = true; }

void KWBridge::LaunchAdInterstitial() {
    Log::Write("LaunchAdInterstitial ");
    OnLaunchAdInterstitial.Raise();
}

void KWBridge::LaunchRewardVideoAd() { OnLaunchRewardVideoAd.Raise(); }

// Leaves the video status, isVideoWatched and the events alone, so a bridge in a new scene does
// not drop the advert subscribers.
void KWBridge::Awake() {
    lbNumber = 0;
    lbScore = 0;
    lbLaunch = false;
    achLaunch = false;
}

void KWBridge::ResetStatics() {
    rewardVideoStatus = RewardVideoStatus::none;
    isVideoWatched = 0;
    lbNumber = 0;
    lbScore = 0;
    lbLaunch = false;
    achLaunch = false;
    // These two lists start with the built-in entry and the third starts empty, so a dump right
    // after a reset counts 1, 1 and 0.
    OnLaunchAdInterstitial.ResetWithBuiltIn();
    OnLaunchRewardVideoAd.ResetWithBuiltIn();
    OnContinueAdRewarded.Clear();
}

Json KWBridge::DumpStatics() {
    return {
        {"rewardVideoStatus", static_cast<int32_t>(rewardVideoStatus)},
        {"isVideoWatched", isVideoWatched},
        {"lbNumber", lbNumber},
        {"lbScore", lbScore},
        {"lbLaunch", lbLaunch},
        {"achLaunch", achLaunch},
        {"OnLaunchAdInterstitial", OnLaunchAdInterstitial.Count()},
        {"OnLaunchRewardVideoAd", OnLaunchRewardVideoAd.Count()},
        {"OnContinueAdRewarded", OnContinueAdRewarded.Count()},
    };
}

namespace {
const StaticState::Declaration kStatics{"KWBridge"};
}  // namespace

void KWBridge::RegisterStatics() {
    // The reset drops all earlier subscribers, so joins have to come after this call.
    ResetStatics();
    StaticState::Register("KWBridge", DumpStatics, ResetStatics);
}

}  // namespace cl

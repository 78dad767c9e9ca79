// The service bridge: launch events, leaderboard requests and the
// rewarded-video status it keeps for the advert handler and the hub.
#include "hub/KWBridge.h"
#include "platform/StaticState.h"
#include "services/AdvertHandler.h"
#include "support/GameFixture.h"

namespace cl::test {
namespace {

using KWBridgeTest = GameFixture;

TEST_F(KWBridgeTest, LaunchesWithNoServiceAreQuietNoOps) {
    KWBridge::LaunchAdInterstitial();
    EXPECT_EQ(log->Lines(), std::vector<std::string>{"LaunchAdInterstitial "});
    KWBridge::LaunchRewardVideoAd();
    KWBridge::LaunchRewardVideoAd();
    // Still the one line from the interstitial: two video launches without a service write
    // nothing.
    EXPECT_EQ(log->Lines().size(), 1u);
    EXPECT_EQ(KWBridge::rewardVideoStatus, KWBridge::RewardVideoStatus::none);
    EXPECT_EQ(KWBridge::OnLaunchAdInterstitial.Count(), 1u);  // the built-in one
    EXPECT_EQ(KWBridge::OnContinueAdRewarded.Count(), 0u);
}

TEST_F(KWBridgeTest, SubscribersRunInJoinOrderUntilTheyLeave) {
    std::string calls;
    int owner1 = 0, owner2 = 0;
    // A subscription is known by its owner's address together with its name, so both owners can
    // use "show" and one can leave without removing the other.
    KWBridge::OnLaunchRewardVideoAd.Join(&owner1, "show", [&] { calls += "1"; });
    KWBridge::OnLaunchRewardVideoAd.Join(&owner2, "show", [&] { calls += "2"; });
    KWBridge::LaunchRewardVideoAd();
    EXPECT_EQ(calls, "12");
    KWBridge::OnLaunchRewardVideoAd.Leave(&owner1, "show");
    KWBridge::LaunchRewardVideoAd();
    EXPECT_EQ(calls, "122");
    KWBridge::OnLaunchRewardVideoAd.Leave(&owner1, "show");  // not joined: nothing happens
    // One of the two is owner2's; the other was there before this test joined anything, and it is
    // the one that keeps a launch quiet when no service exists.
    EXPECT_EQ(KWBridge::OnLaunchRewardVideoAd.Count(), 2u);

    // A subscriber that leaves while it runs does not upset the others.
    KWBridge::OnLaunchAdInterstitial.Join(&owner1, "once", [&] {
        calls += "a";
        KWBridge::OnLaunchAdInterstitial.Leave(&owner1, "once");
    });
    KWBridge::OnLaunchAdInterstitial.Join(&owner2, "b", [&] { calls += "b"; });
    // The first launch adds "ab" although the first handler removes itself while running; the
    // second adds "b" alone. The built-in handler logs both times.
    KWBridge::LaunchAdInterstitial();
    KWBridge::LaunchAdInterstitial();
    EXPECT_EQ(calls, "122abb");
    EXPECT_EQ(log->Count("LaunchAdInterstitial "), 2);
}

TEST_F(KWBridgeTest, LeaderboardRequestsStayUntilABridgeIsCreated) {
    // No bridge exists yet, so these calls can do no more than store the request in static fields.
    KWBridge::SubmitScore(3, 120);
    KWBridge::LaunchLeaderboards();
    KWBridge::LaunchAchievements();
    KWBridge::rewardVideoStatus = KWBridge::RewardVideoStatus::giveReward;
    KWBridge::isVideoWatched = 2;
    EXPECT_EQ(KWBridge::lbNumber, 3);
    EXPECT_EQ(KWBridge::lbScore, 120);
    EXPECT_TRUE(KWBridge::lbLaunch);
    EXPECT_TRUE(KWBridge::achLaunch);

    Scenes::Register("Bridge", [] { Node::Create("bridge")->AddComponent<KWBridge>(); });
    // Booting this scene creates a bridge, and its start clears the four leaderboard and
    // achievement fields.
    engine->Boot(Scenes::IndexOf("Bridge"));
    EXPECT_EQ(KWBridge::lbNumber, 0);
    EXPECT_EQ(KWBridge::lbScore, 0);
    EXPECT_FALSE(KWBridge::lbLaunch);
    EXPECT_FALSE(KWBridge::achLaunch);
    // The video status, the mailbox and the events are not the bridge behaviour's business.
    EXPECT_EQ(KWBridge::rewardVideoStatus, KWBridge::RewardVideoStatus::giveReward);
    EXPECT_EQ(KWBridge::isVideoWatched, 2);
}

TEST_F(KWBridgeTest, StaticsDumpUnderTheirNamesAndResetWithTheEngine) {
    KWBridge::SubmitScore(1, 2);
    KWBridge::rewardVideoStatus = KWBridge::RewardVideoStatus::dontGiveReward;
    auto d = StaticState::DumpAll();
    EXPECT_EQ(d["KWBridge"]["lbScore"], 2);
    // Enums are dumped as their number, so inserting a status before dontGiveReward would change
    // what readers of the dump see.
    EXPECT_EQ(d["KWBridge"]["rewardVideoStatus"], 4);
    for (const char* name : {"Monitor", "ButtonListener", "ButtonListenerCS", "KWBridge"})
        EXPECT_TRUE(d.contains(name)) << name;
    // The old engine is destroyed first. Assigning the new one directly would construct it while
    // the old one still existed.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(KWBridge::lbScore, 0);
    EXPECT_EQ(KWBridge::rewardVideoStatus, KWBridge::RewardVideoStatus::none);
    // One subscriber and not two: a new engine must put the built-in handlers back without adding
    // to the earlier ones.
    EXPECT_EQ(KWBridge::OnLaunchAdInterstitial.Count(), 1u);
    EXPECT_EQ(AdvertHandler::OnRewardVideoClosed.Count(), 1u);
}

}  // namespace
}  // namespace cl::test

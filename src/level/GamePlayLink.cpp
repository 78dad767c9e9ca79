/*
 * Lets enemies and the hub reach the level controller through small interfaces instead of
 * including it. One link object serves every level: it looks up GamePlay::instance on each call,
 * so it holds no pointer to a controller that may be gone. Without a controller, actions do
 * nothing and queries give null, false or no value, while the status, player and lesson flags are
 * statics and answer regardless.
 */
#include "level/GamePlayLink.h"

#include "enemies/PlayerLink.h"
#include "hub/LevelLink.h"
#include "level/GamePlay.h"

namespace cl {

namespace {

// The player link as the level controller's statics and instance give it.
class GamePlayPlayerLink final : public PlayerLink {
public:
    int Status() const override { return GamePlay::playerStatus; }
    void SetStatus(int status) override { GamePlay::playerStatus = status; }
    Node* Player() const override { return GamePlay::player.Get(); }
    Node* AimPoint() const override {
        GamePlay* g = GamePlay::instance.Get();
        return g ? g->botTarget.Get() : nullptr;
    }
    bool Fired() const override {
        GamePlay* g = GamePlay::instance.Get();
        return g && g->fired;
    }
    void Harm(float amount) override {
        // Subject to the status test in ReduceHealth, so an enemy need not check whether the
        // player can be hurt.
        if (GamePlay* g = GamePlay::instance.Get()) g->ReduceHealth(amount);
    }
    AudioSource* Audio() const override {
        GamePlay* g = GamePlay::instance.Get();
        return g ? g->audioSource.Get() : nullptr;
    }
    // Returned by reference, so callers change the controller's own flag.
    int& BombThrowFlag() override { return GamePlay::bombThrowFlag; }
    int& OneTimeFlag() override { return GamePlay::oneTimeFlag; }

    void ShowBomb() override {
        if (GamePlay* g = GamePlay::instance.Get()) g->ShowBomb();
    }
    void ShowBombLesson(Node* enemy, Node* grenade) override {
        if (GamePlay* g = GamePlay::instance.Get()) g->ShowBomb(enemy, grenade);
    }
    void LessonGrenadierDied() override {
        if (GamePlay* g = GamePlay::instance.Get()) g->LessonGrenadierDied();
    }
    void ThrowbombFrom(Vec3 from, Vec3 target) override {
        if (GamePlay* g = GamePlay::instance.Get()) g->ThrowbombFrom(from, target);
    }
    void ShowBotInformation(int type) override {
        if (GamePlay* g = GamePlay::instance.Get()) g->ShowBotInformation(type);
    }
    void PlayBlastSound() override {
        if (GamePlay* g = GamePlay::instance.Get()) g->PlayBlastSound();
    }
};

std::optional<float> HealthFraction() {
    GamePlay* g = GamePlay::instance.Get();
    // No value means no level is running, which a reader can tell apart from a fraction of 0.
    if (!g) return std::nullopt;
    return g->healthFraction;
}

// Only its address matters, as the key that marks this file's give-up entry.
const char kGiveUpOwner = 0;

}  // namespace

bool LinkGamePlay() {
    // Static because Install receives its address, which must stay valid after this function
    // returns.
    static GamePlayPlayerLink link;
    playerlink::Install(&link);
    levellink::InstallHealthReader(HealthFraction);
    // Leaving before joining keeps a repeated call from adding a second entry.
    levellink::GiveUp().Leave(&kGiveUpOwner, "EndGameOnInstance");
    levellink::GiveUp().Join(&kGiveUpOwner, "EndGameOnInstance", [] { GamePlay::EndGameOnInstance(); });
    return true;
}

}  // namespace cl

// Ground bots and drums. `Bots` is an explosive machine that chases the
// player on its navigation agent with an indicator on screen, and blinks and
// explodes once it touches the player (that harm is the level controller's);
// shot down first, it explodes where it is. `Blast` sits on a drum's blast
// zone: shot five times the drum explodes and every soldier and ground bot
// standing in the zone dies with it.
#pragma once

#include "enemies/Hittable.h"
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Template.h"

#include <memory>
#include <vector>

namespace cl {

class NavAgent;
struct RaycastHit;

class Bots : public Behaviour, public Hittable {
public:
    // ---- fields, in the designer's order
    std::vector<std::shared_ptr<Texture>> textureArray;
    Template effectPrefab;
    Ref<Node> healthBar;        // its parent is the frame, shown once hit
    Ref<Node> body;
    Ref<Node> animationObject;  // its clip player stops when the player goes down
    std::shared_ptr<AudioClip> sound_alert;
    int health = 3;
    Template guiTexture_alertPrefab;
    int destroyFlag = 0;        // 1 once it stopped chasing
    int blastableFlag = 0;      // 1 inside a live blast zone
    Ref<NavAgent> agent;
    float actualWidth = 0;
    float damagePerShoot = 0;
    int blinkFlag = 1;
    Ref<Node> botAlertImage;
    std::shared_ptr<AudioClip> alertSound;

    // 0: the next bot's frame step shows its indicator and sets it to 1.
    static int botImageFlag;

    void Start() override;
    void Update() override;

    Routine ReduceHealth(int damage);
    // A shot: ReduceHealth with `amount` in whole points, on the hit's runner.
    Kind HitKind() const override { return Kind::GroundBot; }
    void TakeHit(const Hit& hit, float amount) override;
    void BlastBot();
    Routine StartBlinking();
    void PlayAlertSound();

    // True once its death has been counted (shot or blasted).
    bool Dead() const { return dead; }

    static void RegisterStatics();

private:
    void DestroyIndicator();
    bool dead = false;
    bool wonBlast = false;
};

class Blast : public Behaviour, public Hittable {
public:
    Ref<Node> blastableItem;  // the drum with its collider
    Template effect;
    int health = 5;
    int blastFlag = 0;

    void ReduceHealth(const RaycastHit& hit, int amount);
    // A shot on the drum: ReduceHealth with `amount` in whole points.
    Kind HitKind() const override { return Kind::Drum; }
    void TakeHit(const Hit& hit, float amount) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    Routine DestroySelf();

private:
    bool destroying = false;
};

}  // namespace cl

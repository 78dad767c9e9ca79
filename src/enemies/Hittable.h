// What a shot can damage: soldiers (body and head), ground bots, drones,
// drums, enemy cover and the player's cover blocks. The behaviour that takes
// the hit carries this interface on the struck node (a drum's on its blast
// zone, its first child); whoever resolves a hit finds the one its rule names
// and hands it the hit, and the thing keeps its own health and reactions.
// It sits with the enemies, the lowest floor that holds things that take
// hits, so the level above can reach them without knowing their classes.
#pragma once

#include "platform/Render.h"
#include "platform/physics/Physics.h"

#include <memory>

namespace cl {

class AudioClip;
class Behaviour;
class Node;
class Template;

// One hit: where it landed and along which ray it came.
struct Hit {
    RaycastHit where;  // point, normal and the node struck
    Ray ray;           // a killed soldier's ragdoll is pushed along it
    // Runs the routines the hit starts (the level controller, for the
    // player's shots), so they go on if the target's behaviour goes first;
    // null: the target runs them itself.
    Behaviour* runner = nullptr;
};

class Hittable {
public:
    // What the thing is, for the rules that choose a target by what a node
    // carries rather than by its tag.
    enum class Kind { Soldier, Head, Drum, GroundBot, Drone, EnemyCover, PlayerCover };
    // An impact shown and heard in place of the surface's (a drone brings its own).
    struct OwnImpact {
        const Template* effect = nullptr;
        std::shared_ptr<AudioClip> clip;
    };

    virtual ~Hittable() = default;
    virtual Kind HitKind() const = 0;
    // `amount` is the damage; each kind says how it counts it (whole points,
    // or a head shot's whole health).
    virtual void TakeHit(const Hit& hit, float amount) = 0;
    virtual OwnImpact Impact() const { return {}; }
};

// The node's live component of that kind, or null.
Hittable* FindHittable(const Node& node, Hittable::Kind kind);

}  // namespace cl

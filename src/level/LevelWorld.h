// The static world of a cover-shooter level, built from its layout: ground,
// sky, buildings, walls, props, drums, lights, the player's two cover
// positions with their cover blocks, and the enemies' cover, hover and spawn
// points. The controller and the spawner take what they need from the
// returned LevelWorld; the behaviours on these nodes are theirs to add.
//
// Surfaces carry the tags the hit resolution tests ("land", "blocker",
// "building", "hitable", "streetLight", "iron", "drum"). Triggers that must
// never stop a shot or the camera (the cover targets, the drums' blast zones)
// sit on "Ignore Raycast". Points the spawner hands out are tagged "empty".
#pragma once

#include "level/LevelData.h"
#include "platform/nav/Navigation.h"
#include "platform/Object.h"

#include <string>
#include <vector>

namespace cl {

class Node;
class Light;

struct LevelWorld {
    Ref<Node> root;  // "LevelWorld": everything below is its child

    // The player's side.
    Ref<Node> leftTarget;        // cover position, tag "leftTarget", disabled trigger box
    Ref<Node> rightTarget;       // cover position, tag "rightTarget", disabled trigger box
    Ref<Node> playerMoveTarget;  // destination marker of a run, starts at the left cover
    Ref<Node> playerTarget;      // the point the player turns to while firing
    std::vector<Ref<Node>> coverBlocks;  // blocks in front of the covers, solid box collider each

    // The enemies' side, in layout order, each tagged "empty".
    std::vector<Ref<Node>> groundCoverPoints;  // enmCoverPtArray
    std::vector<Ref<Node>> topCoverPoints;     // topEnmCoverPtArray
    std::vector<Ref<Node>> hoverPoints;        // flyingBotsCoverPointArray
    std::vector<Ref<Node>> spawnPoints;        // enmSpnPointArray
    std::vector<Ref<Node>> flyingSpawnPoints;  // flyingBotsSpawnPointArray
    std::vector<Ref<Node>> enemyCovers;        // destructible enemy cover, solid collider each

    // Things that react to shots.
    std::vector<Ref<Node>> drums;         // tag "drum"; first child "blastZone" holds the trigger sphere
    std::vector<Ref<Node>> streetLights;  // tag "streetLight"
    Ref<Node> ground;                     // tag "land"

    // Light and view.
    Ref<Node> sun;                     // the directional light
    std::vector<Ref<Node>> lamps;      // point lights of the street lights (at most three)
    Vec3 cameraPosition{0, 1.7f, -2.5f};  // where the main camera starts, behind the left cover
    Vec3 cameraEuler{5, 0, 0};            // and how it is turned (Euler degrees)
    float cameraFarClip = 1000;           // the sky dome is 400 units out
    Color skyColor{0.79f, 0.86f, 0.92f, 1};  // the camera's background behind the sky dome
};

// Builds the world under a new root node and sets the navigation settings of
// the scene being built (NavSettings::ForScene of the active scene).
LevelWorld BuildLevelWorld(const LevelLayout& layout);

// Agent size, climb and slope for a level's navigation mesh: soldiers and the
// player walk on it, so it fits a person and steps over kerbs but not cover.
NavSettings LevelNavSettings();

// A drum's colliders: its body, and the blast zone on its first child (on
// "Ignore Raycast"), which catches what stands inside when the drum goes up.
void AddDrumColliders(Node* drum);

}  // namespace cl

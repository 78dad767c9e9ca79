// Node hierarchies for everything that stands in a level, built from kit
// meshes. Every builder returns the root node, placed at the parent's origin.
//
// Characters stand on the root's origin facing +z, about 1.8 units tall, and
// share one rig whose joints are named children (see JointNames() in
// Poses.h): root > "body" > "hips" > "spine" > "head" (tagged "head"),
// "armL"/"armR" > "forearmL"/"forearmR" (the right one holds "gun"), and
// "hips" > "legL"/"legR" > "shinL"/"shinR". Joints carry no scale; the meshes
// hang below them as leaves, so any joint can be turned freely.
// Other named points: "gun" > "bulletSpawnPoint" > "muzzleFlash";
// "healthBarFrame" > "healthBar" (scale its x to the remaining health, it
// shrinks toward the left end); grenadiers hold "bomb" and carry
// "bombSpawnPoint" and "neck"; snipers carry "laser" (a red line with its
// "Laser Target" marker and "roundLaser" glow).
#pragma once

#include "platform/Math.h"

#include <string>

namespace cl {
class Node;
}

namespace cl::art {

enum class SoldierKind { Sniper = 0, Rifleman = 1, Grenadier = 2 };
constexpr int kPlayerCount = 4;
constexpr int kBotSkins = 3;

Node* BuildSoldier(SoldierKind kind, Node* parent = nullptr);
// Player characters 1 to 4 (numbers outside are clamped).
Node* BuildPlayer(int number, Node* parent = nullptr);
const char* PlayerModelName(int number);

// Flying bot: "body" (skinned), "rotor0".."rotor3" (spinning), "bulletSpawnPoint",
// "pointLight" (inactive muzzle light), "PlrPos", "destination", health bar.
Node* BuildDrone(int skin = 0, Node* parent = nullptr);
// Ground bot, tagged "bot": "body" (skinned), "wheels", "beacon", a
// "botCollider" child (tagged), health bar.
Node* BuildGroundBot(int skin = 0, Node* parent = nullptr);
// Explosive drum tagged "drum": first child "blastZone", then "barrel".
Node* BuildDrum(Node* parent = nullptr);

enum class CoverKind { Crate, Sandbags, Concrete };
// About 1.2 wide and 1.0 high: a crouching character hides behind it.
Node* BuildCover(CoverKind kind, Node* parent = nullptr);
enum class WallKind { Brick, Concrete };
// Centred on x and z, standing on y = 0.
Node* BuildWall(Vec3 size, WallKind kind = WallKind::Concrete, Node* parent = nullptr);
Node* BuildGround(Vec2 size, Node* parent = nullptr);
Node* BuildSkyDome(Node* parent = nullptr);

// The mesh skin textures by index ("skin_drone_0", "skin_bot_1", ...).
std::string DroneSkinName(int skin);
std::string BotSkinName(int skin);

}  // namespace cl::art

// What a level is made of, as designers tune it: one row of the level table
// (data/levels.json) and the layout it names (data/layouts/NAME.json).
// Loading reports a bad or missing file with a line naming the file and the
// field, and returns nothing, so the caller can fall back to the menu.
#pragma once

#include "platform/DataFiles.h"  // GameDataDir()
#include "platform/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace cl {

class Node;

// One row of the level table.
struct LevelRow {
    int number = 0;            // 1 … 40
    int totalEnm = 0;          // soldier quota: spawned in all and kills needed
    int maximumBomer = 0;      // cap on grenadiers
    int maximumBot = 0;        // cap on ground bots
    int maximumFlyingBots = 0; // cap on counted flying bots
    bool riflemen = true;      // which soldier kinds the level uses
    bool grenadiers = false;
    bool snipers = false;
    std::string layout;        // name of the layout file, without ".json"
};

// A placed thing: where it stands, which way it turns (Euler degrees) and its size.
struct Placement {
    Vec3 position{0, 0, 0};
    Vec3 euler{0, 0, 0};
    Vec3 size{1, 1, 1};
    std::string kind;  // art kind, e.g. "wall", "crate", "barrier", "streetLight"
    std::string tag;   // surface tag the hit resolution tests ("blocker", "building", "hitable", "iron", ...)
};

struct LevelLayout {
    std::string name;
    // The player's side: the two cover positions, and the cover blocks in front of each.
    Vec3 leftCover{0, 0, 0};
    Vec3 rightCover{0, 0, 0};
    std::vector<Placement> coverBlocks;  // destructible blocks in front of the player
    Vec3 playerTarget{0, 0, 0};          // the point the player turns to while firing
    // The enemies' side.
    std::vector<Vec3> groundCoverPoints;  // enmCoverPtArray
    std::vector<Vec3> topCoverPoints;     // topEnmCoverPtArray (snipers)
    std::vector<Vec3> hoverPoints;        // flyingBotsCoverPointArray
    std::vector<Vec3> spawnPoints;        // enmSpnPointArray
    std::vector<Vec3> flyingSpawnPoints;  // flyingBotsSpawnPointArray
    // The static world.
    Vec3 groundSize{80, 0, 80};
    Vec3 groundCenter{0, 0, 0};
    // Where people walk: only this part of the ground goes into the
    // navigation mesh (a size of 0 takes the whole ground).
    Vec3 walkCenter{0, 0, 0};
    Vec3 walkSize{0, 0, 0};
    std::vector<Placement> walls;
    std::vector<Placement> props;
    std::vector<Placement> drums;
    std::vector<Placement> enemyCovers;  // destructible enemy cover
    std::vector<Placement> lights;       // street lights and lamps
    Vec3 sunEuler{48, -30, 0};           // which way the sunlight falls (Euler degrees)
};

// What a layout may hold, so that every layout the loader takes builds in a
// fraction of a second: art, colliders and the navigation mesh grow with
// sizes and counts. docs/architecture.md gives what a layout at the bounds costs.
constexpr double kLayoutReach = 1000;         // metres from 0 on each axis: every point, position and size
constexpr float kMinThingSize = 0.01f;        // each size of a placed thing
constexpr float kMaxThingSize = 200;
constexpr size_t kMaxLayoutPoints = 64;       // entries of one point list
constexpr size_t kMaxLayoutThings = 500;      // placed things in all lists together
constexpr double kMaxThingsSurface = 200000;  // square metres: the faces of all placed things' boxes together

// The whole table, in level order; nothing when the file is bad.
std::optional<std::vector<LevelRow>> LoadLevelTable(const std::string& path);
// One row of the default table (data/levels.json under the game's data folder).
std::optional<LevelRow> LevelRowFor(int level);
std::optional<LevelLayout> LoadLevelLayout(const std::string& path);
// The layout a row names, from the game's data folder.
std::optional<LevelLayout> LayoutFor(const LevelRow& row);
// Where that layout's file is.
std::string LayoutPath(const LevelRow& row);
// A layout name is a plain file name: letters, digits, '_' and '-'.
bool IsLayoutName(const std::string& name);

}  // namespace cl

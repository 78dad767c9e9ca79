// How the machines and hazards join a level: the level controller's trigger
// hooks and the spawner's bot hooks, and the behaviours placed on a
// level's drums and enemy covers, the bot templates and the laser sniper.
#pragma once

namespace cl {

class EnemyManager;
struct LevelRow;
struct LevelWorld;

// Sets GamePlay::hooks (a bot at the player) and EnemyManager::botHooks (indicator reset, a flying bot's
// take-off, the flying bots' counter). The engine's reset of the shared
// state clears them, so each level scene sets them again when it is built.
void InstallHazardHooks();

// Drums get their blast, enemy covers their health; the spawner gets its
// ground bot and flying bot templates (one drone per hover point) and the
// sniper with its laser, as the level's row asks.
void AddLevelHazards(const LevelRow& row, const LevelWorld& world, EnemyManager& spawner);

}  // namespace cl

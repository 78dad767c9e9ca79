// The cover-shooter level scenes "level_1" … "level_40", each assembled by
// code from its row of the level table and the layout that row names.
#pragma once

#include <string>

namespace cl {

class CapsuleCollider;
class Node;

constexpr int kLevelScenes = 40;

void RegisterLevelScenes();
// Builds the scene of one level; a bad or missing data file is logged and
// the game goes back to the main menu.
void BuildLevelScene(int level);
std::string LevelSceneName(int level);
// The crouched player's body on the player's node: what enemy fire hits, and
// the trigger that meets the cover targets, grenades and bots.
CapsuleCollider* AddPlayerTrunk(Node* player);
// The point at the player's chest that drone bullets fly to: a child of the
// player's node, so it follows the player from cover to cover.
Node* AddBotTarget(Node* player);

}  // namespace cl

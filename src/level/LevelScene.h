// The cover-shooter level scenes "level_1" … "level_40", each assembled by
// code from its row of the level table and the layout that row names.
#pragma once

#include <string>

namespace cl {

constexpr int kLevelScenes = 40;

void RegisterLevelScenes();
// Builds the scene of one level; a bad or missing data file is logged and
// the game goes back to the main menu.
void BuildLevelScene(int level);
std::string LevelSceneName(int level);

}  // namespace cl

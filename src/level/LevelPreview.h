// "LevelPreview": a level's static world with a few stand-in figures, seen
// from where the player's camera starts; for looking at layouts and art.
#pragma once

namespace cl {

void BuildLevelPreviewScene();
void RegisterLevelPreviewScene();

}  // namespace cl

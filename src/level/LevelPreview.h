// "LevelPreview": the static world of the stored level ("selectedLevel",
// level 1 when none) with a few stand-in figures, seen from where the
// player's camera starts; for looking at layouts and art.
#pragma once

namespace cl {

void BuildLevelPreviewScene();
void RegisterLevelPreviewScene();

}  // namespace cl

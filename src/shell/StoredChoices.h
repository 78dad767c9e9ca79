// The player's stored choices, read in their range. A store edited by hand or
// left by another build can hold any integer under these keys; a value out of
// range is logged, replaced by the nearest sound one and stored back, so every
// later reader (and any arithmetic on it) sees the same, sound value.
#pragma once

namespace cl::StoredChoices {

// "selectedLevel": 0 (none chosen yet) or 1 to MAX_LEVEL + 1; below 0 gives 1,
// above MAX_LEVEL + 1 gives MAX_LEVEL + 1 (every level cleared).
int Level();
// "SelectedLanguage": 0 English or 1 Arabic; anything else gives 0.
int Language();
// "SelectedPlayer": 0 (none chosen yet, taken as 1) or 1 to kPlayers;
// anything else gives 1, as the level controller plays it.
int Player();

inline constexpr int kPlayers = 4;

}  // namespace cl::StoredChoices

// Where the game's data files are: the values designers tune rather than
// code (the level table and layouts, the advert settings).
#pragma once

#include <string>

namespace cl {

// The folder the game's data files ship in: $COVERLINE_GAME_DATA when set,
// else share/coverline next to an installed executable, else the source
// tree's data/ folder the build was made from. No trailing slash.
std::string GameDataDir();

}  // namespace cl

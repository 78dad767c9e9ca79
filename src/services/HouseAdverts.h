// What the house adverts show: the game's own pictures of its arena mode and
// its levels, with headlines in the player's language.
#pragma once

namespace cl {

// Hands the adverts to the current engine's house advert service.
void ProvideHouseAdverts(int language);

}  // namespace cl

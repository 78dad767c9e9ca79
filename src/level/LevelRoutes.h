// Whether the people of a level can walk where they must, on the level's
// navigation mesh: the player between the two covers, and soldiers from every
// spawn point to every ground cover point (any of them may be sent to any).
// A spawn point inside a building or high above the ground would leave its
// soldiers standing, and the level would never end.
//
// The mesh exists only once the level's scene is built, so the check runs on
// the level's first frame, before anything else of the level starts.
#pragma once

#include "level/LevelData.h"
#include "platform/Component.h"

#include <string>

namespace cl {

class NavWorld;

// The first way that cannot be walked, as "field: problem" for a level data
// line (e.g. "spawnPoints[1]: no way on the navigation mesh to
// groundCoverPoints[0]"); empty when every one can.
std::string FindUnwalkableRoute(const NavWorld& nav, const LevelLayout& layout);

// Refuses a level whose routes cannot be walked: logs the route with the
// layout file, switches the rest of the level off so none of it starts, and
// goes back to the main menu, as for any other fault in the level's data.
// Created before everything else of the level, so that it starts first.
class LevelRouteCheck : public Behaviour {
public:
    int level = 0;
    std::string layoutPath;
    LevelLayout layout;

    void Start() override;
    bool Refused() const { return refused; }

private:
    bool refused = false;
};

}  // namespace cl

/*
 * Tests a level's walking routes on the navigation mesh and turns the level away if one fails. The
 * search stops at the first bad route and describes it in text; an empty text means that all
 * passed. The component runs the search in its first frame and, on a fault, logs it, silences the
 * level and loads the menu.
 */
#include "level/LevelRoutes.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/nav/Navigation.h"

#include <vector>

namespace cl {

namespace {
// Only a complete path counts; one that ends short of the goal is a failure. The corners are
// required by the call and then dropped.
bool Walkable(const NavWorld& nav, Vec3 from, Vec3 to) {
    std::vector<Vec3> corners;
    return nav.CalculatePath(from, to, corners) == NavPathStatus::Complete;
}

std::string Item(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }
}  // namespace

std::string FindUnwalkableRoute(const NavWorld& nav, const LevelLayout& layout) {
    if (!Walkable(nav, layout.leftCover, layout.rightCover))
        return "rightCover: no way on the navigation mesh from leftCover";
    // Every pair is tried, so 3 spawn points and 8 cover points cost up to 24 path searches, once
    // per level start.
    for (size_t s = 0; s < layout.spawnPoints.size(); ++s)
        for (size_t c = 0; c < layout.groundCoverPoints.size(); ++c)
            if (!Walkable(nav, layout.spawnPoints[s], layout.groundCoverPoints[c]))
                return Item("spawnPoints", s) + ": no way on the navigation mesh to " + Item("groundCoverPoints", c);
    return {};
}

void LevelRouteCheck::Start() {
    Engine& engine = Engine::Current();
    const std::string fault = FindUnwalkableRoute(engine.Module<NavWorld>(), layout);
    if (fault.empty()) return;
    // Stays set from here on, so Refused() tells other code that this level is being abandoned.
    refused = true;
    Log::Write("Level data \"" + layoutPath + "\": " + fault);
    Log::Write("Level " + std::to_string(level) + " cannot be built; back to the main menu");
    // Nothing of the refused level may start (no progression event, no music) before the menu replaces it.
    for (Node* n : engine.Nodes())
        if (n != &N() && !n->Parent() && !n->SurvivesLoad()) n->SetActive(false);
    SceneManager::LoadScene("FirstScene");
}

}  // namespace cl

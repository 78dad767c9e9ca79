#include "autoplay/Autoplayer.h"

#include "autoplay/Seen.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"

#include <cmath>
#include <cstdio>

namespace cl::autoplay {

Autoplayer::Autoplayer(Skill s, uint64_t seed) : skill(std::move(s)), random(seed ^ 0x6175746f706c6179ull) {}

std::string Autoplayer::ResultLine(int level, bool won, float seconds, int shots, int headShots, float health) {
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: level %d %s time %.2f shots %d headshots %d health %.0f", level,
                  won ? "won" : "lost", seconds, shots, headShots, health);
    return line;
}

void Autoplayer::Release() { hand.ReleaseAll(); }

void Autoplayer::Frame(long, Engine& engine) {
    hand.BeginFrame();
    const std::string name = engine.ActiveSceneName();
    now = Time::realtimeSinceStartup;
    if (name != scene) {
        // A new scene: nothing held carries over, nothing seen either.
        hand.ReleaseAll();
        scene = name;
        sceneTime = now;
        seenName.clear();
        seenSince = -1;
        reported = false;
        target.Reset();
        threatSince = -1;
    }
    if (Adverts(engine)) return;
    if (name.rfind("level_", 0) == 0) Level(engine);
    else if (name == "ArenaScene") Arena(engine);
    else Menu(engine);
}

bool Autoplayer::TapWhenSeen(Engine& engine, Node* node, float extraDelay) {
    if (!node) return false;
    if (seenName != node->Name()) {
        seenName = node->Name();
        seenSince = now;
    }
    if (now - seenSince < skill.reaction + extraDelay || hand.Busy()) return true;
    hand.TapNode(engine, *node);
    seenSince = now + 0.5;  // a second tap only if the first did nothing
    return true;
}

// A full-screen advert: close it once its close (or skip) button shows.
bool Autoplayer::Adverts(Engine& engine) {
    Node* page = engine.Find("AdScreen");
    if (!page || !page->ActiveInHierarchy() || !page->VisibleInHierarchy()) return false;
    hand.EndDrag();
    hand.HoldFire(false, {0, 0});
    for (const char* button : {"AdCloseButton", "AdSkipButton"})
        if (Node* b = Shown(engine, button)) return TapWhenSeen(engine, b, 0.5f), true;
    return true;
}

void Autoplayer::Menu(Engine& engine) {
    if (now - sceneTime < 1.5) return;  // the screen settles, a person reads it
    if (scene == "FirstScene") {
        // A game under way goes on; a fresh one starts.
        const int level = Prefs::GetInt("selectedLevel", 0);
        if (Node* b = ShownButton(engine, level >= 2 ? 121 : 1)) TapWhenSeen(engine, b);
    } else if (scene == "AreaScene") {
        // The map loads the level by itself; only "every level cleared" waits for a tap.
        if (Node* b = ShownButton(engine, 103)) TapWhenSeen(engine, b);
    } else if (scene == "HelpScene") {
        if (Node* b = ShownButton(engine, 3)) TapWhenSeen(engine, b);
    }
}

}  // namespace cl::autoplay

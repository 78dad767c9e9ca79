// The autoplayer: plays the game as a person would, only through input
// events (Hand), deciding from what the screen shows — which panels and
// buttons are up, where enemies stand on the screen, what lies under the
// crosshair. It goes from the main menu over the level map into each level,
// answers the result screen and plays the arena too. Its own randomness comes
// from the run's seed, so a seed plays the same game every time.
#pragma once

#include "autoplay/Hand.h"
#include "autoplay/Skill.h"
#include "platform/Node.h"
#include "platform/automation/AutoInput.h"

#include <random>
#include <string>

namespace cl {
class Node;
}

namespace cl::autoplay {

class Autoplayer : public AutoInput {
public:
    Autoplayer(Skill skill, uint64_t seed);
    void Frame(long frame, Engine& engine) override;
    void Release() override;
    int Results() const override { return results; }

    // Log line of a level's end: "autoplay: level N won|lost time T shots S
    // headshots H health P" (what tools/difficulty.py reads).
    static std::string ResultLine(int level, bool won, float seconds, int shots, int headShots, float health);

private:
    void Menu(Engine& engine);
    void Level(Engine& engine);
    void Arena(Engine& engine);
    bool Adverts(Engine& engine);

    // Level play (LevelPlay.cpp).
    bool LevelPanels(Engine& engine);
    void Fight(Engine& engine);
    bool Threatened(Engine& engine);
    void ReportLevel(bool won);

    // Taps a node after the reaction time has passed since it was first
    // seen; true while it waits or taps.
    bool TapWhenSeen(Engine& engine, Node* node, float extraDelay = 0);
    // The drag that turns the view by (dx, dy) degrees, at most the turn rate.
    Vec2 TurnDrag(float dx, float dy, float pixelsPerDegree) const;
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
    float Normal(float sigma) { return std::normal_distribution<float>(0, sigma)(random); }

    Skill skill;
    Hand hand;
    std::mt19937_64 random;
    std::string scene;
    double sceneTime = 0;     // seconds of real play in this scene
    double now = 0;
    std::string seenName;     // the node TapWhenSeen waits on
    double seenSince = -1;
    // Level state.
    bool reported = false;
    Ref<Node> target;         // the enemy being aimed at
    double targetSince = 0;
    double lastTargetSeen = -10;
    bool aimHead = true;      // a soldier's head rather than the chest
    Vec2 aimOffset{0, 0};
    double aimOffsetAt = -10;
    double threatSince = -1;
    bool threatAnswered = false;
    bool runFromThreat = false;
    int results = 0, wins = 0;
};

}  // namespace cl::autoplay

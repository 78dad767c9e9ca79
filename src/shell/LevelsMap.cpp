/*
 * Runs the map as a chain of routines and tweens. StartMap reads the stored level, then ends on
 * the completion message, slides the map first, or goes straight to MoveMarker. Each finished
 * tween sends the next message to the map's own node, so the strings given to OnComplete must
 * match the names registered in Awake. The steps share selectedLevel, which counts from 1, while
 * the levels list is indexed from 0.
 */
#include "shell/LevelsMap.h"

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"
#include "shell/Monitor.h"
#include "shell/PrefKeys.h"
#include "shell/StoredChoices.h"

namespace cl {

namespace {
constexpr float kSlideDelay = 0.75f;
constexpr float kSlideSeconds = 4.0f;
constexpr float kGrowDelay = 0.1f;
constexpr float kGrowSeconds = 0.5f;
constexpr float kTravelSeconds = 2.0f;
constexpr float kSpinSeconds = 1.2f;
constexpr float kDoorSeconds = 0.6f;

void SetX(Node* n, float x) {
    Vec3 p = n->Position();
    n->SetPosition({x, p.y, p.z});
}
}  // namespace

void LevelsMap::Awake() {
    RegisterMessage("moveToTarget", [this] { moveToTarget(); });
    RegisterMessage("rotateOnce", [this] { rotateOnce(); });
    RegisterMessage("loadGame", [this] { loadGame(); });
}

void LevelsMap::Start() { StartRoutine(StartMap()); }

Routine LevelsMap::StartMap() {
    const float W = static_cast<float>(Screen::width);
    const float halfW = static_cast<float>(Screen::width / 2);
    // A stored level of 0 is replaced by 1 before the level is read for use, so the chain starts
    // from level 1 at the lowest.
    if (StoredChoices::Level() == 0) Prefs::SetInt(PrefKeys::selectedLevel, 1);
    selectedLevel = StoredChoices::Level();
    Log::Write("selectedLevel " + std::to_string(selectedLevel));
    Monitor::alertStatus = Monitor::alertNone;

    // Marks the levels before the selected one. With selectedLevel 4, indices 0 to 2 are tinted,
    // which are levels 1 to 3; with 1 the loop does not run.
    for (int i = 0; i <= selectedLevel - 2 && i < static_cast<int>(levels.size()); ++i) {
        Node* level = levels[static_cast<size_t>(i)].Get();
        if (!level) continue;
        if (auto* image = level->GetComponent<CanvasImage>()) {
            if (completedTexture) image->texture = completedTexture;
            image->color = Color(0, 1, 0, 1);
        }
    }

    Node* marker = target.Get();
    if (selectedLevel > Monitor::MAX_LEVEL) {
        if (marker) {
            // Scaled to nothing but still placed on the last level, because its position decides
            // how far the map is shifted below.
            marker->SetLocalScale({0, 0, 0});
            if (!levels.empty() && levels.back()) marker->SetPosition(levels.back()->Position());
            if (marker->Position().x > halfW) {
                // With W 1000 and the marker at 1200, the map goes to 1000 - (1200 - 500) = 300.
                // At 1700 the result would be -200, which the next line raises to 0.
                SetX(&N(), W - (marker->Position().x - halfW));
                if (N().Position().x < 0) SetX(&N(), 0);
            }
        }
        Monitor::responseHeading = "Missions Complete!!";
        Monitor::responseDescription = "You have cleared all the levels.nMore levels are coming soon.";
        Monitor::alertStatus = Monitor::alertMessage;
        // No tween has been started here, so the chain ends and no level is loaded.
        co_return;
    }

    if (Prefs::GetInt(PrefKeys::firstTime, 0) == 0) {
        // Saved before the slide begins, so leaving the map halfway through does not bring the
        // slide back on the next visit.
        Prefs::SetInt(PrefKeys::firstTime, 1);
        if (marker) marker->SetLocalScale({0, 0, 0});
        const Vec3 local = N().LocalPosition();
        N().SetLocalPosition({-1.5f * W, local.y, N().Position().z});
        Log::Write(math::ToString(N().LocalPosition()));
        co_await Wait(kSlideDelay);
        const Vec3 now = N().LocalPosition();
        Tween::MoveToLocal(&N(), {1.5f * W, now.y, now.z}, kSlideSeconds)
            .SetEase(Ease::InOutSine)
            .OnComplete(&N(), "moveToTarget");
        co_return;
    }
    StartRoutine(MoveMarker());
}

void LevelsMap::moveToTarget() { StartRoutine(MoveMarker()); }

Routine LevelsMap::MoveMarker() {
    Node* marker = target.Get();
    if (!marker || levels.empty()) co_return;
    const float W = static_cast<float>(Screen::width);
    const float halfW = static_cast<float>(Screen::width / 2);
    // Level 1 has no earlier level to travel from, so the marker is put on it at six times its
    // size and shrinks into place.
    if (selectedLevel < 2) {
        if (levels[0]) marker->SetPosition(levels[0]->Position());
        marker->SetLocalScale({6, 6, 6});
        co_await Wait(kGrowDelay);
        Tween::ScaleTo(marker, {1, 1, 1}, kGrowSeconds).SetEase(Ease::InSine).OnComplete(&N(), "rotateOnce");
        co_return;
    }
    // For selectedLevel 5 the marker goes from index 3 to index 4. The branch above has taken
    // every value below 2, so the subtraction cannot go negative before the cast to an unsigned
    // type.
    const size_t from = static_cast<size_t>(selectedLevel - 2);
    const size_t to = static_cast<size_t>(selectedLevel - 1);
    if (to >= levels.size() || !levels[from] || !levels[to]) co_return;
    marker->SetPosition(levels[from]->Position());
    if (marker->Position().x > halfW) {
        // With W 1000 and the marker at 3600, the map's x becomes 1000 - (3600 - 1500) = -1100,
        // which the next line limits to -1000.
        SetX(&N(), W - (marker->Position().x - 1.5f * W));
        if (N().Position().x <= -W) SetX(&N(), -W);
    }
    // The end point is read after the map may have shifted; reading it earlier could aim the
    // marker at a place the level has left.
    Tween::MoveTo(marker, levels[to]->Position(), kTravelSeconds).SetEase(Ease::InOutQuad).OnComplete(&N(), "rotateOnce");
}

void LevelsMap::rotateOnce() {
    Log::Write("rotateOnce");
    Node* marker = target.Get();
    if (!marker) return;
    // Only the marker's tween reports completion, so loadGame is sent once although the child
    // spins for the same time.
    Tween::RotateBy(marker, {0, 0, 180}, kSpinSeconds).SetEase(Ease::InOutBack).OnComplete(&N(), "loadGame");
    if (!marker->Children().empty())
        Tween::RotateBy(marker->Children()[0], {0, 0, -360}, kSpinSeconds).SetEase(Ease::InOutBack);
}

void LevelsMap::loadGame() {
    Log::Write("LoadGame");
    StartRoutine(LoadAfterDelay());
}

Routine LevelsMap::LoadAfterDelay() {
    Log::Write("loadGameAfterDelayloadGameAfterDelay");
    if (Monitor* hub = Monitor::delegateObject.Get()) hub->closeDoor();
    co_await Wait(kDoorSeconds);
    // The hub is looked up again instead of being kept across the wait, as it may have gone in the
    // meantime. Without a hub the level still loads after the same delay.
    if (Monitor* hub = Monitor::delegateObject.Get()) hub->openDoor();
    SceneManager::LoadScene("level_" + std::to_string(selectedLevel));
}

}  // namespace cl

/*
 * Shows one character out of several and animates its entry. Start measures the resting places and
 * reads the stored choice, then SelectedPlayer switches models and captions, saves the number and
 * starts the tweens. To change character, set playerNumber first and then call SelectedPlayer or
 * its static form.
 */
#include "shell/PlayerSelection.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"
#include "shell/PrefKeys.h"
#include "shell/StoredChoices.h"

namespace cl {

Instance<PlayerSelection> PlayerSelection::instance{"PlayerSelection"};
int PlayerSelection::playerNumber = 0;

namespace {
constexpr float kDropSeconds = 0.35f;
constexpr float kDropHeight = 7.0f;
}  // namespace

void PlayerSelection::Awake() { instance = this; }

void PlayerSelection::Start() {
    playerNameArray.assign(4, "");
    // The first model and caption mark the resting places, so they are read before SelectedPlayer
    // moves anything.
    if (!playerArray.empty() && playerArray[0]) playerPosition = playerArray[0]->Position();
    if (!playerNames.empty() && playerNames[0]) playerNamePosition = playerNames[0]->Position();
    Log::Write(math::ToString(playerNamePosition));
    playerNumber = StoredChoices::Player();
    // A stored 0 means no choice yet and becomes character 1.
    if (playerNumber < 1) playerNumber = 1;
    SelectedPlayer();
}

void PlayerSelection::SelectedPlayer() {
    const int n = playerNumber;
    for (size_t i = 0; i < playerArray.size(); ++i) {
        // Characters count from 1 and the lists from 0: number 3 is index 2.
        const bool chosen = static_cast<int>(i) + 1 == n;
        if (Node* model = playerArray[i].Get()) {
            // The chosen model is lifted while still inactive or before the tween, so it is seen
            // dropping from above.
            if (chosen) model->SetLocalPosition({0, kDropHeight, 0});
        }
        if (i < playerNames.size())
            if (Node* name = playerNames[i].Get()) name->SetActive(chosen);
        if (Node* model = playerArray[i].Get()) model->SetActive(chosen);
    }
    Prefs::SetInt(PrefKeys::SelectedPlayer, n);
    const size_t index = static_cast<size_t>(n - 1);
    // For n of 0 the index wraps to a huge value, so both bounds are checked before it is used.
    if (n >= 1 && index < playerArray.size() && playerArray[index])
        Tween::MoveTo(playerArray[index].Get(), playerPosition, kDropSeconds).SetEase(Ease::OutCubic);
    if (playerNameLabel)
        Tween::MoveTo(playerNameLabel.Get(), playerNamePosition, kDropSeconds).SetEase(Ease::OutCubic);
    if (n >= 1 && index < playerNames.size() && playerNames[index])
        Tween::MoveTo(playerNames[index].Get(), playerNamePosition, kDropSeconds).SetEase(Ease::OutCubic);
    Log::Write(std::to_string(n));
}

void PlayerSelection::SelectedPlayerOnInstance() {
    // Does nothing when no selection exists.
    if (PlayerSelection* p = instance.Get()) p->SelectedPlayer();
}

void PlayerSelection::RegisterStatics() {
    instance.Register([](Json& j) { j["playerNumber"] = playerNumber; }, [] { playerNumber = 0; });
}

}  // namespace cl

/*
 * Turns a button number into a game action. A click, or ClickButtonNum, reaches RunCommand, which
 * writes the shared Monitor fields and the stored prefs and, for many numbers, loads a scene.
 * Number 4 works differently: it acts for as long as it is held. An open alert blocks the other
 * buttons, because OnUpdate leaves just the answers 101 to 104 enabled until alertStatus is 0
 * again. RunCommand does not check this itself, so a direct call goes through even under an alert.
 */
#include "shell/ButtonResponder.h"

#include "level/GamePlay.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "promo/AppPromoCanvas.h"
#include "services/KWBridge.h"
#include "services/RewardVideoButton.h"
#include "shell/Monitor.h"
#include "shell/PlayerSelection.h"
#include "shell/PrefKeys.h"
#include "shell/StoredChoices.h"

namespace cl {

namespace {

// The hub is optional: without one the two statuses still change, and just the hub's loading call
// is skipped.
void ShowLoading() {
    Monitor::alertStatus = Monitor::alertLoading;
    if (Monitor* hub = Monitor::delegateObject.Get()) hub->activateLoading();
    Monitor::gameStatus = Monitor::noHud;
}

void ActivateLoading() {
    if (Monitor* hub = Monitor::delegateObject.Get()) hub->activateLoading();
}

void HidePromotion() { AppPromoCanvas::HideAdStatic(); }
void ShowPromotion() { AppPromoCanvas::ShowAdStatic(); }

int StoredLevel() { return StoredChoices::Level(); }
void StoreLevel(int level) { Prefs::SetInt(PrefKeys::selectedLevel, level); }

void ReloadCurrentScene() { SceneManager::LoadScene(SceneManager::ActiveIndex()); }

}  // namespace

void ButtonResponder::RunCommand(int n) {
    switch (n) {
        case 1:
            // Below level 2 there is no progress to lose, so the game starts at once; from 2 on
            // the player is asked first, and command 104 is the one that resets the level to 1.
            if (StoredLevel() < 2) {
                ShowLoading();
                Monitor::requiredKeys = 1;
                Monitor::availableKeys = Prefs::GetInt(PrefKeys::remainingLives, 0);
                StoreLevel(1);
                HidePromotion();
                SceneManager::LoadScene("AreaScene");
            } else {
                Monitor::responseHeading = "Alert!";
                Monitor::responseDescription = "You will lose current game progress.";
                Monitor::alertStatus = Monitor::alertConfirm;
            }
            break;
        case 2:
            ShowLoading();
            HidePromotion();
            SceneManager::LoadScene("HelpScene");
            break;
        case 3:
            ShowLoading();
            HidePromotion();
            ShowPromotion();
            // Pausing leaves this global at 0.001, so a command that can follow a pause puts it
            // back to 1.
            Time::timeScale = 1;
            SceneManager::LoadScene("FirstScene");
            break;
        // OnButtonHold keeps backCam true; a release on the button arrives here as a click, and
        // sliding off goes to OnButtonExit, so both must clear it.
        case 4: Monitor::backCam = false; break;
        case 5:
            // Ignored unless a level is being played, so a second press brings no second ad.
            if (Monitor::gameStatus == Monitor::playing) {
                AppPromoCanvas::ShowAdInPauseSlot();
                KWBridge::LaunchAdInterstitial();
                Monitor::gameStatus = Monitor::paused;
                Time::timeScale = 0.001f;  // not 0: the HUD's tweens and routines still creep on
            }
            break;
        case 6:
            HidePromotion();
            Time::timeScale = 1;
            Monitor::gameStatus = Monitor::playing;
            break;
        case 7:
            Time::timeScale = 1;
            HidePromotion();
            // A video when one is loaded; otherwise the player is told there is none.
            RewardVideoButton::WatchVideoRequest();
            break;
        case 8:
            Time::timeScale = 1;
            Monitor::gameStatus = Monitor::noHud;
            HidePromotion();
            // Stored before the load: from level 3, prefs hold 4 by the time AreaScene is asked
            // for. No upper limit is applied here; command 103 handles a level past MAX_LEVEL.
            StoreLevel(StoredLevel() + 1);
            SceneManager::LoadScene("AreaScene");
            break;
        case 9:
            ShowLoading();
            HidePromotion();
            ShowPromotion();
            Time::timeScale = 1;
            StoreLevel(StoredLevel() + 1);
            SceneManager::LoadScene("FirstScene");
            break;
        case 10:
            Time::timeScale = 1;
            Monitor::alertStatus = Monitor::alertNone;
            GamePlay::EndGameOnInstance();
            break;
        case 11: Monitor::alertStatus = Monitor::alertConfirm; break;
        case 101:
            Time::timeScale = 1;
            Monitor::alertStatus = Monitor::alertNone;
            break;
        case 102: {
            Time::timeScale = 1;
            const int lives = Prefs::GetInt(PrefKeys::remainingLives, 0);
            // With 3 lives and 1 required, 2 are stored and the scene restarts; an exact match
            // leaves 0. With too few lives nothing is taken and the alert stays up.
            if (lives >= Monitor::requiredKeys) {
                const int left = lives - Monitor::requiredKeys;
                Prefs::SetInt(PrefKeys::remainingLives, left);
                Monitor::availableKeys = left;
                Monitor::alertStatus = Monitor::alertLoading;
                ActivateLoading();
                Monitor::alertStatus = Monitor::alertNone;
                HidePromotion();
                ReloadCurrentScene();
            }
            break;
        }
        case 103:
            Time::timeScale = 1;
            Monitor::alertStatus = Monitor::alertNone;
            // Strictly greater, so the last level itself does not trigger the reset; past it the
            // player goes back to level 1 and the menu.
            if (StoredLevel() > Monitor::MAX_LEVEL) {
                Prefs::SetInt(PrefKeys::firstTime, 0);
                StoreLevel(1);
                HidePromotion();
                ShowPromotion();
                SceneManager::LoadScene("FirstScene");
            }
            break;
        case 104:
            ShowLoading();
            Time::timeScale = 1;
            if (SceneManager::ActiveName().find("FirstScene") != std::string::npos) {
                // A new game from the menu, priced like commands 1 and 121.
                Monitor::requiredKeys = 1;
                Monitor::availableKeys = Prefs::GetInt(PrefKeys::remainingLives, 0);
                StoreLevel(1);
                HidePromotion();
                Monitor::gameStatus = Monitor::noHud;
                SceneManager::LoadScene("AreaScene");
            } else {
                HidePromotion();
                ShowPromotion();
                StoreLevel(1);
                SceneManager::LoadScene("FirstScene");
            }
            break;
        // Like command 1 without StoreLevel, so the stored level is the one continued.
        case 121:
            ShowLoading();
            Monitor::requiredKeys = 1;
            Monitor::availableKeys = Prefs::GetInt(PrefKeys::remainingLives, 0);
            HidePromotion();
            SceneManager::LoadScene("AreaScene");
            break;
        case 122:  // the arena, from the main menu
            ShowLoading();
            HidePromotion();
            Time::timeScale = 1;
            SceneManager::LoadScene("ArenaScene");
            break;
        case 201:
            // The range is 1 to 4: 3 may step to 4, and at 4 the click does nothing. OnUpdate
            // hides each arrow at its own end by the same limits.
            if (PlayerSelection::playerNumber <= 3) {
                ++PlayerSelection::playerNumber;
                PlayerSelection::SelectedPlayerOnInstance();
            }
            break;
        case 202:
            if (PlayerSelection::playerNumber >= 2) {
                --PlayerSelection::playerNumber;
                PlayerSelection::SelectedPlayerOnInstance();
            }
            Log::Write("Left");
            break;
        case 203:
            HidePromotion();
            ShowPromotion();
            SceneManager::LoadScene("FirstScene");
            Monitor::alertStatus = Monitor::alertLoading;
            ActivateLoading();
            break;
        case 204:
            HidePromotion();
            SceneManager::LoadScene("AreaScene");
            break;
        default: break;
    }
}

void ButtonResponder::ClickButtonNum(int n) {
    // The number stays, so later clicks on this button run n as well.
    buttonNumber = n;
    RunCommand(n);
}

// alertStatus is shared, so any responder that starts clears an alert already raised.
void ButtonResponder::OnStart() { Monitor::alertStatus = Monitor::alertNone; }

void ButtonResponder::OnUpdate() {
    // Rewritten on each call, so a value set from elsewhere does not last.
    isEnabled = Monitor::alertStatus == 0 || (buttonNumber >= 101 && buttonNumber <= 104);
    if (buttonNumber == 201 && rawImageComponent) rawImageComponent->SetEnabled(PlayerSelection::playerNumber < 4);
    if (buttonNumber == 202 && rawImageComponent) rawImageComponent->SetEnabled(PlayerSelection::playerNumber != 1);
}

void ButtonResponder::OnButtonHold() {
    if (buttonNumber == 4) Monitor::backCam = true;
}

void ButtonResponder::OnButtonExit() {
    if (buttonNumber == 4) Monitor::backCam = false;
}

void ButtonResponder::OnButtonClicked() { RunCommand(buttonNumber); }

}  // namespace cl

// The HUD hub: created with the first scene and kept across every load. Its
// statics are how the rest of the game raises alerts, switches the HUD mode,
// hands over label texts and reads the language; each frame it turns the two
// status codes into the visibility of its panels.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/StaticState.h"


#include <array>
#include <memory>
#include <optional>
#include <string>

namespace cl {

class GameEvent;

class Monitor : public Behaviour {
public:
    // Alert codes (alertStatus). Codes that are set up once move on in the same frame.
    enum AlertStatus {
        alertNone = 0,
        alertLoading = 1,
        alertMessage = 4,
        alertMessageShown = 5,
        alertConfirm = 6,
        alertConfirmShown = 7,
        alertGrenade = 8,
        alertGrenadeShown = 9,
        alertBot = 10,
        alertBotShown = 11,
        alertWarningOver = -8,
    };
    // HUD modes (gameStatus).
    enum GameStatus {
        noHud = 0,
        playing = 1,
        paused = 10,
        won = 21,
        wonResult = 22,
        lost = 23,
        lostResult = 24,
    };

    // ---- shared state, kept across scene loads
    static bool isCreated;
    static int alertStatus;
    static int gameStatus;
    // Texts that may be "none" (never set) are shown as empty by the HUD.
    static std::optional<std::string> responseHeading;
    static std::optional<std::string> responseDescription;
    static std::optional<std::string> enemiesLabel;
    static std::optional<std::string> finalLabel;
    static int requiredKeys;
    static int availableKeys;
    static bool backCam;
    static int fireStats;
    static Ref<Monitor> delegateObject;
    static Instance<Monitor> instance;
    static int selectedLanguage;
    static int prevLanguage;
    static int timeTaken;
    static int prevTimeTaken;
    static constexpr int MAX_LEVEL = 40;
    // The advert handler's OnRewardVideoClosed, which the hub joins on its first
    // frame. The handler sits above the hub and installs it when the program starts.
    static GameEvent* rewardVideoClosed;

    // ---- scene references
    Ref<Node> loadingBg;
    std::array<std::shared_ptr<Texture>, 2> tex_loadingBg;  // 0 English, 1 Arabic
    Ref<Node> blackBg;
    Ref<Node> responseAlert222;  // message panel
    Ref<Node> responseAlert333;  // confirmation panel
    Ref<Node> gameplayInterface;
    Ref<Node> pauseMenu;
    Ref<Node> gameWinMenu;
    Ref<Node> gameLooseMenu;
    Ref<Node> leftFrame;
    Ref<Node> rightFrame;
    bool isFrameHorizontal = true;
    Ref<Node> grenadeIndicator;
    Ref<Node> botIndicator;
    Ref<Node> english_Enm_Killed;
    Ref<Node> arabic_Enm_Killed;
    Vec3 alertNewScale{1, 1, 1};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void activateLoading();
    void closeDoor();
    void afterClose();
    void openDoor();

    void FireButtonDown();
    void FireButtonEnter();
    void FireButtonUp();
    void FireButtonExit();

    void OnRewardedVideoClosed();
    Routine RestartGame();

    static void RegisterStatics();
    static void ResetStatics();
    static Json DumpStatics();

private:
    void ApplyAlertStatus();
    void ApplyGameStatus();
    void ApplyLanguage();
    void ShowGroup(Node* shown);
};

}  // namespace cl

#include "level/GamePlay.h"

#include "platform/StaticState.h"

namespace cl {

int GamePlay::playerStatus = 0;
Instance<GamePlay> GamePlay::instance{"GamePlay"};
Ref<Node> GamePlay::player;
int GamePlay::muzzleFlash = 0;
int GamePlay::oneTimeFlag = 0;
int GamePlay::bombThrowFlag = 1;
GamePlay::HitHooks GamePlay::hooks;

void GamePlay::Awake() { instance = this; }
void GamePlay::Start() {}
void GamePlay::Update() {}
void GamePlay::OnTriggerEnter(Collider&) {}
void GamePlay::OnTriggerStay(Collider&) {}
void GamePlay::OnDestroy() { instance.Release(this); }
void GamePlay::ButtonPressed(int) {}
void GamePlay::EndGame() {}
void GamePlay::EndGameOnInstance() {
    if (GamePlay* g = instance.Get()) g->EndGame();
}
void GamePlay::PlayBlastSound() {}
void GamePlay::ChangePlayer(int) {}
void GamePlay::SendCollisionDetails(RaycastHit, Ray) {}
void GamePlay::ReduceHealth(float) {}
void GamePlay::FadeOut() {}
void GamePlay::DeactiveBloodImg() {}
void GamePlay::ShowBomb() {}
void GamePlay::ShowBomb(Node*, Node*) {}
void GamePlay::ShowBotInformation(int) {}
void GamePlay::ThrowbombFrom(Vec3, Vec3) {}
void GamePlay::DeactiveIndicator() {}

void GamePlay::RegisterStatics() {
    instance.Register(
        [](Json& j) {
            j["playerStatus"] = playerStatus;
            j["player"] = static_cast<bool>(player);
            j["muzzleFlash"] = muzzleFlash;
            j["oneTimeFlag"] = oneTimeFlag;
            j["bombThrowFlag"] = bombThrowFlag;
        },
        [] {
            playerStatus = 0;
            player.Reset();
            muzzleFlash = 0;
            oneTimeFlag = 0;
            bombThrowFlag = 1;
            hooks = {};
        });
}

}  // namespace cl
